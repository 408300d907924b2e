// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <string>

// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    int CountFiles() const;

private:
    std::string m_path;
};
