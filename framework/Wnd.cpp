#include "Wnd.h"

#include "Controls.h"
#include "Dc.h"
#include "Exception.h"
#include "MessageBox.h"
#include "Module.h"
#include "ThreadState.h"
#include "WinThread.h"
#include "WndInternal.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// Window objects are found from any thread (a worker may look up a view), so the map of
// bound objects is process-wide. It is never destroyed: static window objects may outlive
// every other static.
class PermanentMap {
public:
    CWnd* Find(HWND window) {
        // The lock guards the map and not the object: once Find has returned, nothing here keeps
        // the result alive.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(window);
        return found == m_objects.end() ? nullptr : found->second;
    }
    bool Insert(HWND window, CWnd* object) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // emplace does not overwrite, so a handle that is already bound keeps its object and the
        // caller gets false.
        return m_objects.emplace(window, object).second;
    }
    void Erase(HWND window, CWnd* object) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(window);
        // The object is compared as well, so one object cannot remove the binding of another.
        if (found != m_objects.end() && found->second == object) m_objects.erase(found);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<HWND, CWnd*> m_objects;
};

PermanentMap& Permanent() {
    // Built at first use, so it is ready for window objects constructed before this file's own
    // statics.
    static PermanentMap* map = new PermanentMap;
    return *map;
}

// The message each nesting level of AfxWndProc is handling, for Default().
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// AfxWndProc saves and restores this around each message, because handling one message often sends
// another.
thread_local CurrentMessage t_current;
// The object waiting for its window while a CWndCreationHook is in place; null at other times and
// once the window has been bound.
thread_local CWnd* t_creating = nullptr;

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_creating) {
        CWnd* window = t_creating;
        t_creating = nullptr;
        window->SubclassWindow(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A handler let an exception escape. A failed WM_CREATE fails the creation (-1); a failed
// WM_INITDIALOG marks the dialog's creation failed; a failed WM_PAINT validates the window,
// which would otherwise be painted again at once and for ever. Everything else goes to the
// thread's report.
LRESULT OnHandlerException(CException* e, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG msg = {hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {0, 0}};
    switch (message) {
    case WM_CREATE: return -1;
    case WM_INITDIALOG:
        AfxSetInitDialogFailed();
        return FALSE;
    case WM_PAINT:
        ::ValidateRect(hwnd, nullptr);
        return 0;
    default: break;
    }
    // A thread the framework did not start may have no thread object; the plain report is used
    // then.
    CWinThread* thread = AfxGetThread();
    return thread ? thread->ProcessWndProcException(e, &msg) : AfxReportWndProcException(e, &msg);
}

// Judged by WS_CHILD alone, so an owned popup or dialog counts as top-level although it has an
// owner.
bool IsTopLevel(HWND window) { return !(::GetWindowLongA(window, GWL_STYLE) & WS_CHILD); }

// GetParent returns the owner for a popup. The check keeps a walk up the parents from leaving a
// dialog for the window that owns it.
HWND ParentOf(HWND window) { return IsTopLevel(window) ? nullptr : ::GetParent(window); }

// The reverse of CPoint(LPARAM): (-10, 5) becomes 0x0005FFF6, and unpacking it gives -10 and 5
// again.
LPARAM PackPoint(POINT point) { return MAKELPARAM(point.x, point.y); }

HWND HandleOf(const CWnd* window) { return window ? window->m_hWnd : nullptr; }

// WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, in the order of the CTLCOLOR_ codes.
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CObject)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry special handle values instead of real windows, so that SetWindowPos can take
// a place in the Z order as a CWnd pointer.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// The hook covers the calling thread alone. The previous t_creating is kept because one creation
// can start inside another, for example in a WM_CREATE handler.
CWndCreationHook::CWndCreationHook(CWnd* window)
    : m_previous(t_creating), m_hook(SetWindowsHookExA(WH_CBT, AfxCbtHook, nullptr, GetCurrentThreadId())) {
    t_creating = window;
}

CWndCreationHook::~CWndCreationHook() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
    // Hands the slot back to an outer creation. It also drops a window that was not bound because
    // the creation failed early.
    t_creating = m_previous;
}

bool AfxStillBound(HWND window, const CWnd* object) { return CWnd::FromHandlePermanent(window) == object; }

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = CWnd::FromHandlePermanent(hwnd);
    if (!window) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (!window->m_routed) {
        // Attached: the window's own procedure does all the work.
        result = window->DefWindowProc(message, wParam, lParam);
    } else {
        const CurrentMessage outer = t_current;
        t_current = {message, wParam, lParam};
        // Nothing may unwind into the system's dispatcher.
        try {
            result = window->WindowProc(message, wParam, lParam);
        } catch (...) {
            result = AfxHandleCurrentException(
                [&](CException* e) { return OnHandlerException(e, hwnd, message, wParam, lParam); });
        }
        t_current = outer;
    }
    if (message == WM_NCDESTROY && AfxStillBound(hwnd, window)) window->FinishNcDestroy();
    return result;
}

CWnd::~CWnd() {
    if (!m_hWnd) return;
    if (m_ownsWindow && ::IsWindow(m_hWnd)) {
        // Too late for a derived class's handlers (see the destruction rule in Wnd.h).
        ::OutputDebugStringA("CWnd: window destroyed by the base destructor\n");
        ::DestroyWindow(m_hWnd);
    }
    Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!window) return nullptr;
    CWnd* permanent = FromHandlePermanent(window);
    // Without a bound object the calling thread's temporary one is returned. Such an object is
    // deleted in idle time, so the pointer should not be kept beyond the current message.
    return permanent ? permanent : AfxThreadTempMaps().windows.Get(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return window ? Permanent().Find(window) : nullptr; }

void CWnd::DeleteTempMap() { AfxThreadTempMaps().windows.Clear(); }

BOOL CWnd::Attach(HWND window) { return Bind(window, false); }

BOOL CWnd::SubclassWindow(HWND window) { return Bind(window, true); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // If the parent has no control with this id, GetDlgItem returns null, which SubclassWindow
    // rejects with FALSE.
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

BOOL CWnd::Bind(HWND window, bool routed) {
    if (m_hWnd || !::IsWindow(window) || !Permanent().Insert(window, this)) return FALSE;
    m_hWnd = window;
    m_routed = routed;
    if (routed) PreSubclassWindow();
    if (!HookProcedure()) {
        Detach();
        return FALSE;
    }
    return TRUE;
}

bool CWnd::HookProcedure() {
    // Refused (null) for a window of another process.
    const WNDPROC previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (!previous) return false;
    if (previous != AfxWndProc) m_pfnSuper = previous;
    return true;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window) {
        if (m_pfnSuper && ::IsWindow(window)) {
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        }
        Permanent().Erase(window, this);
    }
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    m_ownsWindow = false;
    return window;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// The last step of a window's life, called by AfxWndProc after WM_NCDESTROY. PostNcDestroy has to
// stay the final call, because an override may delete this.
void CWnd::FinishNcDestroy() {
    CWinThread* thread = AfxGetThread();
    // Losing the thread's main window ends that thread's message loop. The pointer is cleared
    // first so that it does not outlast the window.
    if (thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // A window created without a class name gets a shared framework class. Adding 1 to
    // COLOR_WINDOW is the Win32 way to give a system colour as a class brush; it keeps colour 0
    // distinct from no brush.
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* param) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
    // Turns the corners into position and size: (10, 20, 110, 50) becomes a window of 100 by 30 at
    // (10, 20). The id travels in the menu parameter, which Win32 reads as the control id for a
    // child window and as a menu handle otherwise.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, void* param) {
    if (m_hWnd) return FALSE;
    CREATESTRUCTA cs = {param, AfxGetInstanceHandle(), idOrMenu, parent, height, width, y, x,
                        static_cast<LONG>(style), windowName, className, exStyle};
    if (!PreCreateWindow(cs)) return FALSE;
    HWND created;
    {
        CWndCreationHook hook(this);
        created = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                                    cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                    cs.lpCreateParams);
    }
    if (!created || !AfxStillBound(created, this)) return FALSE;
    m_ownsWindow = true;
    return TRUE;
}

// The object is detached while this call runs, and PostNcDestroy may delete it, so a caller should
// not count on the object afterwards.
BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control keeps its built-in behaviour this way: whatever the object does not
    // handle goes to the procedure it had before.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message being handled with its original parameters, even if the handler changed its
// own copies. It has a meaning only inside a handler.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

bool CWnd::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// OnMessage sees the raw message first. When it returns true, its result is final and no typed
// handler runs.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnMessage(message, wParam, lParam, result)) return result;
    return DispatchStandard(message, wParam, lParam);
}

LRESULT CWnd::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT flags = static_cast<UINT>(wParam);
    const CPoint point(lParam);
    switch (message) {
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
    default: return DefWindowProc(message, wParam, lParam);
    }
    return 0;
}

LRESULT CWnd::DispatchStandard(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsCtlColorMessage(message)) {
        return reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                    FromHandle(reinterpret_cast<HWND>(lParam)),
                                                    message - WM_CTLCOLORMSGBOX));
    }
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY: OnNcDestroy(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MOVE: OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: return DispatchMouse(message, wParam, lParam);
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(lParam));
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SYSKEYDOWN: OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_IME_CHAR: OnImeChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(OnGetFont());
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam),
                  static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam),
                  static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_COMMAND: {
        HWND window = m_hWnd;
        if (OnCommand(wParam, lParam)) return 0;
        return AfxStillBound(window, this) ? DefWindowProc(message, wParam, lParam) : 0;
    }
    case WM_NOTIFY: {
        HWND window = m_hWnd;
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) return result;
        return AfxStillBound(window, this) ? DefWindowProc(message, wParam, lParam) : 0;
    }
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return 0;
    case WM_NCHITTEST: return OnNcHitTest(CPoint(lParam));
    case WM_GETDLGCODE: return OnGetDlgCode();
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam)); return 0;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_HELP: return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    default: return DefWindowProc(message, wParam, lParam);
    }
}

// The base handlers pack their own arguments back into their message: a handler called
// directly (an editor forwarding a key) runs the default of what it was given.
int CWnd::OnCreate(LPCREATESTRUCTA cs) {
    // An override that returns -1 makes CreateWindowEx fail and destroys the window.
    return static_cast<int>(DefWindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)));
}
void CWnd::OnDestroy() { DefWindowProc(WM_DESTROY, 0, 0); }
void CWnd::OnNcDestroy() { DefWindowProc(WM_NCDESTROY, 0, 0); }
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }
BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    return static_cast<BOOL>(DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc ? dc->m_hDC : nullptr), 0));
}
void CWnd::OnTimer(UINT_PTR id) { DefWindowProc(WM_TIMER, id, 0); }
void CWnd::OnSize(UINT type, int cx, int cy) { DefWindowProc(WM_SIZE, type, MAKELPARAM(cx, cy)); }
void CWnd::OnMove(int x, int y) { DefWindowProc(WM_MOVE, 0, MAKELPARAM(x, y)); }
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }
void CWnd::OnShowWindow(BOOL show, UINT status) { DefWindowProc(WM_SHOWWINDOW, show, status); }
void CWnd::OnLButtonDown(UINT flags, CPoint point) { DefWindowProc(WM_LBUTTONDOWN, flags, PackPoint(point)); }
void CWnd::OnLButtonUp(UINT flags, CPoint point) { DefWindowProc(WM_LBUTTONUP, flags, PackPoint(point)); }
void CWnd::OnLButtonDblClk(UINT flags, CPoint point) { DefWindowProc(WM_LBUTTONDBLCLK, flags, PackPoint(point)); }
void CWnd::OnRButtonDown(UINT flags, CPoint point) { DefWindowProc(WM_RBUTTONDOWN, flags, PackPoint(point)); }
void CWnd::OnRButtonUp(UINT flags, CPoint point) { DefWindowProc(WM_RBUTTONUP, flags, PackPoint(point)); }
void CWnd::OnMouseMove(UINT flags, CPoint point) { DefWindowProc(WM_MOUSEMOVE, flags, PackPoint(point)); }
void CWnd::OnMouseLeave() { DefWindowProc(WM_MOUSELEAVE, 0, 0); }
BOOL CWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Packing the delta keeps its low 16 bits and with them the sign: -120 goes back as 0xFF88.
    return static_cast<BOOL>(DefWindowProc(WM_MOUSEWHEEL, MAKEWPARAM(flags, delta), PackPoint(point)));
}
BOOL CWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    return static_cast<BOOL>(
        DefWindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(HandleOf(window)), MAKELPARAM(hitTest, message)));
}
void CWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) { DefWindowProc(WM_KEYDOWN, key, MAKELPARAM(repeat, flags)); }
void CWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) { DefWindowProc(WM_KEYUP, key, MAKELPARAM(repeat, flags)); }
void CWnd::OnChar(UINT ch, UINT repeat, UINT flags) { DefWindowProc(WM_CHAR, ch, MAKELPARAM(repeat, flags)); }
void CWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
    DefWindowProc(WM_SYSKEYDOWN, key, MAKELPARAM(repeat, flags));
}
void CWnd::OnImeChar(UINT ch, UINT repeat, UINT flags) { DefWindowProc(WM_IME_CHAR, ch, MAKELPARAM(repeat, flags)); }
void CWnd::OnSetFont(HFONT font, BOOL redraw) {
    DefWindowProc(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
}
HFONT CWnd::OnGetFont() { return reinterpret_cast<HFONT>(DefWindowProc(WM_GETFONT, 0, 0)); }
void CWnd::OnSysColorChange() { DefWindowProc(WM_SYSCOLORCHANGE, 0, 0); }
void CWnd::OnSetFocus(CWnd* oldWindow) { DefWindowProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleOf(oldWindow)), 0); }
void CWnd::OnKillFocus(CWnd* newWindow) {
    DefWindowProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(HandleOf(newWindow)), 0);
}
void CWnd::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) {
    DefWindowProc(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(HandleOf(scrollBar)));
}
void CWnd::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
    DefWindowProc(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(HandleOf(scrollBar)));
}
void CWnd::OnCaptureChanged(CWnd* window) {
    DefWindowProc(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(HandleOf(window)));
}
void CWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    DefWindowProc(WM_ACTIVATE, MAKEWPARAM(state, minimized), reinterpret_cast<LPARAM>(HandleOf(other)));
}
LRESULT CWnd::OnNcHitTest(CPoint point) { return DefWindowProc(WM_NCHITTEST, 0, PackPoint(point)); }
UINT CWnd::OnGetDlgCode() {
    // The key and message a control may look at are not part of the typed form: they
    // come from WM_GETDLGCODE when that is the message being handled.
    const bool current = t_current.message == WM_GETDLGCODE;
    return static_cast<UINT>(DefWindowProc(WM_GETDLGCODE, current ? t_current.wParam : 0, current ? t_current.lParam : 0));
}
void CWnd::OnSysCommand(UINT id, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, id, lParam); }
void CWnd::OnContextMenu(CWnd* window, CPoint point) {
    DefWindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HandleOf(window)), PackPoint(point));
}
void CWnd::OnWindowPosChanging(WINDOWPOS* position) {
    DefWindowProc(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(position));
}
void CWnd::OnWindowPosChanged(WINDOWPOS* position) {
    DefWindowProc(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(position));
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
    const UINT message = WM_CTLCOLORMSGBOX + ctlColor;
    const WPARAM wParam = reinterpret_cast<WPARAM>(dc ? dc->m_hDC : nullptr);
    const LPARAM lParam = reinterpret_cast<LPARAM>(HandleOf(window));
    LRESULT brush = 0;
    // The control's own object chooses its colours first. The default brush is used when the
    // control is not bound or its CtlColor returned null.
    if (window && ReflectChildNotify(window->m_hWnd, message, wParam, lParam, &brush)) {
        return reinterpret_cast<HBRUSH>(brush);
    }
    return reinterpret_cast<HBRUSH>(DefWindowProc(message, wParam, lParam));
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem) {
    LRESULT ignored = 0;
    const LPARAM lParam = reinterpret_cast<LPARAM>(drawItem);
    // For a menu item hwndItem holds a menu handle and not a window, so there is no control to
    // pass the message to.
    if (drawItem->CtlType != ODT_MENU && ReflectChildNotify(drawItem->hwndItem, WM_DRAWITEM, id, lParam, &ignored)) {
        return;
    }
    DefWindowProc(WM_DRAWITEM, id, lParam);
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem) {
    LRESULT ignored = 0;
    const LPARAM lParam = reinterpret_cast<LPARAM>(measureItem);
    // The item's control may not be bound yet (the first measure comes during its creation).
    if (measureItem->CtlType != ODT_MENU &&
        ReflectChildNotify(::GetDlgItem(m_hWnd, static_cast<int>(measureItem->CtlID)), WM_MEASUREITEM, id, lParam,
                           &ignored)) {
        return;
    }
    DefWindowProc(WM_MEASUREITEM, id, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    if (lParam) {
        HWND window = m_hWnd;
        if (ReflectChildNotify(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
        // Handled, as far as this window goes, when the control's answer closed it.
        if (!AfxStillBound(window, this)) return TRUE;
        return OnCmdMsg(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    }
    // A menu (code 0) or an accelerator (code 1): both are the plain command, code 0.
    if (HIWORD(wParam) > 1) return FALSE;
    return OnCmdMsg(LOWORD(wParam), 0);
}

BOOL CWnd::OnCmdMsg(UINT id, int code) {
    CWinThread* thread = AfxGetThread();
    // Commands go on to the thread object from top-level windows alone; in a child window an
    // unhandled command ends here with FALSE.
    if (thread && IsTopLevel(m_hWnd)) return thread->OnCmdMsg(id, code);
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    return header && ReflectChildNotify(header->hwndFrom, WM_NOTIFY, wParam, lParam, result);
}

BOOL CWnd::OnHelpInfo(HELPINFO* info) {
    // A help request of any top-level window becomes the main window's help command,
    // which the application answers for the active dialog.
    CWnd* main = AfxGetMainWnd();
    if (IsTopLevel(m_hWnd) && main && main->m_hWnd) {
        // With code 0 in the high word this looks like a menu command. It goes through OnCommand
        // and OnCmdMsg to the application, unless the main window handles it on the way.
        main->SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }
    return static_cast<BOOL>(DefWindowProc(WM_HELP, 0, reinterpret_cast<LPARAM>(info)));
}

BOOL CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* control = FromHandlePermanent(child);
    // A window without a bound object has no handlers to offer the message to. The comparison with
    // this stops a window from reflecting its own message to itself.
    if (!control || control == this) return FALSE;
    return control->OnChildNotify(message, wParam, lParam, result);
}

// The control's side of a message sent to its parent. TRUE means the control dealt with it and the
// parent's default is skipped; WM_COMMAND and WM_NOTIFY return FALSE here, so they stay with the
// parent unless a control overrides this.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (IsCtlColorMessage(message)) {
        HBRUSH brush = CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - WM_CTLCOLORMSGBOX);
        if (!brush) return FALSE;
        *result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // Reported as handled even when DrawItem is the empty base version, so a bound owner-drawn
        // control that does not override it stays blank.
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    default: return FALSE;
    }
}

void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // A null insertAfter equals HWND_TOP, so the window moves to the top of the Z order unless
    // flags contains SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// A RECT is treated as two points, its corners, and a null window stands for the screen. Passing
// exactly two points also lets Windows keep left and right in order for mirrored windows.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::GetWindowText(CString& text) const {
    // Windows may report more than the real length, so this is an upper bound. The count given to
    // GetWindowTextA includes the terminating zero: 5 characters need 6.
    const int length = GetWindowTextLength();
    char* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

// Climbs until a window without WS_CHILD is reached. For a control in a dialog that is the dialog,
// not the window that owns the dialog.
CWnd* CWnd::GetTopLevelParent() const {
    HWND window = m_hWnd;
    while (window && !IsTopLevel(window)) window = ::GetParent(window);
    return FromHandle(window);
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // The window does not take ownership of the font, so the font has to outlive its use there.
    // Null selects the system font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

namespace {

BOOL ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(window, index));
    // Bits are removed before others are added, so a bit named in both ends up set: style 0x0B
    // without 0x03 and with 0x04 gives 0x0C.
    const DWORD changed = (style & ~remove) | add;
    // FALSE means that nothing had to change, and no repositioning is triggered then.
    if (style == changed) return FALSE;
    ::SetWindowLongA(window, index, static_cast<LONG>(changed));
    // Windows keeps frame data cached, so a change to border or caption styles shows only after a
    // SetWindowPos with SWP_FRAMECHANGED. Size, position and Z order stay as they are.
    if (flags) {
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

// The device context is borrowed: each successful call needs a matching ReleaseDC on the same
// window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption ? caption : static_cast<LPCSTR>(AfxGetAppName()), type);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect area;
    // Centres on the given window, else on the owner of a top-level window or the parent of a
    // child.
    HWND reference = alternateOwner ? alternateOwner->m_hWnd
                                    : (IsTopLevel(m_hWnd) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd));
    // A missing or hidden reference is no help to the user, so the work area of the primary
    // screen, without the taskbar, is used instead.
    if (reference && ::IsWindowVisible(reference)) {
        ::GetWindowRect(reference, &area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    CRect own;
    GetWindowRect(&own);
    // In an area from 0 to 1000 a window 300 wide starts at 350. One wider than the area gets a
    // negative offset and sticks out equally on both sides.
    POINT topLeft = {area.left + (area.Width() - own.Width()) / 2, area.top + (area.Height() - own.Height()) / 2};
    // Everything so far is in screen coordinates, but a child is positioned relative to its
    // parent's client area.
    if (!IsTopLevel(m_hWnd)) ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
    // Size and mask are filled in here, so whatever the caller had put in these two fields is
    // overwritten.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    // Unlike in GetScrollInfo, the mask is left to the caller: fMask has to name the fields that
    // are to be set.
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    // The Win32 call returns the scroll position and not success, so its result, which may well be
    // 0, is not passed on.
    return TRUE;
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    // With neither a rectangle nor a region the whole client area is meant.
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(*region) : nullptr, flags);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // The names live as long as the process, as the registered classes do.
    static std::mutex* guard = new std::mutex;
    static std::set<std::string>* names = new std::set<std::string>;
    char name[64];
    // The name is built from all the properties of the class, so equal arguments lead to the same
    // class and different ones cannot collide.
    std::snprintf(name, sizeof(name), "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()),
                  classStyle, static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    // Held across both the check and the registration, so two threads asking for the same class do
    // not both register it.
    std::lock_guard<std::mutex> lock(*guard);
    // For a name already in the set, insert returns the existing element. Elements of a std::set
    // do not move, so the pointers handed out earlier stay valid.
    const auto inserted = names->insert(name);
    WNDCLASSA existing;
    if (!::GetClassInfoA(AfxGetInstanceHandle(), name, &existing)) {
        WNDCLASSA wc = {};
        wc.style = classStyle;
        // The class itself knows nothing of CWnd. Messages reach an object because HookProcedure
        // replaces this procedure in each bound window.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = inserted.first->c_str();
        ::RegisterClassA(&wc);
    }
    return inserted.first->c_str();
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    // One walk up to the top-level window: every bound window on the way may take the
    // message, the innermost first; the innermost dialog then has its keys.
    HWND dialog = nullptr;
    for (HWND window = msg->hwnd; window; window = ParentOf(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(msg)) return TRUE;
        if (!dialog && AfxIsDialogWindow(window)) dialog = window;
    }
    return dialog ? ::IsDialogMessageA(dialog, msg) : FALSE;
}

bool AfxIsDialogWindow(HWND window) {
    // The system's dialog class is known by its atom, "#32770".
    const ATOM kDialogClassAtom = 32770;
    return ::GetClassWord(window, GCW_ATOM) == kDialogClassAtom;
}
