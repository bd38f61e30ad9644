#include "text_file.h"

#include "field_reader.h"

namespace dk {

namespace {

// A file of any size costs one piece of it and the field being read, never the whole.
class FileOfFields : public TextFile
{
public:
    explicit FileOfFields(const std::string& name)
        : m_file(name), m_reader([this](char* buffer, std::size_t capacity) {
              return m_file.read(buffer, capacity);
          })
    {
    }
    bool atEnd() override { return m_reader.atEnd(); }
    std::string readField() override { return m_reader.next(); }
    void close() override { m_file.close(); }

private:
    os::InputFile m_file;
    FieldReader m_reader;
};

} // namespace

std::unique_ptr<TextFile> openFileOfFields(const std::string& name)
{
    return std::make_unique<FileOfFields>(name);
}

} // namespace dk
