// The reference of the main window's benchmarks: a minimal dialog program built like
// Tessarine.exe and importing the same libraries, which shows nothing and waits in its
// message loop until it is told to end (WM_CLOSE).
//   MinimalDialog.exe            the reference of the start-up to the first idle moment
//                                and of the memory
//   MinimalDialog.exe --tray     adds a tray icon for its dialog as soon as the dialog
//                                exists: the reference of the start-up to the tray icon
//   MinimalDialog.exe --post N   also posts, every 500 ms, what the session monitor posts
//                                for N slots of open connections, one WM_SESSION_UPDATE
//                                each, to a window whose procedure does nothing with
//                                them: the floor of the monitor's passes
#include "../framework/Platform.h"
#include "../engine/WindowMessages.h"
#include "../shell/ZVSystem.h"

#include <htmlhelp.h>
#include <objbase.h>
#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>
#include <commctrl.h>
#include <winsock2.h>
#include <winver.h>

#include <cstdlib>
#include <cstring>

namespace {

const UINT kTrayIconId = 1;
bool g_trayIcon = false;

NOTIFYICONDATAA TrayIcon(HWND dialog) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;  // the first record version, as the program's
    icon.hWnd = dialog;
    icon.uID = kTrayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAY_NOTIFY;
    lstrcpyA(icon.szTip, "Minimal dialog");
    return icon;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        NOTIFYICONDATAA icon = TrayIcon(window);
        if (g_trayIcon) Shell_NotifyIconA(NIM_DELETE, &icon);
        DestroyWindow(window);
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

// Never runs: it only makes the program import what Tessarine.exe imports.
void ImportTheSameLibraries() {
    CZVSystem library;
    HtmlHelpA(nullptr, nullptr, 0, 0);
    CoInitialize(nullptr);
    OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, nullptr);
    Shell_NotifyIconA(NIM_ADD, nullptr);
    InitCommonControls();
    WSAStartup(0, nullptr);
    RegCloseKey(nullptr);
    GetFileVersionInfoSizeA(nullptr, nullptr);
    DeleteObject(nullptr);
}

const DWORD kPassMs = 500;

struct Poster {
    HWND target;
    DWORD slots;
};

LRESULT CALLBACK EmptyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI PostThread(void* parameter) {
    const Poster poster = *static_cast<Poster*>(parameter);
    for (;;) {
        for (DWORD slot = 0; slot < poster.slots; ++slot) {
            if (!PostMessageA(poster.target, WM_SESSION_UPDATE, 0, slot)) return 0;
        }
        Sleep(kPassMs);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    if (commandLine && lstrcmpA(commandLine, "--never") == 0) ImportTheSameLibraries();
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(1), nullptr, DialogProc, 0);
    if (!dialog) return 1;
    if (commandLine && lstrcmpA(commandLine, "--tray") == 0) {
        NOTIFYICONDATAA icon = TrayIcon(dialog);
        g_trayIcon = Shell_NotifyIconA(NIM_ADD, &icon) != FALSE;
    }
    static Poster poster{};
    if (commandLine && strncmp(commandLine, "--post ", 7) == 0) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = EmptyProcedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = "MinimalDialogTarget";
        RegisterClassA(&windowClass);
        poster.target = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        instance, nullptr);
        poster.slots = static_cast<DWORD>(atoi(commandLine + 7));
        CloseHandle(CreateThread(nullptr, 0, PostThread, &poster, 0, nullptr));
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}
