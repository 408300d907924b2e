#include "RunFolder.h"

#include "../framework/Platform.h"

#include <functional>

namespace {

constexpr const char* kRunFolderPrefix = "UpDate.";
constexpr DWORD kNameAttempts = 100;
// A run folder holds the downloads and one folder per opened copy.
constexpr int kRunFolderLevels = 1;

class FindSearch {
public:
    FindSearch(const std::string& pattern, WIN32_FIND_DATAA& found)
        : m_handle(FindFirstFileA(pattern.c_str(), &found)) {}
    ~FindSearch() {
        if (IsValid()) FindClose(m_handle);
    }
    FindSearch(const FindSearch&) = delete;
    FindSearch& operator=(const FindSearch&) = delete;

    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAA& found) const { return FindNextFileA(m_handle, &found) != FALSE; }

private:
    HANDLE m_handle;
};

std::string TempFolder() {
    char temp[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    return length > 0 && length < MAX_PATH ? std::string(temp) : std::string();
}

void ForEachEntry(const std::string& folder, const std::function<void(const WIN32_FIND_DATAA&)>& visit) {
    WIN32_FIND_DATAA found;
    FindSearch search(folder + "*", found);
    if (!search.IsValid())
        return;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            visit(found);
    } while (search.Next(found));
}

bool IsFolder(const WIN32_FIND_DATAA& found) { return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool IsLink(const WIN32_FIND_DATAA& found) { return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "UpDate.<pid>.<tick>", as CRunFolder names its folders.
bool IsRunFolderName(const std::string& name) {
    const std::string prefix = kRunFolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string numbers = name.substr(prefix.size());
    const size_t dot = numbers.find('.');
    return dot != std::string::npos && IsNumber(numbers.substr(0, dot)) && IsNumber(numbers.substr(dot + 1));
}

// Removes the files of folder and, levels deep, its subfolders; then the folder itself
// once it is empty. A file in use stays, and so does the folder that holds it.
void RemoveTree(const std::string& folder, int levels) {
    ForEachEntry(folder, [&](const WIN32_FIND_DATAA& found) {
        const std::string path = folder + found.cFileName;
        if (!IsFolder(found))
            DeleteFileA(path.c_str());
        else if (IsLink(found) || levels == 0)
            RemoveDirectoryA(path.c_str());
        else
            RemoveTree(path + "\\", levels - 1);
    });
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

CRunFolder::~CRunFolder() {
    if (!m_path.empty())
        RemoveTree(m_path, 0);
}

const std::string& CRunFolder::Get() {
    if (m_path.empty() &&
        !MakeNewFolder(TempFolder(), kRunFolderPrefix + std::to_string(GetCurrentProcessId()) + ".", m_path))
        m_path.clear();
    return m_path;
}

bool MakeNewFolder(const std::string& parent, const std::string& prefix, std::string& folder) {
    if (parent.empty())
        return false;
    const DWORD start = GetTickCount();
    for (DWORD attempt = 0; attempt < kNameAttempts; ++attempt) {
        folder = parent + prefix + std::to_string(start + attempt) + "\\";
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return true;
    }
    return false;
}

void RemoveEarlierRunFolders() {
    const std::string temp = TempFolder();
    if (temp.empty())
        return;
    ForEachEntry(temp, [&](const WIN32_FIND_DATAA& found) {
        if (IsFolder(found) && !IsLink(found) && IsRunFolderName(found.cFileName))
            RemoveTree(temp + found.cFileName + "\\", kRunFolderLevels);
    });
}
