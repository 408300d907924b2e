#include "StoreTestSupport.h"

#include "../../engine/FilterLink.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_callsLock;

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path + "\\");
            RemoveDirectoryA(path.c_str());
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

} // namespace

CTestFolder::CTestFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static LONG counter = 0;
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sstores-%lu-%ld\\", temp, GetCurrentProcessId(), InterlockedIncrement(&counter));
    m_path = name;
    CreateDirectoryA(m_path.c_str(), nullptr);
}

CTestFolder::~CTestFolder() {
    RemoveTree(m_path);
    RemoveDirectoryA(m_path.c_str());
}

std::vector<BYTE> ReadWholeFile(const std::string& path) {
    std::vector<BYTE> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    BYTE buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + read);
    fclose(file);
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<BYTE>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

FakeFilterSettings& FakeFilter() {
    static FakeFilterSettings settings;
    return settings;
}

std::vector<RecordedCall>& FakeFilterCalls() {
    static std::vector<RecordedCall> calls;
    return calls;
}

int WINAPI FakeQyIoControl(DWORD code, void* data) {
    QyIoBlock& block = *static_cast<QyIoBlock*>(data);
    {
        std::lock_guard<std::mutex> lock(g_callsLock);
        FakeFilterCalls().push_back({code, block.byte0, block.arg1, block.arg2, block.arg3});
    }
    if (static_cast<int>(code) == FakeFilter().failCode) return 1;
    if (code == QYIO_SESSION_COUNT) block.arg1 = FakeFilter().slotCount;
    if (code == QYIO_SESSION_READY) block.arg1 = FakeFilter().ready;
    return 0;
}
