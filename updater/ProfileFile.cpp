/*
 * Wraps the platform's private-profile calls, which reopen the file by path, so a CProfileFile
 * holds only that path and SetPath must come before any read or write. Reads go through ReadValue
 * with a buffer size that decides how much of a value survives. Numbers pass through the string
 * methods, and a missing key reads as an empty string or 0.
 */
#include "ProfileFile.h"

#include "../framework/Platform.h"

#include <cstdlib>

namespace {

constexpr DWORD kSectionNamesBytes = 2000;
constexpr DWORD kLongValueLimit = 64 * 1024;

// GetPrivateProfileString reports a cut value by filling the buffer to its size
// less one (the terminator).
bool ValueWasCut(DWORD length, DWORD bufferSize) { return length + 1 >= bufferSize; }

std::string ReadValue(const std::string& path, const std::string& section, const std::string& key,
                      DWORD bufferSize) {
    std::string buffer(bufferSize, '\0');
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", &buffer[0], bufferSize,
                                            path.c_str());
    // Drops the unused zero padding, so size() is the value's true length.
    buffer.resize(length);
    return buffer;
}

}  // namespace

std::string CProfileFile::GetString(const std::string& section, const std::string& key) const {
    return ReadValue(m_path, section, key, kShortValueChars + 1);
}

std::string CProfileFile::GetLongString(const std::string& section, const std::string& key) const {
    // The buffer doubles from 1024 to 65536 until the value fits with room to spare. A value of
    // exactly 1023 characters looks cut in the first buffer and is read again with 2048.
    for (DWORD size = 1024; size <= kLongValueLimit; size *= 2) {
        std::string value = ReadValue(m_path, section, key, size);
        if (!ValueWasCut(static_cast<DWORD>(value.size()), size))
            return value;
    }
    return std::string();
}

int CProfileFile::GetInt(const std::string& section, const std::string& key) const {
    // atoi stops at the first non-digit after an optional sign: "12abc" gives 12, "abc" gives 0.
    return std::atoi(GetString(section, key).c_str());
}

bool CProfileFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) const {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), m_path.c_str()) != FALSE;
}

bool CProfileFile::WriteInt(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

std::vector<std::string> CProfileFile::GetSectionNames() const {
    std::string buffer(kSectionNamesBytes, '\0');
    DWORD length = GetPrivateProfileSectionNamesA(&buffer[0], kSectionNamesBytes, m_path.c_str());
    std::vector<std::string> names;
    std::string name;
    // The platform returns the names one after another, each ended by a zero byte, which closes
    // the name gathered so far.
    for (DWORD i = 0; i < length && i < kSectionNamesBytes; ++i) {
        if (buffer[i] != '\0') {
            name += buffer[i];
            continue;
        }
        if (!name.empty())
            names.push_back(name);
        name.clear();
    }
    // Keeps a last name whose zero byte lies outside the reported length.
    if (!name.empty())
        names.push_back(name);
    return names;
}

std::string GetProgramDir() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path too long for the buffer reports MAX_PATH and a failure 0; both leave dir empty.
    std::string dir(path, length < MAX_PATH ? length : 0);
    size_t slash = dir.find_last_of("\\/");
    dir.resize(slash == std::string::npos ? 0 : slash);
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    return dir;
}
