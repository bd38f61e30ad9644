#include "demo/start_record.h"

#include <cstdio>

namespace dk::stand_in {

std::string escaped(const std::string& value)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // The high half comes first: a line feed, 0x0a, becomes "\x0a".
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string startRecord(const std::vector<std::string>& argv, const std::string& directory)
{
    std::string record = "program " + escaped(argv.empty() ? std::string() : argv.front()) + '\n';
    record += "directory " + escaped(directory) + '\n';
    for (std::size_t i = 1; i < argv.size(); ++i)
        record += "argument " + escaped(argv[i]) + '\n';
    record += "end\n";
    return record;
}

bool appendToFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps Windows from writing each line feed as two bytes.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
        return false;
    // Fully buffered with room for the whole record: it reaches the file in one write.
    std::setvbuf(file, nullptr, _IOFBF, text.size() + 1);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the test, so the file is closed even after a short write; buffered
    // data may also fail only here.
    return std::fclose(file) == 0 && written;
}

} // namespace dk::stand_in
