#include "os.h"

namespace dk::os {

void readFile(const std::string& name, const std::function<void(const ByteSource& source)>& read)
{
    InputFile file(name); // closed by its end if `read` throws
    read([&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); });
    file.close();
}

} // namespace dk::os
