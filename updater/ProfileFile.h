// Access to the private-profile files of the updater: "fileversion.ini" and the
// release description files fetched from the update servers.
#pragma once

#include <string>
#include <vector>

// The longest value an ordinary key gives back; longer values are cut.
constexpr size_t kShortValueChars = 254;

class CProfileFile {
public:
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& GetPath() const { return m_path; }

    // The value, at most kShortValueChars characters; "" when the key or file is missing.
    std::string GetString(const std::string& section, const std::string& key) const;
    // The whole value, for keys that must never be cut (addresses, signatures).
    // A value beyond every sane length reads as "" so that a caller fails closed.
    std::string GetLongString(const std::string& section, const std::string& key) const;
    // A number in the file's decimal form: missing or not numeric is 0.
    int GetInt(const std::string& section, const std::string& key) const;

    bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    bool WriteInt(const std::string& section, const std::string& key, int value) const;

    // The non-empty section names in file order; all of them fit in 2000 bytes.
    std::vector<std::string> GetSectionNames() const;

private:
    std::string m_path;
};

// The running program's folder with a trailing backslash.
std::string GetProgramDir();
