// Common controls as thin CWnd wrappers, and CMenu.
#pragma once

#include "Platform.h"
#include "String.h"
#include "Wnd.h"

// Shows fixed text, a bitmap or an icon. Image handles pass through as plain values, so whoever
// made them must keep them alive while they are shown.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    // The default id is -1 in 16 bits, the usual one for labels. Give a control its own id if it
    // must be found by id later.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon);
};

// Covers push buttons, check boxes and radio buttons, which are one window class told apart by
// style bits.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 is unchecked, 1 checked and 2 indeterminate, the last only for three-state buttons.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // A mix of bits rather than a single value: 5 means checked (1) and pushed (4), so test it
    // with a mask.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes only the pressed look; no click is reported to the parent.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The low 16 bits belong to the button class and the high ones to windows in general:
    // 0x50010003 gives 3, BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon);
};

// Positions are character offsets from the start of the text, with the end of a selection
// excluded.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // With nothing selected, the text is inserted at the caret. Unless canUndo is set, the user
    // cannot undo the change.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    // Limits what the user can enter, not text set by the program. A limit of 0 means the
    // control's maximum, not an empty field.
    void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
    void LimitText(int limit = 0) { SetLimitText(static_cast<UINT>(limit)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};

// Most calls go through Send, which narrows the answer to int. Item data keeps its full width and
// is read with SendMessage directly.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Index results are CB_ERR (-1) on failure, as the control answers.
    int AddString(LPCSTR text) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    // An index of -1 appends. The item stays where it is put, even in a sorted list, whereas
    // AddString sorts it in.
    int InsertString(int index, LPCSTR text) { return Send(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)); }
    // Returns the number of items left, not the deleted index.
    int DeleteString(UINT index) { return Send(CB_DELETESTRING, index, 0); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    // An index of -1 clears the selection and also answers CB_ERR, so that result is no failure.
    // The parent gets no CBN_SELCHANGE from this call.
    int SetCurSel(int index) { return Send(CB_SETCURSEL, index, 0); }
    int GetLBTextLen(int index) const { return Send(CB_GETLBTEXTLEN, index, 0); }
    // Empty for an index out of range.
    void GetLBText(int index, CString& text) const;
    // The buffer must hold GetLBTextLen(index) + 1 characters, the last one for the terminator.
    int GetLBText(int index, LPSTR buffer) const { return Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer)); }
    // Finds an item that begins with text, ignoring case. The search starts after the item start
    // and wraps round; -1 searches from the top.
    int FindString(int start, LPCSTR text) const { return Send(CB_FINDSTRING, start, reinterpret_cast<LPARAM>(text)); }
    // Follows the same search order, but the whole item must match.
    int FindStringExact(int start, LPCSTR text) const {
        return Send(CB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(text));
    }
    int SelectString(int start, LPCSTR text) { return Send(CB_SELECTSTRING, start, reinterpret_cast<LPARAM>(text)); }
    int SetItemData(int index, DWORD_PTR data) { return Send(CB_SETITEMDATA, index, static_cast<LPARAM>(data)); }
    // Read at pointer width, since narrowing to int would cut a stored pointer in a 64-bit
    // program. An item holding -1 looks the same as CB_ERR.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
    // An index of -1 sets the height of the selection field rather than of the list items.
    int SetItemHeight(int index, UINT height) { return Send(CB_SETITEMHEIGHT, index, height); }
    int GetItemHeight(int index) const { return Send(CB_GETITEMHEIGHT, index, 0); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    int SetDroppedWidth(UINT width) { return Send(CB_SETDROPPEDWIDTH, width, 0); }
    BOOL LimitText(int limit) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, limit)); }
    // Both positions are packed into 16 bits each. An end of -1 selects to the end of the text, so
    // (0, -1) takes it whole.
    BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }

private:
    // Indexes, counts and the negative error codes fit an int; do not use this for answers that
    // carry pointers or handles.
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
};

// Failures come back as the control's own negative codes, LB_ERR (-1) or LB_ERRSPACE (-2).
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index of -1 appends, and the list is not sorted by this call.
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
    // Leaves text empty for an index out of range.
    void GetText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(data)));
    }
    // Keeps the full width, as CComboBox::GetItemData does.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
};

// SB_CTL makes the calls address the window itself as a scroll bar, not the bars on another
// window's edge.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)

public:
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
    void SetScrollRange(int low, int high, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, low, high, redraw); }
    // The caller must set cbSize and fMask first; only the fields named in fMask are filled in.
    BOOL GetScrollInfo(LPSCROLLINFO info) const { return ::GetScrollInfo(m_hWnd, SB_CTL, info); }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
        ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
        // The system call answers the thumb position, where 0 is a valid place, so its result is
        // not passed on as success or failure.
        return TRUE;
    }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The limits travel in 16 bits each; use SetRange32 for wider ranges.
    void SetRange(short low, short high) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
    void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
    // Returns the position before the change, as OffsetPos and StepIt do.
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    // Moves by the SetStep amount and starts again from the low end when it passes the high one.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    // A pop-up tooltip window owned by parent's window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool for the whole of window (rect null) or for a rectangle of it in its client
    // coordinates (then id names it, 0 included).
    BOOL AddTool(CWnd* window, LPCSTR text = LPSTR_TEXTCALLBACKA, LPCRECT rect = nullptr, UINT_PTR id = 0);
    // Pass the window and id given to AddTool; other values match no tool.
    void DelTool(CWnd* window, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id = 0);
    // For tools whose window the tooltip does not watch. AddTool sets TTF_SUBCLASS in both of its
    // forms, so those tools do not need it.
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    // Sets three delays in proportion: 500 ms before the first tip gives 5000 ms of display and
    // 100 ms between neighbouring tools.
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay); }
    // Setting a width also lets long tips wrap and line breaks show; -1 removes the limit.
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

private:
    // wholeWindow: the tool of window's whole area, which its parent holds; otherwise the
    // tool id of window.
    TOOLINFOA ToolInfo(CWnd* window, UINT_PTR id, bool wholeWindow) const;
    TOOLINFOA ExistingTool(CWnd* window, UINT_PTR id) const;
};

// Owns its handle when it came from LoadMenu, CreatePopupMenu or Attach. Copying is deleted
// because two owners would destroy one menu twice.
class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL LoadMenu(UINT id);  // from the resource module
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();
    // Stores the handle without checks and without a mark that it is borrowed, so DetachTemporary
    // must run before the destructor.
    void AttachTemporary(HMENU menu) { m_hMenu = menu; }
    // With the handle cleared, the destructor finds nothing to destroy and the real menu survives.
    void DetachTemporary() { m_hMenu = nullptr; }

    // A non-owning temporary for the pop-up at position; null when there is none.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    // Returns the previous state, or -1 as a UINT when there is no such item. Without
    // MF_BYPOSITION in check, id is a command id.
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    // With MF_POPUP, id is a pop-up's handle, which this menu then destroys with itself; Detach it
    // from its own CMenu.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
    // Also destroys the item's pop-up, if it has one. RemoveMenu leaves the pop-up alive for its
    // holder to reuse or destroy.
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // Gives 0 for a separator and -1 as a UINT for an item that opens a pop-up.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
};
