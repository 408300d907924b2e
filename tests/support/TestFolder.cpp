/*
 * Gives a test its own directory, named after the process id and a counter, and deletes the whole
 * tree when the object goes. The file methods build full paths from the stored path, which ends in
 * a backslash, and leave the reading and writing to the whole-file helpers. Copying from the build
 * and removal both walk directories through ForEachEntry, calling themselves for subfolders.
 */
#include "TestFolder.h"

#include "WholeFile.h"

#include "../../framework/Platform.h"

#include <cstdio>

namespace {

// Calls visit(name, isFolder) for every entry of a folder but "." and "..".
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Empties the folder depth first, because RemoveDirectoryA removes only an empty folder. The path
// must end in a backslash, as names are appended to it directly.
void RemoveTree(const std::string& folder) {
    ForEachEntry(folder, [&](const std::string& name, bool isFolder) {
        const std::string path = folder + name;
        if (isFolder) {
            RemoveTree(path + "\\");
        } else {
            // A read-only file would otherwise keep the folder alive.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    });
    RemoveDirectoryA(folder.c_str());
}

bool CopyTree(const std::string& from, const std::string& to) {
    // A target folder that already exists is accepted, and the copy is merged into it.
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    bool copied = true;
    // The copy stands to the left of && in both branches, so it runs even after an earlier
    // failure: one bad file makes the result false but does not stop the rest.
    ForEachEntry(from, [&](const std::string& name, bool isFolder) {
        if (isFolder)
            copied = CopyTree(from + name + "\\", to + name + "\\") && copied;
        else
            copied = CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE) && copied;
    });
    return copied;
}

}  // namespace

CTestFolder::CTestFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static LONG serial = 0;
    // A folder left by an earlier process with the same id is never reused: a test
    // must start from an empty folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[MAX_PATH];
        // The increment is atomic and happens on every attempt, so two objects in one process
        // never try the same name. If the folder ending in "-1" exists, the next attempt takes
        // "-2".
        std::snprintf(name, sizeof name, "%stess-test-%lu-%ld\\", temp, GetCurrentProcessId(),
                      InterlockedIncrement(&serial));
        m_path = name;
        if (CreateDirectoryA(m_path.c_str(), nullptr)) break;
    }
}

CTestFolder::~CTestFolder() {
    // The profile functions keep files cached; flush so that nothing is written after removal.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    RemoveTree(m_path);
}

// The counter rises before use, so the first call with "ini" gives "file1.ini" and the next
// "file2.ini". Only the name is made, not the file.
std::string CTestFolder::NewFile(const std::string& extension) {
    return File("file" + std::to_string(++m_newFiles) + "." + extension);
}

void CTestFolder::Write(const std::string& name, const std::string& contents) const {
    WriteFileText(File(name), contents);
}

std::string CTestFolder::Read(const std::string& name) const { return ReadFileText(File(name)); }

// True for a subfolder as well as for a file.
bool CTestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CTestFolder::CountFiles() const {
    int count = 0;
    ForEachEntry(m_path, [&](const std::string&, bool isFolder) {
        if (!isFolder) ++count;
    });
    return count;
}

bool CTestFolder::CopyFromBuild(const std::string& fileName) const {
    return CopyFileA((BuildFolder() + fileName).c_str(), File(fileName).c_str(), FALSE) != FALSE;
}

bool CTestFolder::CopyTreeFromBuild(const std::string& folderName) const {
    return CopyTree(BuildFolder() + folderName + "\\", File(folderName) + "\\");
}

// Cuts the program's full path after its last backslash: "C:\out\bin\tests.exe" gives
// "C:\out\bin\".
std::string BuildFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1);
}
