/*
 * Gives the skin tests windows whose messages can be watched, message loops with an end, and a
 * bitmap to draw on. Recording works by replacing a window's procedure: a CRecordingWindow is
 * found through its window's user data, any other window through two maps keyed by its handle. The
 * static procedures only append to vectors, which a test reads after it has pumped messages.
 * Refusing a window class works through a thread hook that finds its object in one thread-local
 * pointer, so a thread can have one refusal at a time.
 */
#include "SkinTestWindows.h"

#include <map>

namespace {

std::map<HWND, std::vector<MSG>*>& CaptionRecorders() {
    static std::map<HWND, std::vector<MSG>*> recorders;
    return recorders;
}
std::map<HWND, WNDPROC>& SuperProcedures() {
    static std::map<HWND, WNDPROC> procedures;
    return procedures;
}

LRESULT CALLBACK CaptionFilter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied out before anything else, because WM_NCDESTROY erases the map entry below and the
    // final call still needs the procedure.
    WNDPROC super = SuperProcedures()[hwnd];
    if (message == WM_NCLBUTTONDOWN) {
        CaptionRecorders()[hwnd]->push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets. The entries must go now, since Windows
        // may give the same handle value to a later window.
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        CaptionRecorders().erase(hwnd);
        SuperProcedures().erase(hwnd);
    }
    return CallWindowProcA(super, hwnd, message, wParam, lParam);
}

const char* RecordingClass() {
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "TessSkinTestRecorder";
        atom = RegisterClassA(&wc);
    }
    return "TessSkinTestRecorder";
}

}  // namespace

std::string DialogItemText(HWND dialog, int id) {
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool IsDialogItemShown(HWND dialog, int id) {
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

CRect DialogItemRect(HWND dialog, int id) {
    CRect rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // Given exactly two points, MapWindowPoints treats them as the corners of one rectangle and
    // keeps left below right even in a mirrored dialog.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

CWnd* TestHost() {
    static CWnd host;
    if (!host.m_hWnd) {
        host.CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))),
                      "skin tests", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
        // Shown without activation: the active window is one for the whole prefix, and
        // taking it would take the keyboard focus from the test that holds the focus lock.
        host.ShowWindow(SW_SHOWNOACTIVATE);
        host.UpdateWindow();
    }
    return &host;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, const std::function<bool(const MSG&)>& filter) {
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        MSG msg;
        // The queue is emptied before the next wait, because MsgWaitForMultipleObjects does not
        // wake for messages that were already there when it was last looked at.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (filter && filter(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

void PumpPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

CRecordingWindow::CRecordingWindow(HWND parent, DWORD style) {
    m_hwnd = CreateWindowExA(0, RecordingClass(), "", style, 0, 0, 400, 300, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Attached only after creation, so WM_CREATE and its like are not recorded. The user data is
    // set first, so that Procedure finds its object from its first message on.
    SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CRecordingWindow::Procedure));
}

CRecordingWindow::~CRecordingWindow() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

int CRecordingWindow::Count(UINT message) const {
    int count = 0;
    for (const MSG& msg : m_messages) count += msg.message == message;
    return count;
}

// The result points into m_messages: the next recorded message or Clear() can make it invalid.
const MSG* CRecordingWindow::Last(UINT message) const {
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it)
        if (it->message == message) return &*it;
    return nullptr;
}

LRESULT CALLBACK CRecordingWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CRecordingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self) self->m_messages.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    if (message == WM_NCLBUTTONDOWN) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The vector is borrowed until the window is destroyed, so it must live at least as long as
// caption presses can arrive.
void CRecordingWindow::RecordCaptionPressesOf(HWND window, std::vector<MSG>* into) {
    CaptionRecorders()[window] = into;
    SuperProcedures()[window] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptionFilter)));
}

namespace {

thread_local CRefusedWindowClass* t_refusal = nullptr;

}  // namespace

CRefusedWindowClass::CRefusedWindowClass(const char* className) : m_className(className) {
    t_refusal = this;
    m_hook = SetWindowsHookExA(WH_CBT, &CRefusedWindowClass::Hook, nullptr, GetCurrentThreadId());
}

CRefusedWindowClass::~CRefusedWindowClass() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
    t_refusal = nullptr;
}

LRESULT CALLBACK CRefusedWindowClass::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_refusal) {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (t_refusal->m_className == name) {
            ++t_refusal->m_refused;
            // A nonzero answer to HCBT_CREATEWND makes the system drop the window, and
            // CreateWindowEx returns null to its caller.
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

CMemoryCanvas::CMemoryCanvas(int width, int height, COLORREF fill) {
    CDC screen;
    screen.Attach(GetDC(nullptr));
    m_bitmap.CreateCompatibleBitmap(&screen, width, height);
    m_dc.CreateCompatibleDC(&screen);
    // A context from GetDC goes back through ReleaseDC, so the CDC has to give up the handle
    // first.
    ReleaseDC(nullptr, screen.Detach());
    m_previous = SelectObject(m_dc, m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, fill);
}

void CMemoryCanvas::ReleaseBitmap() {
    if (m_previous) SelectObject(m_dc, m_previous);
    // Null makes a second call, such as the destructor's, do nothing.
    m_previous = nullptr;
}

CMemoryCanvas::~CMemoryCanvas() { ReleaseBitmap(); }
