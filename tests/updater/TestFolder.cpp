/*
 * Gives a test its own directory under the system's temporary path and deletes the whole tree on
 * destruction. Names are joined to the path by plain concatenation, which relies on its trailing
 * backslash. ReadWholeFile also takes paths outside the folder.
 */
#include "TestFolder.h"

#include "../../framework/Platform.h"

#include <fstream>
#include <sstream>

namespace {

// Children go first because RemoveDirectoryA removes only empty directories.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Without this skip the recursion would go into the folder itself and its parent.
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + "\\");
            else
                DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

TestFolder::TestFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static unsigned counter = 0;
    // CreateDirectoryA fails on an existing name, such as one left by an earlier process with the
    // same id, so each attempt takes the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = std::string(temp) + "updtest_" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++counter) + "\\";
        if (CreateDirectoryA(m_path.c_str(), nullptr))
            break;
    }
}

TestFolder::~TestFolder() { RemoveTree(m_path); }

void TestFolder::Write(const std::string& name, const std::string& contents) const {
    // Binary mode keeps newlines as given, and the temporary stream closes at the end of the
    // statement.
    std::ofstream(File(name), std::ios::binary) << contents;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TestFolder::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

bool TestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int TestFolder::CountFiles() const {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_path + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}
