#include "PathRules.h"

#include <cctype>
#include <cstring>

namespace {

std::string ToUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The platform opens a device for these names whatever extension follows them.
bool IsDeviceName(const std::string& name) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    // Cutting at the first dot and trimming blanks turns "nul .tar.gz" into "NUL", which matches.
    std::string stem = ToUpper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (const char* device : kDevices)
        if (stem == device)
            return true;
    bool numbered = (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0);
    // "com1.txt" is refused, while "COM0" and "COM10" pass.
    return numbered && stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9';
}

// The form of the short names the platform makes up for long ones ("TESSAR~1.EXE"): on
// a disk that keeps them, such a name may open another file than its own.
bool IsShortNameForm(const std::string& name) {
    const size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    return stem.find('~') != std::string::npos && stem.size() <= 8 && extension.size() <= 3 &&
           extension.find('.') == std::string::npos;
}

bool HasReservedCharacter(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr)
            return true;
    return false;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 200 || HasReservedCharacter(name))
        return false;
    // The platform drops trailing dots and blanks, so "a.exe." would name "a.exe"
    // and "..." the folder itself.
    if (name.back() == '.' || name.back() == ' ')
        return false;
    return !IsDeviceName(name) && !IsShortNameForm(name);
}

bool IsDownloadUrl(const std::string& url) {
    std::string lower = url;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.compare(0, 7, "http://") == 0)
        hostStart = 7;
    else if (lower.compare(0, 8, "https://") == 0)
        hostStart = 8;
    else
        return false;
    if (hostStart >= url.size() || std::strchr("/?#:", url[hostStart]) != nullptr)
        return false;
    // Blanks, control characters and bytes outside ASCII are refused; they must arrive
    // percent-encoded.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127)
            return false;
    return true;
}
