// CWnd: a C++ object bound to a window handle. Messages reach WindowProc, which first
// offers them to OnMessage (the one place a class maps its private WM_USER messages)
// and then unpacks the standard ones into the typed virtual handlers below. A handler's
// base version runs the window's default processing of its own arguments, so a handler
// may be called directly for another message than the one being handled. Commands go to OnCmdMsg (switch on
// the id), owner-draw, colour and notification messages are reflected to the control's own
// object first (DrawItem, MeasureItem, CtlColor, OnChildNotify). An exception that escapes
// a handler stops at the window procedure (see CWinThread::ProcessWndProcException).
#pragma once

#include "CommandIds.h"
#include "Platform.h"
#include "RuntimeClass.h"
#include "String.h"
#include "Types.h"

class CDC;
class CFont;
class CMenu;
class CRgn;
class CScrollBar;
class CWinThread;


class CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd() = default;
    // Destroys the window only when this object created it; otherwise it lets go of it.
    //
    // Destruction rule: by the time this base destructor runs, the derived parts of the
    // object are gone, so a window it destroys gets only CWnd's own handlers: a derived
    // OnDestroy, OnNcDestroy or DestroyWindow override would not run. A class with any of
    // them destroys its window in its own destructor, as its first statement:
    //     CMyView::~CMyView() { DestroyWindow(); }
    // (children go with it while their objects are still whole). Heap windows may instead
    // call DestroyWindow and delete themselves in PostNcDestroy.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a window, or a non-owning temporary valid until the thread's next
    // idle moment; null for a null handle.
    static CWnd* FromHandle(HWND window);
    // The bound object only; null when the window has none.
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    void AttachTemporary(HWND window) { m_hWnd = window; }
    void DetachTemporary() { m_hWnd = nullptr; }

    // Every binding puts the framework's procedure in front of the window's own, if only to
    // learn of the window's end: the object then lets go of it (see PostNcDestroy), so no
    // handle ever leads to an object whose window has gone. A window of another process
    // cannot be bound.
    //
    // Attach: the object wraps the window but sees none of its messages.
    BOOL Attach(HWND window);
    // Lets go of the window and gives it back the procedure it had.
    HWND Detach();
    // Binds and routes the window's messages through this object.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow() { return Detach(); }

    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // className null: a plain class of the framework's own.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Private messages: return true when handled, with the message's result in result.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled now (for OnMessage).
    LRESULT Default();

    // Plain wrappers.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    BOOL MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    // insertAfter: a window, or &wndTop, &wndBottom, &wndTopMost, &wndNoTopMost.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // The previous parent, as a temporary.
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    // The window this one reports to: the one given to SetOwner, else GetParent (which is
    // the parent of a child and the owner of a pop-up).
    CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    // The window menu as a temporary; revert TRUE puts the system's own menu back (null).
    CMenu* GetSystemMenu(BOOL revert) const;
    CWnd* GetTopLevelParent() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
    }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // flags non-zero: SetWindowPos with them (and SWP_FRAMECHANGED etc.) so the frame follows.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    // The system owns the region afterwards.
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
    int GetWindowRgn(HRGN region) const { return ::GetWindowRgn(m_hWnd, region); }
    // The window's own bars: bar is SB_HORZ or SB_VERT (SB_BOTH for ShowScrollBar).
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, position, redraw); }
    void GetScrollRange(int bar, LPINT low, LPINT high) const { ::GetScrollRange(m_hWnd, bar, low, high); }
    void SetScrollRange(int bar, int low, int high, BOOL redraw = TRUE) {
        ::SetScrollRange(m_hWnd, bar, low, high, redraw);
    }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    HICON SetIcon(HICON icon, BOOL big);
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    CMenu* GetMenu() const;
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // Message handlers, named and typed as MFC's.
    virtual int OnCreate(LPCREATESTRUCTA cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnMouseLeave();
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    // WM_IME_CHAR: a character of an input method (a double-byte one in the high and low byte).
    virtual void OnImeChar(UINT ch, UINT repeat, UINT flags);
    // WM_SETFONT and WM_GETFONT.
    virtual void OnSetFont(HFONT font, BOOL redraw);
    virtual HFONT OnGetFont();
    virtual void OnSysColorChange();
    virtual void OnSetFocus(CWnd* oldWindow);
    virtual void OnKillFocus(CWnd* newWindow);
    virtual void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    virtual void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
    virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Commands by id and notification code; TRUE when handled. A command of a menu or an
    // accelerator comes with code 0, as a button's click (BN_CLICKED) does. Unhandled
    // commands of a top-level window go on to the application (ID_HELP).
    virtual BOOL OnCmdMsg(UINT id, int code);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnCaptureChanged(CWnd* window);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual UINT OnGetDlgCode();
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnContextMenu(CWnd* window, CPoint point);
    virtual void OnWindowPosChanging(WINDOWPOS* position);
    virtual void OnWindowPosChanged(WINDOWPOS* position);
    virtual BOOL OnHelpInfo(HELPINFO* info);

    // Reflected to the control's own object by its parent's default handlers.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);
    // A non-null brush colours the control; null leaves it to the parent's default.
    virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    virtual void PreSubclassWindow();
    // The window was created through this object, which therefore destroys it.
    void SetOwnsWindow() { m_ownsWindow = true; }
    // Runs after the last message of the window; a heap object may delete itself here.
    virtual void PostNcDestroy();

    // Commands a WM_COMMAND carries, to the object of the control that sent it, if any.
    BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);

    explicit CWnd(HWND insertAfterMarker) : m_hWnd(insertAfterMarker) {}

    LRESULT DispatchStandard(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam);
    // routed: the window's messages go to this object's handlers.
    BOOL Bind(HWND window, bool routed);
    bool HookProcedure();
    void FinishNcDestroy();

    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before this object
    HWND m_hWndOwner = nullptr;    // set by SetOwner
    bool m_ownsWindow = false;     // created through this object
    bool m_routed = false;         // bound by creation or SubclassWindow, not by Attach
};

// A window class name of the framework with the given look (registered once per look).
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);

// The main window of the calling thread (or the application's).
CWnd* AfxGetMainWnd();

// Offers msg to its window, that window's parents and the innermost dialog around it;
// TRUE when one of them consumed it. Every message loop of the framework calls this.
BOOL AfxPreTranslateMessage(MSG* msg);

// Deletes the FromHandle temporaries of the calling thread.
void AfxDeleteTempObjects();
