// DemoWindow: plays the user's part at the firewall program's main window for the run
// script's demo, the way the tray icon and the toolbar would.
//
//   DemoWindow.exe open            waits for the main window and shows it
//   DemoWindow.exe tab netstate|logs|programs   switches the shown window's view
//   DemoWindow.exe answer          answers the open query windows: a program passes, a
//                                  site is blocked (for a display nobody watches)
//   DemoWindow.exe about open|close   opens the About box from the main window and waits
//                                  for it, or closes it again
//   DemoWindow.exe exit            Exit, as from the tray menu; waits for the window to go
//
// Exit code 0 when done, 1 when the main window did not come (or go) within a minute,
// 2 for a bad command line.
#include "../framework/Platform.h"
#include "../resources/TessarineRes.h"

#include <cstdio>
#include <cstring>

namespace {

const char kMainWindowTitle[] = "Tessarine Personal Firewall";
const char kAboutTitle[] = "Tessarine -- About Tessarine Personal Firewall";
const DWORD kDeadlineMs = 60000;

HWND MainWindow()
{
    return FindWindowA("#32770", kMainWindowTitle);
}

HWND AboutBox()
{
    return FindWindowA("#32770", kAboutTitle);
}

template <class Condition>
bool WaitFor(Condition done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kDeadlineMs)
            return false;
        Sleep(50);
    }
    return true;
}

// The main window, once start-up has handed over to the message loop: it is found
// while it builds itself, and start-up hides it at its end.
HWND ReadyMainWindow()
{
    HWND main = nullptr;
    if (!WaitFor([&] { return (main = MainWindow()) != nullptr; }))
        return nullptr;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
        WaitForInputIdle(process, kDeadlineMs);
        CloseHandle(process);
    }
    return main;
}

bool Command(UINT id)
{
    HWND main = ReadyMainWindow();
    if (!main)
        return false;
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(main, WM_COMMAND, id, 0, SMTO_NORMAL, kDeadlineMs, &result) != 0;
}

BOOL CALLBACK AnswerQuery(HWND window, LPARAM)
{
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_PASS))
        return TRUE;
    const int press = GetDlgItem(window, IDC_SITE) ? IDC_BLOCK : GetDlgItem(window, IDC_CHECK_REMEMBER) ? IDC_PASS : 0;
    if (press) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(window, press)), SMTO_NORMAL, kDeadlineMs, &result);
    }
    return TRUE;
}

int Usage()
{
    std::fprintf(stderr, "usage: DemoWindow open | tab netstate|logs|programs | answer | about open|close | exit\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "open") == 0) {
        if (!Command(ID_TRAY_OPEN))
            return 1;
        return WaitFor([] { return IsWindowVisible(MainWindow()) != FALSE; }) ? 0 : 1;
    }
    if (argc == 3 && strcmp(argv[1], "tab") == 0) {
        const struct { const char* name; UINT id; } tabs[] = {
            {"netstate", IDC_NET_STATE_TAB}, {"logs", IDC_LOGS_TAB}, {"programs", IDC_PROGRAM_FILTER_TAB}};
        for (const auto& tab : tabs) {
            if (strcmp(argv[2], tab.name) == 0)
                return Command(tab.id) ? 0 : 1;
        }
        return Usage();
    }
    if (argc == 2 && strcmp(argv[1], "answer") == 0) {
        EnumWindows(AnswerQuery, 0);
        return 0;
    }
    // The About box runs modally: the command is posted, never sent.
    if (argc == 3 && strcmp(argv[1], "about") == 0 && strcmp(argv[2], "open") == 0) {
        HWND main = ReadyMainWindow();
        if (!main || !PostMessageA(main, WM_COMMAND, IDC_ABOUT, 0))
            return 1;
        return WaitFor([] { return IsWindowVisible(AboutBox()) != FALSE; }) ? 0 : 1;
    }
    if (argc == 3 && strcmp(argv[1], "about") == 0 && strcmp(argv[2], "close") == 0) {
        if (HWND about = AboutBox())
            PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
        return WaitFor([] { return AboutBox() == nullptr; }) ? 0 : 1;
    }
    if (argc == 2 && strcmp(argv[1], "exit") == 0) {
        HWND main = MainWindow();
        if (!main)
            return 0;
        PostMessageA(main, WM_COMMAND, ID_APP_EXIT, 0);
        return WaitFor([] { return MainWindow() == nullptr; }) ? 0 : 1;
    }
    return Usage();
}
