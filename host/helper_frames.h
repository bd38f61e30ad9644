#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a file-system helper's answer travels back (fs_helper.h): a run of frames, each a
// kind byte, a length and that many bytes, so that names of any bytes pass unchanged.
namespace dk::frames {

inline constexpr char kFile = 'f';      // an entry that is no directory: its name
inline constexpr char kDirectory = 'd'; // a subdirectory: its name
inline constexpr char kStatus = 's';    // a path's status (encodeStatus)
inline constexpr char kBytes = 'c';     // a piece of a file's bytes
inline constexpr char kProgram = 'p';   // a file a tool may be: '1' or '0' (executable), the file
inline constexpr char kDone = 'z';      // the answer is whole
inline constexpr char kFailed = 'e';    // the answer ends here: the system's reason

void append(std::string& out, char kind, std::string_view data);

// Takes the bytes as they come, in pieces of any size, and gives back whole frames.
class Reader
{
public:
    void feed(const char* bytes, std::size_t count);
    // The next whole frame, if one has come; `data` is valid until the next feed().
    bool next(char& kind, std::string_view& data);

private:
    std::string m_buffer;
    std::size_t m_read = 0; // of m_buffer, already handed out
};

} // namespace dk::frames
