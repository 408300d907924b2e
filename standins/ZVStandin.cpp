// Stand-in anti-spyware library: test equipment exporting CZVSystem as the firewall
// program expects it. It cleans nothing; it records every call (operation, arguments,
// thread) in the named mapping ZV_CALL_LOG_NAME, keeps the scan period and backup days
// in "ZVConfig.ini" beside itself, and holds its tasks while a test's hold event exists
// and is not set.
#define ZV_BUILDING_LIBRARY
#include "../shell/ZVSystem.h"
#include "ZVStandinRecord.h"

#include <cstdio>
#include <cstring>

namespace {

// GetConfig hands out 7 and 30 until SetConfig has written the ini file, because ReadConfig falls
// back to these values when a key is absent.
const int kDefaultScanDays = 7;
const int kDefaultBackupDays = 30;
const char kConfigSection[] = "Config";

// Set on attach, before the log opens. ConfigPath needs it to find the folder of this library; a
// null module would give the folder of the program instead.
HINSTANCE g_module = nullptr;
HANDLE g_logMapping = nullptr;
ZVCallLog* g_log = nullptr;

// CreateFileMappingA opens the mapping if a test has already created one of this name, so both
// processes see the same entries. The count is not reset here, so calls from programs run one
// after another line up behind each other. If a step fails, g_log stays null and Record does
// nothing.
void OpenLog() {
    g_logMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ZVCallLog),
                                      ZV_CALL_LOG_NAME);
    if (!g_logMapping) return;
    g_log = static_cast<ZVCallLog*>(MapViewOfFile(g_logMapping, FILE_MAP_WRITE, 0, 0, sizeof(ZVCallLog)));
    if (g_log) g_log->capacity = ZV_CALL_LOG_CAPACITY;
}

// Clears the pointers as well, so that a Record after this returns at its null check and does not
// write to an unmapped view.
void CloseLog() {
    if (g_log) UnmapViewOfFile(g_log);
    if (g_logMapping) CloseHandle(g_logMapping);
    g_log = nullptr;
    g_logMapping = nullptr;
}

// Calls come from several threads: each takes its own entry.
void Record(ZVOperation operation, ZVPhase phase = ZV_CALLED, int arg1 = 0, int arg2 = 0) {
    if (!g_log) return;
    // The increment returns the new count, so the first call gets index 0. The count keeps rising
    // when the log is full: the 257th call gets index 256 and is dropped, but still counted.
    const LONG index = InterlockedIncrement(reinterpret_cast<volatile LONG*>(&g_log->count)) - 1;
    if (index < 0 || static_cast<DWORD>(index) >= ZV_CALL_LOG_CAPACITY) return;
    g_log->entries[index] = ZVCallEntry{operation, phase, arg1, arg2, GetCurrentThreadId(), GetCurrentProcessId()};
}

void WaitWhileHeld() {
    // Opening fails when no test has created the event, and the task then runs straight through.
    HANDLE hold = OpenEventA(SYNCHRONIZE, FALSE, ZV_HOLD_EVENT_NAME);
    if (!hold) return;
    WaitForSingleObject(hold, ZV_HOLD_LIMIT_MS);
    CloseHandle(hold);
}

// Writes two entries from the same thread, one before the hold and one after it. Tasks that
// overlap therefore show as two starts before the first ZV_TASK_DONE, and the thread ids tell them
// apart.
bool RunTask(ZVOperation operation) {
    Record(operation);
    WaitWhileHeld();
    Record(operation, ZV_TASK_DONE);
    return true;
}

// Cuts the library's path back to just after its last backslash and appends the file name:
// C:\T\ZV.dll becomes C:\T\ZVConfig.ini. The strncat bound leaves room for the terminating NUL.
void ConfigPath(char* path, DWORD size) {
    DWORD length = GetModuleFileNameA(g_module, path, size);
    while (length > 0 && path[length - 1] != '\\') --length;
    path[length] = '\0';
    strncat(path, "ZVConfig.ini", size - length - 1);
}

int ReadConfig(const char* key, int fallback) {
    char path[MAX_PATH + 16] = {};
    ConfigPath(path, MAX_PATH);
    return static_cast<int>(GetPrivateProfileIntA(kConfigSection, key, fallback, path));
}

void WriteConfig(const char* key, int value) {
    char path[MAX_PATH + 16] = {};
    ConfigPath(path, MAX_PATH);
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(kConfigSection, key, text, path);
}

}  // namespace

CZVSystem::CZVSystem() { Record(ZV_CONSTRUCT); }

CZVSystem::~CZVSystem() { Record(ZV_DESTRUCT); }

int CZVSystem::SetMainStatus(int* topmost) {
    // The second argument tells a null address (0, 0) from a flag that holds 0 (0, 1).
    Record(ZV_SET_MAIN_STATUS, ZV_CALLED, topmost ? *topmost : 0, topmost ? 1 : 0);
    return 1;
}

int CZVSystem::InitFace() {
    Record(ZV_INIT_FACE);
    return 1;
}

int CZVSystem::GetConfig(int* scanDays, int* backupDays) {
    // Both values are read before the null checks, so the log shows them even when the caller
    // passes no address for one.
    const int scan = ReadConfig("ScanDays", kDefaultScanDays);
    const int backup = ReadConfig("BackupDays", kDefaultBackupDays);
    if (scanDays) *scanDays = scan;
    if (backupDays) *backupDays = backup;
    Record(ZV_GET_CONFIG, ZV_CALLED, scan, backup);
    return 1;
}

int CZVSystem::SetConfig(int scanDays, int backupDays) {
    WriteConfig("ScanDays", scanDays);
    WriteConfig("BackupDays", backupDays);
    Record(ZV_SET_CONFIG, ZV_CALLED, scanDays, backupDays);
    return 1;
}

bool CZVSystem::AutoClearSpywares() { return RunTask(ZV_AUTO_CLEAR); }
bool CZVSystem::ManuClearSpywares() { return RunTask(ZV_MANUAL_CLEAR); }
bool CZVSystem::RestoreSpywares() { return RunTask(ZV_RESTORE); }
bool CZVSystem::ClearBackup() { return RunTask(ZV_CLEAR_BACKUP); }
bool CZVSystem::SetExcepts() { return RunTask(ZV_SET_EXCEPTS); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        OpenLog();
    } else if (reason == DLL_PROCESS_DETACH) {
        CloseLog();
    }
    return TRUE;
}
