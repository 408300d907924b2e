// Shared equipment of the store tests: a stand-in QyIoControl that records what the
// stores ask of it.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <vector>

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
