// Stand-in filter library: test equipment that answers the firewall program's
// QyIoControl calls the way the program expects, filters nothing, creates the
// session memory when asked about it, and logs every call in order into the
// named mapping VANTOK_CALL_LOG_NAME so a test in another process can read it.
//
// Settings for tests, read from the environment at each call:
//   VANTOK_STANDIN_SLOTS    the slot count that code 5 reports (default 1024)
//   VANTOK_STANDIN_SESSION  "absent": code 4 reports the memory but does not create it;
//                           "none": code 4 reports 0 (default: create it)
//   VANTOK_STANDIN_FAIL     codes, separated by commas, that return 1 untouched
#include "../engine/FilterLink.h"
#include "StandinRecord.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kSessionMemoryName[] = "OSTREVANE_SESSION_MEMORY_FILE";
const DWORD kSessionMemorySize = 1024 * 576;
const DWORD kDefaultSlotCount = 1024;
const int kUnknownCode = -1;
const int kFailedOnRequest = 1;

// What the library holds for the life of the process that loaded it.
struct LibraryState {
    HANDLE callLogMapping = nullptr;
    VantokCallLog* callLog = nullptr;
    HANDLE sessionMemory = nullptr;
};
LibraryState g_state;

// Empty when the variable is not set.
void ReadSetting(const char* name, char* text, DWORD size)
{
    const DWORD length = GetEnvironmentVariableA(name, text, size);
    if (length == 0 || length >= size)
        text[0] = '\0';
}

bool CodeMustFail(DWORD code)
{
    char list[128];
    ReadSetting("VANTOK_STANDIN_FAIL", list, sizeof(list));
    for (const char* p = list; *p;) {
        char* end = nullptr;
        const unsigned long value = strtoul(p, &end, 10);
        if (end == p)
            break;
        if (value == code)
            return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

DWORD ReportedSlotCount()
{
    char text[32];
    ReadSetting("VANTOK_STANDIN_SLOTS", text, sizeof(text));
    char* end = nullptr;
    const unsigned long value = strtoul(text, &end, 10);
    return end != text && *end == '\0' ? DWORD(value) : kDefaultSlotCount;
}

// True when [address, address + length) is committed readable memory of this process.
bool IsReadable(const void* address, size_t length)
{
    const char* p = static_cast<const char*>(address);
    const char* end = p + length;
    while (p < end) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(p, &info, sizeof(info)) != sizeof(info) || info.State != MEM_COMMIT
            || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD))
            || !(info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ
                                 | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)))
            return false;
        p = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

// Copies at most size - 1 bytes of a NUL-terminated text that another component
// handed in, stopping at unreadable memory.
void CopyBoundedText(char* dest, size_t size, const char* source)
{
    size_t i = 0;
    if (source)
        for (; i + 1 < size && IsReadable(source + i, 1) && source[i]; ++i)
            dest[i] = source[i];
    dest[i] = '\0';
}

// Keeps the session memory until the process ends, as a filter side does.
DWORD EnsureSessionMemory()
{
    char mode[16];
    ReadSetting("VANTOK_STANDIN_SESSION", mode, sizeof(mode));
    if (strcmp(mode, "none") == 0)
        return 0;
    if (strcmp(mode, "absent") == 0)
        return 1;
    if (!g_state.sessionMemory)
        g_state.sessionMemory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                   kSessionMemorySize, kSessionMemoryName);
    return g_state.sessionMemory ? 1 : 0;
}

bool HandleMapsView(HANDLE mapping)
{
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!view)
        return false;
    UnmapViewOfFile(view);
    return true;
}

// The rule memory's signature text lies at offset 16 of the view the program names.
void CopyRuleSignature(const QyIoBlock& block, VantokCallEntry& entry)
{
    const char* view = reinterpret_cast<const char*>(static_cast<uintptr_t>(block.arg2));
    const size_t signatureOffset = 16;
    const size_t signatureSize = 16;
    if (view && IsReadable(view + signatureOffset, signatureSize))
        CopyBoundedText(entry.text, signatureSize + 1, view + signatureOffset);
}

int Answer(DWORD code, QyIoBlock& block, VantokCallEntry& entry)
{
    switch (code) {
    case QYIO_SET_WORK_MODE:
    case QYIO_PAUSE_FILTER:
        return 0;
    case QYIO_PUBLISH_RULES:
        entry.value = block.arg3;
        CopyRuleSignature(block, entry);
        return 0;
    case QYIO_SESSION_READY:
        block.arg1 = EnsureSessionMemory();
        return 0;
    case QYIO_SESSION_COUNT:
        block.arg1 = ReportedSlotCount();
        return 0;
    case QYIO_REGISTER_PROCESS:
        CopyBoundedText(entry.text, sizeof(entry.text),
                        reinterpret_cast<const char*>(static_cast<uintptr_t>(block.arg2)));
        return 0;
    case QYIO_SET_RULE_MAPPING:
        entry.value = HandleMapsView(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(block.arg1)));
        return 0;
    default:
        return kUnknownCode;
    }
}

void OpenCallLog()
{
    g_state.callLogMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                sizeof(VantokCallLog), VANTOK_CALL_LOG_NAME);
    if (!g_state.callLogMapping)
        return;
    g_state.callLog = static_cast<VantokCallLog*>(
        MapViewOfFile(g_state.callLogMapping, FILE_MAP_WRITE, 0, 0, sizeof(VantokCallLog)));
    if (g_state.callLog)
        g_state.callLog->capacity = VANTOK_CALL_LOG_CAPACITY;
}

void CloseCallLog()
{
    if (g_state.callLog)
        UnmapViewOfFile(g_state.callLog);
    if (g_state.callLogMapping)
        CloseHandle(g_state.callLogMapping);
    if (g_state.sessionMemory)
        CloseHandle(g_state.sessionMemory);
    g_state = LibraryState();
}

// Calls may come from several threads: each takes its own entry.
void LogCall(const VantokCallEntry& entry)
{
    if (!g_state.callLog)
        return;
    const LONG index = InterlockedIncrement(reinterpret_cast<volatile LONG*>(&g_state.callLog->count)) - 1;
    if (index >= 0 && DWORD(index) < VANTOK_CALL_LOG_CAPACITY)
        g_state.callLog->entries[index] = entry;
}

} // namespace

extern "C" int WINAPI QyIoControl(DWORD code, void* block)
{
    VantokCallEntry entry = {};
    entry.code = code;
    if (!block) {
        entry.result = kUnknownCode;
    } else if (CodeMustFail(code)) {
        entry.result = kFailedOnRequest;
        memcpy(entry.block, block, sizeof(entry.block));
    } else {
        QyIoBlock& io = *static_cast<QyIoBlock*>(block);
        entry.result = Answer(code, io, entry);
        memcpy(entry.block, &io, sizeof(entry.block));
    }
    LogCall(entry);
    return entry.result;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        OpenCallLog();
    else if (reason == DLL_PROCESS_DETACH)
        CloseCallLog();
    return TRUE;
}
