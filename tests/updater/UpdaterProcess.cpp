/*
 * Runs an updater as a separate process, or takes over one already running, and works its windows
 * from outside through window messages. Start and Adopt both fill m_process, and the waits, the
 * window searches and the destructor rely on the handle or process id kept there, so one of the
 * two has to succeed first. RunToEnd joins the parts into a loop that polls for exit, finds a
 * message box, records its text and presses the button the caller chose.
 */
#include "UpdaterProcess.h"

#include "../support/ProcessDialogs.h"

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kProgressBarId = 1002;
constexpr DWORD kPollMs = 20;
constexpr const char* kDialogTitle = "Tessarine Personal Firewall update";

bool IsDialogWindow(HWND window) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // #32770 is the system's class for dialogs, message boxes included, so callers must look at
    // the controls to tell them apart.
    return std::string(className) == "#32770";
}

// The update dialog of any process but this one: it exists, zero-sized, from the start
// of a run.
BOOL CALLBACK FindUpdateDialog(HWND window, LPARAM param) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    if (owner == GetCurrentProcessId() || !IsDialogWindow(window) || GetDlgItem(window, kProgressBarId) == nullptr ||
        std::string(title) != kDialogTitle)
        return TRUE;
    *reinterpret_cast<DWORD*>(param) = owner;
    // FALSE ends the enumeration, so the first match wins.
    return FALSE;
}

}  // namespace

std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void PressButton(HWND dialog, int id) {
    // Posted, not sent, so the test does not hang while the other process handles the click, which
    // may open a further modal box.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool WaitUntil(const std::function<bool()>& found, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!found()) {
        // Unsigned subtraction stays right when the tick count wraps. found() runs before the
        // deadline check, so a timeout of 0 still tests once.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

UpdaterProcess::~UpdaterProcess() {
    if (m_process.hProcess == nullptr)
        return;
    if (!HasExited()) {
        TerminateProcess(m_process.hProcess, 1);
        // Termination is asynchronous; the wait lets the process go before its handle is closed.
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    // Adopt gets no thread handle, so this one may be null.
    if (m_process.hThread != nullptr)
        CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool UpdaterProcess::Start(const std::string& exePath) {
    // Quotes keep a path with spaces in one piece as the first argument.
    std::string commandLine = "\"" + exePath + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &m_process) != FALSE;
}

bool UpdaterProcess::Adopt(DWORD timeoutMs) {
    DWORD processId = 0;
    const bool found = WaitUntil(
        [&] {
            EnumWindows(FindUpdateDialog, reinterpret_cast<LPARAM>(&processId));
            return processId != 0;
        },
        timeoutMs);
    if (!found)
        return false;
    // SYNCHRONIZE serves the waits and PROCESS_TERMINATE the destructor.
    m_process.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    m_process.dwProcessId = processId;
    return m_process.hProcess != nullptr;
}

bool UpdaterProcess::WaitForExit(DWORD timeoutMs) {
    return WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool UpdaterProcess::HasExited() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }

std::vector<HWND> UpdaterProcess::TopLevelWindows() const {
    return ProcessDialogs(m_process.dwProcessId);
}

HWND UpdaterProcess::FindMessageBox() const {
    // The update dialog is ruled out by its progress bar.
    for (HWND window : TopLevelWindows())
        if (IsWindowVisible(window) && GetDlgItem(window, kMessageBoxTextId) != nullptr &&
            GetDlgItem(window, kProgressBarId) == nullptr)
            return window;
    return nullptr;
}

HWND UpdaterProcess::FindShownDialog() const {
    for (HWND window : TopLevelWindows()) {
        RECT rect = {};
        GetWindowRect(window, &rect);
        if (GetDlgItem(window, kProgressBarId) != nullptr && IsWindowVisible(window) && rect.right > rect.left)
            return window;
    }
    return nullptr;
}

bool UpdaterProcess::RunToEnd(const std::function<int(const std::string&)>& answer, std::vector<std::string>& texts,
                              DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!HasExited()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        HWND box = FindMessageBox();
        if (box != nullptr) {
            texts.push_back(WindowText(GetDlgItem(box, kMessageBoxTextId)));
            PressButton(box, answer(texts.back()));
            // Without this wait the next round could find the same box still open, answer it again
            // and record its text twice.
            WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); }, timeoutMs);
        }
        Sleep(kPollMs);
    }
    return true;
}
