// Shared equipment of the store tests: a fresh folder per test, whole-file reads and
// writes, and a stand-in QyIoControl that records what the stores ask of it.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <vector>

class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // With a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + name; }

private:
    std::string m_path;
};

std::vector<BYTE> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<BYTE>& bytes);
bool FileExists(const std::string& path);

struct RecordedCall {
    DWORD code;
    BYTE byte0;
    DWORD arg1, arg2, arg3;
};

// What the stand-in entry point answers: code 5 reports slotCount, code 4 reports
// ready; failCode, when set, makes that code fail.
struct FakeFilterSettings {
    DWORD slotCount = 1024;
    DWORD ready = 1;
    int failCode = -1;
};

FakeFilterSettings& FakeFilter();
std::vector<RecordedCall>& FakeFilterCalls();
int WINAPI FakeQyIoControl(DWORD code, void* block);
