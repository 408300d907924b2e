// Benchmarks of the firewall program's main window, each against a reference measured in
// the same run:
// - the start-up of Tessarine.exe to its tray icon, against MinimalDialog.exe --tray to
//   its own: the moment each asks the shell to add the icon, as a stand-in tray of this
//   program sees it;
// - the start-up to the first idle moment of the message loop (WaitForInputIdle), and
//   the working set once settled, against MinimalDialog.exe;
// - the CPU of the program and the wineserver with every session slot holding an open
//   connection, against MinimalDialog.exe posting what the session monitor posts for
//   those slots to an empty window procedure.
// "--no-idle-cpu" leaves out the minute-long CPU measures.
//
// Runs in a booted prefix with the stand-in filter side; installs the program into a
// folder of its own and removes it at the end. The wineserver's CPU counts when
// BENCH_WINESERVER_PID names it (read from /proc through the Z: drive).
#include "BenchStats.h"
#include "../engine/PacketMonitor.h"
#include "../framework/Platform.h"

#include <psapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kStartRuns = 10;
const DWORD kDeadlineMs = 60000;
const DWORD kSettleMs = 1500;
const DWORD kIdleCpuMs = 60000;
const UINT kExitCommand = 57665;
const char kMainTitle[] = "Tessarine Personal Firewall";

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\') --length;
    return std::string(path, length);
}

const double kStartupGoal = 1.5;
const double kMemoryGoal = 1.25;
const double kIdleCpuGoal = 1.25;

// Stands in for the shell's tray while it lives: the shell's tray-icon calls go to the
// newest window of the tray's class, this one. It notes when a process adds an icon.
class TrayHost {
public:
    TrayHost() : m_added(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        s_current = this;
        m_ready = ready;
        m_thread = CreateThread(nullptr, 0, Thread, this, 0, nullptr);
        if (m_thread) WaitForSingleObject(ready, kDeadlineMs);
        CloseHandle(ready);
        m_ready = nullptr;
    }
    ~TrayHost() {
        if (m_window) PostMessageA(m_window, WM_CLOSE, 0, 0);
        if (m_thread) {
            WaitForSingleObject(m_thread, kDeadlineMs);
            CloseHandle(m_thread);
        }
        CloseHandle(m_added);
        s_current = nullptr;
    }
    bool IsReady() const { return m_window != nullptr; }

    // Before a program starts: no icon is noted yet.
    void Forget() { m_lastProcess = 0; }
    // When (on the clock of Now) the process added its first icon; 0 when it did not
    // within the deadline.
    double WaitForIcon(DWORD processId) {
        const DWORD start = GetTickCount();
        while (m_lastProcess != processId) {
            const DWORD waited = GetTickCount() - start;
            if (waited >= kDeadlineMs || WaitForSingleObject(m_added, kDeadlineMs - waited) != WAIT_OBJECT_0) return 0;
        }
        return m_lastAdded;
    }

private:
    static DWORD WINAPI Thread(void* self) {
        TrayHost& host = *static_cast<TrayHost*>(self);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Shell_TrayWnd";
        RegisterClassA(&windowClass);
        host.m_window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        windowClass.hInstance, nullptr);
        SetEvent(host.m_ready);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
        return 0;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA) {
            const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            DWORD processId = 0;
            GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), &processId);
            if (data->dwData == NIM_ADD && processId != s_current->m_lastProcess) {
                s_current->m_lastAdded = Now();
                s_current->m_lastProcess = processId;
                SetEvent(s_current->m_added);
            }
            return TRUE;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static TrayHost* s_current;
    HANDLE m_added;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    std::atomic<DWORD> m_lastProcess{0};
    double m_lastAdded = 0;  // written before m_lastProcess names its process
};

TrayHost* TrayHost::s_current = nullptr;

class Process {
public:
    bool Start(const std::string& program, const std::string& arguments, const std::string& folder) {
        std::string line = "\"" + program + "\" " + arguments;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        return CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                              &startup, &m_info) != FALSE;
    }
    ~Process() {
        if (!m_info.hProcess) return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_info.hProcess, 1);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    bool WaitIdle() { return WaitForInputIdle(m_info.hProcess, kDeadlineMs) == 0; }
    bool WaitEnd() { return WaitForSingleObject(m_info.hProcess, kDeadlineMs) == WAIT_OBJECT_0; }
    HANDLE Handle() const { return m_info.hProcess; }
    DWORD Id() const { return m_info.dwProcessId; }

    // The top-level window of the process with this title.
    HWND FindWindow(const char* title) const {
        for (HWND window = FindWindowExA(nullptr, nullptr, nullptr, title); window;
             window = FindWindowExA(nullptr, window, nullptr, title)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == m_info.dwProcessId) return window;
        }
        return nullptr;
    }
    double WorkingSetMb() const {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(m_info.hProcess, &counters, sizeof counters);
        return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
    }
    // The CPU of the process's threads: under Wine the process times of another process
    // stay 0, its threads' times are read from the system.
    double CpuMs() const {
        auto ms = [](const FILETIME& time) {
            return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
                   10000.0;
        };
        double total = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return 0;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != m_info.dwProcessId) continue;
            HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
            FILETIME created, exited, kernel, user;
            if (thread && GetThreadTimes(thread, &created, &exited, &kernel, &user)) total += ms(kernel) + ms(user);
            if (thread) CloseHandle(thread);
        }
        CloseHandle(snapshot);
        return total;
    }

private:
    PROCESS_INFORMATION m_info{};
};

// The wineserver's user and system time from /proc, in ms; 0 when it is not named.
double WineserverCpuMs() {
    char pid[16] = {};
    if (!GetEnvironmentVariableA("BENCH_WINESERVER_PID", pid, sizeof pid)) return 0;
    const std::string path = std::string("Z:\\proc\\") + pid + "\\stat";
    FILE* file = fopen(path.c_str(), "r");
    if (!file) return 0;
    char text[1024] = {};
    const size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const char* p = strrchr(text, ')');
    if (!p) return 0;
    unsigned long long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return 0;
    return static_cast<double>(utime + stime) * 10.0;  // 100 ticks a second
}

// The session memory, which the stand-in filter side has made.
class SessionSlots {
public:
    SessionSlots() : m_mapping(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kSessionMemoryName)) {
        if (m_mapping) m_slots = static_cast<AclEventRecord*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }
    ~SessionSlots() {
        if (m_slots) UnmapViewOfFile(m_slots);
        if (m_mapping) CloseHandle(m_mapping);
    }
    SessionSlots(const SessionSlots&) = delete;
    SessionSlots& operator=(const SessionSlots&) = delete;

    // Every slot holds an open connection, which the session monitor posts one update
    // about on every pass.
    void FillWithOpenConnections() {
        for (DWORD i = 0; m_slots && i < kSessionSlotCount; ++i) {
            AclEventRecord& slot = m_slots[i];
            slot = AclEventRecord{};
            slot.sessionId = i + 1;
            slot.ruleNumber = -1;
            slot.state = SESSION_OPEN;
            slot.direction = DIRECTION_OUT;
            slot.protocol = PROTOCOL_TCP;
            slot.remoteAddress = 0x0A000001 + i;
            slot.localPort = static_cast<WORD>(1024 + i);
            slot.remotePort = 80;
            lstrcpyA(slot.appPath, "C:\\Program Files\\Bench\\bench.exe");
            slot.inUse = 1;
        }
    }
    // Until the net-state view has marked every slot as seen; false at the deadline.
    bool WaitUntilAllSeen() const {
        const DWORD start = GetTickCount();
        for (DWORD i = 0; m_slots && i < kSessionSlotCount;) {
            // The program writes the mark meanwhile.
            const volatile AclEventRecord& slot = m_slots[i];
            if (slot.seenMark != 0) {
                ++i;
            } else if (GetTickCount() - start > kDeadlineMs) {
                return false;
            } else {
                Sleep(50);
            }
        }
        return m_slots != nullptr;
    }

private:
    HANDLE m_mapping;
    AclEventRecord* m_slots = nullptr;
};

class Bench {
public:
    Bench() : m_build(ProgramFolder()) {}

    bool Prepare() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "tessarine-bench\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        for (const char* file : {"Tessarine.exe", "Vantok.dll", "ZV.dll", "MinimalDialog.exe"}) {
            if (!CopyFileA((m_build + file).c_str(), (m_folder + file).c_str(), FALSE)) return false;
        }
        if (!CopyTree(m_build + "Skins\\", m_folder + "Skins\\")) return false;
        return RunToEnd("-install");
    }
    void CleanUp() { RunToEnd("-remove"); }

    // Start-up to the tray icon, to the first idle moment, and the working set once
    // settled, of both programs.
    void StartupAndMemory() {
        std::vector<double> trayTessarine, trayReference;
        {
            TrayHost tray;
            if (!tray.IsReady()) fprintf(stderr, "no stand-in tray: no start-up to the tray icon\n");
            for (int run = 0; tray.IsReady() && run < kStartRuns; ++run) {
                MeasureToTrayIcon(tray, true, trayTessarine);
                MeasureToTrayIcon(tray, false, trayReference);
            }
        }
        std::vector<double> startTessarine, startReference, memoryTessarine, memoryReference;
        for (int run = 0; run < kStartRuns; ++run) {
            MeasureToIdle(true, startTessarine, memoryTessarine);
            MeasureToIdle(false, startReference, memoryReference);
        }
        ReportRatio("startup to the tray icon", Median(trayTessarine), "MinimalDialog --tray", Median(trayReference),
                    kStartupGoal);
        ReportRatio("startup to the first idle", Median(startTessarine), "MinimalDialog", Median(startReference),
                    kStartupGoal);
        ReportRatio("working set at idle", Median(memoryTessarine), "MinimalDialog", Median(memoryReference),
                    kMemoryGoal, "MB");
    }

    // CPU of the program and the wineserver over a minute with every session slot in use.
    void IdleCpu() {
        double tessarine = 0;
        {
            Process program;
            if (!program.Start(m_folder + "Tessarine.exe", "", m_folder) || !program.WaitIdle()) return;
            SessionSlots slots;
            slots.FillWithOpenConnections();
            // The rows of the new connections are made once; what is measured is the cost
            // of a full session memory that does not change.
            if (!slots.WaitUntilAllSeen() || !program.WaitIdle()) {
                fprintf(stderr, "the net-state view did not take every slot\n");
                return;
            }
            Sleep(kSettleMs);
            tessarine = CpuOver(program);
            EndTessarine(program);
        }
        double reference = 0;
        char arguments[32];
        snprintf(arguments, sizeof arguments, "--post %lu", static_cast<unsigned long>(kSessionSlotCount));
        {
            Process poster;
            if (!poster.Start(m_folder + "MinimalDialog.exe", arguments, m_folder) || !poster.WaitIdle()) return;
            Sleep(kSettleMs);
            reference = CpuOver(poster);
            EndReference(poster);
        }
        char name[48];
        snprintf(name, sizeof name, "idle CPU, %lu open slots", static_cast<unsigned long>(kSessionSlotCount));
        ReportRatio(name, tessarine, (std::string("MinimalDialog ") + arguments).c_str(), reference, kIdleCpuGoal, "%");
    }

private:
    bool CopyTree(const std::string& from, const std::string& to) {
        CreateDirectoryA(to.c_str(), nullptr);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((from + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return false;
        bool ok = true;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ok = CopyTree(from + name + "\\", to + name + "\\") && ok;
            } else {
                ok = CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return ok;
    }

    bool RunToEnd(const char* arguments) {
        Process program;
        return program.Start(m_folder + "Tessarine.exe", arguments, m_folder) && program.WaitEnd();
    }

    void MeasureToTrayIcon(TrayHost& tray, bool tessarine, std::vector<double>& starts) {
        Process program;
        tray.Forget();
        const double begin = Now();
        if (!program.Start(ProgramFile(tessarine), tessarine ? "" : "--tray", m_folder)) return;
        const double added = tray.WaitForIcon(program.Id());
        if (added > 0) starts.push_back(added - begin);
        End(tessarine, program);
    }

    void MeasureToIdle(bool tessarine, std::vector<double>& starts, std::vector<double>& memory) {
        Process program;
        const double begin = Now();
        if (!program.Start(ProgramFile(tessarine), "", m_folder) || !program.WaitIdle()) return;
        starts.push_back(Now() - begin);
        Sleep(kSettleMs);
        memory.push_back(program.WorkingSetMb());
        End(tessarine, program);
    }

    std::string ProgramFile(bool tessarine) const {
        return m_folder + (tessarine ? "Tessarine.exe" : "MinimalDialog.exe");
    }

    void End(bool tessarine, Process& program) {
        program.WaitIdle();
        if (tessarine) EndTessarine(program);
        else EndReference(program);
    }

    void EndTessarine(Process& program) {
        if (HWND main = program.FindWindow(kMainTitle)) PostMessageA(main, WM_COMMAND, kExitCommand, 0);
        program.WaitEnd();
    }
    void EndReference(Process& program) {
        if (HWND dialog = program.FindWindow("Minimal dialog")) PostMessageA(dialog, WM_CLOSE, 0, 0);
        program.WaitEnd();
    }

    // Percent of one core used by the process and the wineserver over the idle minute.
    static double CpuOver(const Process& program) {
        const double start = Now();
        const double cpu = program.CpuMs() + WineserverCpuMs();
        Sleep(kIdleCpuMs);
        const double used = program.CpuMs() + WineserverCpuMs() - cpu;
        return 100.0 * used / (Now() - start);
    }

    std::string m_build;
    std::string m_folder;
};

}  // namespace

int main(int argc, char** argv) {
    Bench bench;
    if (!bench.Prepare()) {
        fprintf(stderr, "the bench folder could not be prepared\n");
        return 1;
    }
    const bool quick = argc > 1 && strcmp(argv[1], "--no-idle-cpu") == 0;
    bench.StartupAndMemory();
    if (!quick) bench.IdleCpu();
    bench.CleanUp();
    return 0;
}
