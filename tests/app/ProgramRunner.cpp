/*
 * Starts a program, watches its top-level windows from outside and ends it when the runner is
 * destroyed. Every window search is a fresh enumeration filtered by process id, so no window list
 * goes stale between polls. WaitForExit, WaitForMainWindow and WaitForBoxes also answer message
 * boxes as they poll, recording each text in m_boxes and each handle in m_seen. WaitForOpenBox and
 * WaitForEndLeavingBoxes leave the boxes alone.
 */
#include "ProgramRunner.h"

#include <algorithm>

namespace {

const int kMessageTextId = 0xFFFF;
const char kMainWindowTitle[] = "Tessarine Personal Firewall";

struct BoxSearch {
    DWORD processId;
    std::vector<HWND> boxes;
    HWND mainWindow;
    HWND popup;
};

BOOL CALLBACK CollectWindows(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId) return TRUE;
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (strcmp(className, "#32770") != 0) {
        // Each match overwrites the one before, so the last visible popup in the enumeration is
        // kept.
        if (IsWindowVisible(hwnd) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP)) search->popup = hwnd;
        return TRUE;
    }
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // The skinned windows' caption labels share the message text's id, but only a box
    // has a system caption.
    const bool captioned = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    // The main window is accepted while hidden, whereas a box must be visible.
    if (strcmp(title, kMainWindowTitle) == 0) {
        search->mainWindow = hwnd;
    } else if (captioned && GetDlgItem(hwnd, kMessageTextId) && IsWindowVisible(hwnd)) {
        search->boxes.push_back(hwnd);
    }
    return TRUE;
}

BoxSearch FindWindowsOf(DWORD processId) {
    BoxSearch search{processId, {}, nullptr, nullptr};
    EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&search));
    return search;
}

} // namespace

ProgramRunner::~ProgramRunner() {
    Kill();
}

bool ProgramRunner::Start(const std::string& program, const std::string& arguments, const std::string& folder) {
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcess takes a writable command line, hence the copy with its own terminator.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    return CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &m_process) != FALSE;
}

bool ProgramRunner::Seen(HWND box) const {
    return std::find(m_seen.begin(), m_seen.end(), box) != m_seen.end();
}

void ProgramRunner::DismissBoxes() {
    for (HWND box : FindWindowsOf(m_process.dwProcessId).boxes) {
        // A box answered on an earlier poll may still be closing; skipping it keeps its text from
        // being recorded twice.
        if (Seen(box)) continue;
        char text[512] = {};
        // The text is read before OK is posted, since the box may vanish right after.
        GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
        m_boxes.push_back(text);
        m_seen.push_back(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
}

bool ProgramRunner::WaitForExit(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(m_process.hProcess, 20) == WAIT_TIMEOUT) {
        // A program waiting in a message box would not end by itself, so boxes are answered on
        // each 20 ms poll.
        DismissBoxes();
        if (GetTickCount() - start > timeoutMs) return false;
    }
    return true;
}

bool ProgramRunner::WaitForEndLeavingBoxes(DWORD timeoutMs) {
    return WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

// "#32768" is the system's menu class, shared by all programs, so the owner process is checked
// too.
HWND ProgramRunner::OpenMenu() const {
    for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu;
         menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(menu, &owner);
        if (owner == m_process.dwProcessId && IsWindowVisible(menu)) return menu;
    }
    return nullptr;
}

HWND ProgramRunner::WaitForMainWindow(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start <= timeoutMs) {
        DismissBoxes();
        // The window is found while it builds itself; it is ready once start-up has
        // handed over to the message loop.
        if (HWND main = FindWindowsOf(m_process.dwProcessId).mainWindow) {
            const DWORD elapsed = GetTickCount() - start;
            // Waits only for the time left: found after 3000 of 20000 ms, it gets 17000. The test
            // keeps the unsigned subtraction from wrapping when the search itself passed the
            // deadline. The window is returned even if the program is not idle by then.
            WaitForInputIdle(m_process.hProcess, elapsed < timeoutMs ? timeoutMs - elapsed : 0);
            return main;
        }
        // Anything but a timeout means there is no running process left to wait for.
        if (WaitForSingleObject(m_process.hProcess, 20) != WAIT_TIMEOUT) return nullptr;
    }
    return nullptr;
}

HWND ProgramRunner::WaitForOpenBox(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start <= timeoutMs) {
        for (HWND box : FindWindowsOf(m_process.dwProcessId).boxes) {
            // The box is not added to m_seen, so a later DismissBoxes still answers it.
            if (!Seen(box)) return box;
        }
        if (WaitForSingleObject(m_process.hProcess, 20) != WAIT_TIMEOUT) return nullptr;
    }
    return nullptr;
}

bool ProgramRunner::WaitForBoxes(size_t count, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    // Counts the boxes recorded so far, including those answered by earlier waits; Start does not
    // reset them.
    while (m_boxes.size() < count) {
        DismissBoxes();
        if (GetTickCount() - start > timeoutMs) return false;
        if (WaitForSingleObject(m_process.hProcess, 20) != WAIT_TIMEOUT) return false;
    }
    return true;
}

HWND ProgramRunner::PopupWindow() const {
    return FindWindowsOf(m_process.dwProcessId).popup;
}

// Stops the program's first thread only. Suspensions are counted, so each successful call needs
// its own Resume.
bool ProgramRunner::Suspend() { return SuspendThread(m_process.hThread) != static_cast<DWORD>(-1); }

void ProgramRunner::Resume() { ResumeThread(m_process.hThread); }

void ProgramRunner::Kill() {
    if (!m_process.hProcess) return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited for up to
        // five seconds.
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
    // Cleared handles make a second Kill, such as the destructor's, do nothing.
    m_process = {};
}

DWORD ProgramRunner::ExitCode() const {
    // Also the result while the program is still running.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}
