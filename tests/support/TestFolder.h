// A fresh empty folder under the temporary folder for one test, removed with everything
// in it afterwards, and the build's program folder that tests copy programs from.
#pragma once

#include <string>

class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }
    // A file name never used before in this folder (the profile functions cache files
    // by name, so each case gets its own).
    std::string NewFile(const std::string& extension);

    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Files directly in the folder, not counting subfolders.
    int CountFiles() const;

    bool CopyFromBuild(const std::string& fileName) const;
    // Copies a folder of the build's program folder with everything in it.
    bool CopyTreeFromBuild(const std::string& folderName) const;

private:
    std::string m_path;
    int m_newFiles = 0;
};

// The folder of the running test program, where the build puts every program, with a
// trailing backslash.
std::string BuildFolder();
