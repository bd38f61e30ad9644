#include "app/path_argument.h"

#include "host/paths.h"

#include <cctype>

namespace dk {

namespace {

bool sameLetters(const std::string& text, const std::string& lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i])
            return false;
    return true;
}

// The length of a URI's scheme and its ":" ("file:"), 0 when the text begins with none.
// A scheme of one letter is a Windows drive ("C:/x"), no scheme.
std::size_t schemeLength(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (std::isalpha(static_cast<unsigned char>(text[i])) ||
                               (i > 0 && (std::isdigit(static_cast<unsigned char>(text[i])) ||
                                          text[i] == '+' || text[i] == '-' || text[i] == '.'))))
        ++i;
    return i >= 2 && i < text.size() && text[i] == ':' ? i + 1 : 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Escapes undone byte for byte; false on a broken escape or an escaped NUL, which no
// path holds.
bool percentDecoded(const std::string& text, std::string& bytes)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0 || high * 16 + low == 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// A URI's path as the host writes a path: on Windows "/C:/x" is "C:\x".
std::string hostForm(std::string path)
{
    if (paths::separator == '/')
        return path;
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    for (char& c : path)
        if (c == '/')
            c = paths::separator;
    return path;
}

ArgumentPath fileUriPath(const std::string& uri, std::size_t afterScheme)
{
    std::string rest = uri.substr(afterScheme);
    if (rest.starts_with("//")) {
        const std::size_t pathStart = rest.find('/', 2);
        const std::string host =
            rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
        if (!host.empty() && !sameLetters(host, "localhost"))
            return {{},
                    "it names a file on another computer (" + host +
                        "); DuneKite opens files on this one only"};
        rest = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
    }
    // A query or fragment is no part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    if (!rest.starts_with("/") || !percentDecoded(rest, path))
        return {{}, "it is no file:// address of a file"};
    return {hostForm(path), {}};
}

} // namespace

ArgumentPath argumentPath(const std::string& argument)
{
    const std::size_t scheme = schemeLength(argument);
    if (scheme == 0)
        return {argument, {}};
    if (sameLetters(argument.substr(0, scheme), "file:"))
        return fileUriPath(argument, scheme);
    // Only a scheme followed by "//" is taken for an address: "notes:1.smc" is a name.
    if (argument.compare(scheme, 2, "//") != 0)
        return {argument, {}};
    return {{}, "it is a web address, not a file or folder of this computer"};
}

} // namespace dk
