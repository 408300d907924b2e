/*
 * Creates and drives standard Windows controls by sending them window messages, and manages menu
 * handles with a single owner. Window creation goes through CWnd with a system class name; the
 * progress bar and tooltip first make sure that the common controls are registered. Tooltip calls
 * build a record whose window and id must match those the tool was added with. A CMenu destroys
 * the handle it holds unless Detach takes it out first.
 */
#include "Controls.h"

#include "Module.h"
#include "ThreadState.h"

namespace {

// The common controls must be registered before their first window.
void EnsureCommonControls() {
    // The static initialiser runs once per process, on the first call; its answer is kept, so a
    // failed registration is not tried again.
    static const BOOL registered = [] {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&controls);
    }();
    (void)registered;
}

BOOL CreateControl(CWnd& control, LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id) {
    // The qualified name runs CWnd's own Create without virtual dispatch, so a control's Create
    // can use this helper without coming back to itself.
    return control.CWnd::Create(className, text, style, rect, parent, id);
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(*this, "STATIC", text, style, rect, parent, id);
}

// Returns the bitmap shown before, or null. The control does not delete that one, so its owner
// still has to.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(*this, "BUTTON", caption, style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HICON CButton::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(*this, "EDIT", "", style, rect, parent, id);
}

// A range of 0 to -1 selects the whole text, and a start of -1 removes the selection. EM_SETSEL
// does not scroll by itself, hence the second message.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll) SendMessage(EM_SCROLLCARET);
}

// The positions come back through pointers because the message's own result packs them into 16
// bits each: a position of 70000 would not fit there.
void CEdit::GetSel(int& start, int& end) const {
    DWORD first = 0, last = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(*this, "COMBOBOX", "", style, rect, parent, id);
}

// Asks for the length first so that the string has room before the control writes into it. CB_ERR
// is -1, so a bad index ends in the length test.
void CComboBox::GetLBText(int index, CString& text) const {
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    GetLBText(index, text.GetBufferSetLength(length));
    // The reported length may exceed the real one, so the string's length is set again from the
    // terminator the control wrote.
    text.ReleaseBuffer();
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(*this, "LISTBOX", "", style, rect, parent, id);
}

// Works as CComboBox::GetLBText does: LB_ERR is also negative, so a bad index gives an empty
// string.
void CListBox::GetText(int index, CString& text) const {
    const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, index));
    if (length < 0) {
        text.Empty();
        return;
    }
    SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.GetBufferSetLength(length)));
    text.ReleaseBuffer();
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    EnsureCommonControls();
    return CreateControl(*this, PROGRESS_CLASSA, "", style, rect, parent, id);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    EnsureCommonControls();
    // TTS_ALWAYSTIP shows tips even while the owner window is inactive. The caller's style is
    // added to the fixed bits and cannot remove them.
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

// Builds the key that identifies a tool. For a button in a dialog, the whole-window form gives the
// dialog as hwnd and the button's handle as uId, and the id argument is ignored.
TOOLINFOA CToolTipCtrl::ToolInfo(CWnd* window, UINT_PTR id, bool wholeWindow) const {
    TOOLINFOA info = {};
    // The size of the record older common controls know, so every version accepts it.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = window ? window->m_hWnd : nullptr;
    info.uId = id;
    if (wholeWindow && window) {
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        // A window without a parent stands as its own holder.
        info.hwnd = ::GetParent(window->m_hWnd) ? ::GetParent(window->m_hWnd) : window->m_hWnd;
        info.uId = reinterpret_cast<UINT_PTR>(window->m_hWnd);
    }
    return info;
}

TOOLINFOA CToolTipCtrl::ExistingTool(CWnd* window, UINT_PTR id) const {
    if (id) return ToolInfo(window, id, false);
    // Id 0 names the whole-window tool, or else a rectangle tool registered with id 0.
    TOOLINFOA info = ToolInfo(window, 0, true);
    // The query fills in the record it is sent, so a copy goes out and info stays as built.
    TOOLINFOA probe = info;
    if (SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&probe))) return info;
    return ToolInfo(window, 0, false);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    // A rectangle is in the window's own coordinates, so its tool belongs to the window.
    TOOLINFOA info = ToolInfo(window, id, rect == nullptr);
    if (rect) {
        // Replaces the flags so that uId is read as a plain id. TTF_SUBCLASS lets the tooltip
        // watch the window's mouse messages itself.
        info.uFlags = TTF_SUBCLASS;
        info.rect = *rect;
    }
    // The cast only satisfies the record's type. With LPSTR_TEXTCALLBACKA the tooltip asks the
    // window in hwnd for the text when it is needed.
    info.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
    TOOLINFOA info = ExistingTool(window, id);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id) {
    TOOLINFOA info = ExistingTool(window, id);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::LoadMenu(UINT id) {
    // Tested before loading, so a refused call leaves no loaded menu without an owner.
    if (m_hMenu) return FALSE;
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::CreatePopupMenu() { return !m_hMenu && Attach(::CreatePopupMenu()); }

// On success the object owns the menu; on FALSE it stays with the caller.
BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

// Detach clears the member first, so the destructor cannot destroy the same handle again.
BOOL CMenu::DestroyMenu() { return m_hMenu ? ::DestroyMenu(Detach()) : FALSE; }

// The result lives in this thread's temporary map; do not keep it past DeleteTempMap.
CMenu* CMenu::FromHandle(HMENU menu) { return menu ? AfxThreadTempMaps().menus.Get(menu) : nullptr; }

void CMenu::DeleteTempMap() { AfxThreadTempMaps().menus.Clear(); }

// Returns once the menu has closed. With TPM_RETURNCMD in flags the result is the chosen command
// id, or 0 for none, rather than a success flag.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
