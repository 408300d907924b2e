// Benchmarks of the firewall program's main window, each against a reference measured in
// the same run: the start-up of Tessarine.exe to its tray icon and its working set at
// idle, against MinimalDialog.exe; and the idle CPU with every session slot in use,
// against the same posts to an empty window procedure. One line per measure: name,
// figure, reference, ratio, goal. "--no-idle-cpu" leaves out the minute-long CPU measures.
//
// Runs in a booted prefix with the stand-in filter side; installs the program into a
// folder of its own and removes it at the end. The wineserver's CPU counts when
// BENCH_WINESERVER_PID names it (read from /proc through the Z: drive).
#include "BenchStats.h"
#include "../engine/PacketMonitor.h"
#include "../framework/Platform.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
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

void Report(const char* name, double figure, double reference, const char* goal) {
    printf("%s\t%.1f\t%.1f\t%.2f\t%s\n", name, figure, reference, reference > 0 ? figure / reference : 0.0, goal);
    fflush(stdout);
}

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

    // Start-up to the message loop, and the working set once settled, of both programs.
    void StartupAndMemory() {
        std::vector<double> startTessarine, startReference, memoryTessarine, memoryReference;
        for (int run = 0; run < kStartRuns; ++run) {
            Measure(true, startTessarine, memoryTessarine);
            Measure(false, startReference, memoryReference);
        }
        Report("main_window_startup_ms", Median(startTessarine), Median(startReference), "<=1.5x");
        Report("main_window_idle_working_set_mb", Median(memoryTessarine), Median(memoryReference), "<=1.25x");
    }

    // CPU of the program and the wineserver over a minute with every session slot in use.
    void IdleCpu() {
        double tessarine = 0;
        {
            Process program;
            if (!program.Start(m_folder + "Tessarine.exe", "", m_folder) || !program.WaitIdle()) return;
            FillSessionSlots();
            tessarine = CpuOver(program);
            EndTessarine(program);
        }
        double reference = 0;
        {
            Process poster;
            char arguments[32];
            snprintf(arguments, sizeof arguments, "--post %lu", static_cast<unsigned long>(kSessionSlotCount));
            if (!poster.Start(m_folder + "MinimalDialog.exe", arguments, m_folder) || !poster.WaitIdle()) return;
            reference = CpuOver(poster);
            EndReference(poster);
        }
        Report("main_window_idle_cpu_percent", tessarine, reference, "<=1.25x");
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

    void Measure(bool tessarine, std::vector<double>& starts, std::vector<double>& memory) {
        Process program;
        const double begin = Now();
        const std::string file = m_folder + (tessarine ? "Tessarine.exe" : "MinimalDialog.exe");
        if (!program.Start(file, "", m_folder) || !program.WaitIdle()) return;
        starts.push_back(Now() - begin);
        Sleep(kSettleMs);
        memory.push_back(program.WorkingSetMb());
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

    // Every slot holds an open connection, which the session monitor posts about on
    // every pass.
    static void FillSessionSlots() {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kSessionMemoryName);
        if (!mapping) return;
        auto* slots = static_cast<AclEventRecord*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (slots) {
            for (DWORD i = 0; i < kSessionSlotCount; ++i) {
                slots[i] = AclEventRecord{};
                slots[i].sessionId = i + 1;
                slots[i].ruleNumber = -1;
                slots[i].state = SESSION_OPEN;
                slots[i].direction = DIRECTION_OUT;
                slots[i].protocol = PROTOCOL_TCP;
                slots[i].remoteAddress = 0x0A000001 + i;
                slots[i].localPort = static_cast<WORD>(1024 + i);
                slots[i].remotePort = 80;
                lstrcpyA(slots[i].appPath, "C:\\Program Files\\Bench\\bench.exe");
                slots[i].inUse = 1;
            }
            UnmapViewOfFile(slots);
        }
        CloseHandle(mapping);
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
