// The INI files a skin load reads, each read once from disk and answered from memory
// exactly as the profile functions answer GetPrivateProfileStringA with a 512-byte
// buffer. Under Wine every profile read costs milliseconds of server round trips, and a
// skin load makes hundreds of them.
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CProfileSnapshot {
public:
    // The profile functions hand out at most this many characters.
    static constexpr int ValueLimit = 511;

    // True with the value (or "" for a missing section, key or file) when the file could
    // be read into memory; false when the profile functions must answer for it (a file
    // in a Unicode encoding, or one too large to hold).
    bool Read(const char* path, const char* section, const char* key, CString& value);

private:
    struct Key {
        std::string name;
        std::string value;
        bool hasValue;  // false for a line without '='
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;
    };
    struct File {
        bool readable = false;
        std::vector<Section> sections;
    };

    const File& Load(const char* path);
    static File Parse(const std::string& text);

    std::map<std::string, std::unique_ptr<File>> m_files;  // by lower-case path
};
