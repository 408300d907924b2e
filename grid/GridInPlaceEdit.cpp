#include "GridInPlaceEdit.h"

#include "GridCtrl.h"
#include "framework/Dc.h"

#include <algorithm>

namespace {

// One end of editing at a time for the whole program: the report may move the focus,
// which would end editing again.
bool g_ending = false;

}  // namespace

GridEditOpening GridEditOpeningFor(UINT start) {
    // A click keeps the text to work in; a key that moved here offers the text to replace.
    if (IsGridEditKey(start)) return {start == GridEditKey(VK_LBUTTON), 0};
    switch (start) {
    case VK_RETURN:
        return {true, 0};
    case VK_BACK:
        return {true, VK_BACK};
    case VK_TAB:  // a single line has no room for it
        return {false, 0};
    default:
        return {false, start};
    }
}

// The request lives on this stack frame, which is enough because SendMessage returns only after
// the owner has handled it.
void ReportEndOfEdit(CWnd* editor, int row, int col, const CString& text, UINT lastKey) {
    GridDisplayRequest request;
    request.hdr.hwndFrom = editor->GetSafeHwnd();
    request.hdr.idFrom = static_cast<UINT_PTR>(editor->GetDlgCtrlID());
    request.hdr.code = LVN_ENDLABELEDIT;
    request.item.mask = GVIF_TEXT | GVIF_PARAM;
    request.item.row = row;
    request.item.col = col;
    request.item.strText = text;
    request.item.lParam = static_cast<LPARAM>(lastKey);
    if (CWnd* owner = editor->GetOwner())
        owner->SendMessage(WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
}

CGridInPlaceEdit::CGridInPlaceEdit(int row, int col, LPCSTR text, UINT first, const CRect& rect)
    : m_nRow(row),
      m_nColumn(col),
      m_sInitText(text),
      m_bExitOnArrows(first != GridEditKey(VK_LBUTTON)),
      m_Rect(rect) {}

CGridInPlaceEdit* CGridInPlaceEdit::Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                                         LPCSTR text, UINT first) {
    auto* edit = new CGridInPlaceEdit(row, col, text, first, rect);
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style;
    // m_bOpened is still false here, so a window destroyed during a failed creation does not
    // delete the object in PostNcDestroy, and this delete is the only one.
    if (!edit->Create(editStyle, rect, parent, id) || !edit->GetSafeHwnd()) {
        delete edit;
        return nullptr;
    }
    edit->m_bOpened = true;
    edit->SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT));
    edit->SetWindowText(edit->m_sInitText);
    edit->SetFocus();
    edit->Start(first);
    return edit;
}

void CGridInPlaceEdit::Start(UINT first) {
    const GridEditOpening opening = GridEditOpeningFor(first);
    if (opening.caretAtEnd) {
        SetSel(m_sInitText.GetLength(), -1);
        SendMessage(EM_SCROLLCARET);
    } else {
        SetSel(0, -1);
    }
    if (opening.typed) PostMessage(opening.typed > 127 ? WM_IME_CHAR : WM_CHAR, opening.typed);
}

void CGridInPlaceEdit::LeaveWith(UINT key) {
    // The key must be stored before the focus moves, because SetFocus runs OnKillFocus and EndEdit
    // before it returns and the report reads m_nLastChar.
    m_nLastChar = key;
    if (CWnd* grid = GetParent()) grid->SetFocus();
}

BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg) {
    // An Alt combination would otherwise leave the editor for a menu or a dialog control.
    if (msg->message == WM_SYSCHAR) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void CGridInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Home and End are left out, so they move the caret inside the editor even when the arrows
    // leave it. Holding Ctrl makes the listed keys leave in either mode.
    const bool navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP ||
                            key == VK_RIGHT || key == VK_DOWN;
    if (navigation && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
        LeaveWith(key);
        return;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void CGridInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_TAB || ch == VK_RETURN) {
        LeaveWith(ch);
        return;
    }
    if (ch == VK_ESCAPE) {
        // EndEdit reports whatever the window holds, so the initial text goes back first. The
        // owner still gets a report, with VK_ESCAPE as the key.
        SetWindowText(m_sInitText);
        LeaveWith(ch);
        return;
    }
    CEdit::OnChar(ch, repeat, flags);

    // Widen to the text, never beyond the grid's client area.
    const CString text = GetWindowText() + "  ";
    int width = 0;
    {
        CClientDC dc(this);
        CSelectObjectGuard select(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        width = dc.GetTextExtent(text).cx;
    }
    CRect now;
    GetWindowRect(&now);
    GetParent()->ScreenToClient(&now);
    if (width <= now.Width()) return;
    CRect client;
    GetParent()->GetClientRect(&client);
    // The box only grows, and only to the right. With its left edge at 30, a text 90 wide and a
    // client area ending at 100, the right edge becomes min(120, 100) = 100.
    now.right = std::min(now.left + width, client.right);
    MoveWindow(&now);
}

void CGridInPlaceEdit::OnKillFocus(CWnd* newWindow) {
    CEdit::OnKillFocus(newWindow);
    EndEdit();
}

UINT CGridInPlaceEdit::OnGetDlgCode() {
    // Inside a dialog this keeps Tab, Return and Escape coming to OnChar instead of being used for
    // dialog navigation.
    return DLGC_WANTALLKEYS;
}

void CGridInPlaceEdit::EndEdit() {
    if (g_ending || m_bEnded || !GetSafeHwnd()) return;
    g_ending = true;
    // Set before the report, so a focus change made by the owner's handler finds editing already
    // ended.
    m_bEnded = true;
    const CString text = GetWindowText();

    ReportEndOfEdit(this, m_nRow, m_nColumn, text, m_nLastChar);

    // Closed from the queue: the window may be inside one of its own handlers now.
    if (GetSafeHwnd()) PostMessage(WM_CLOSE);
    g_ending = false;
}

void CGridInPlaceEdit::PostNcDestroy() {
    if (m_bOpened) delete this;
}

// ---------------------------------------------------------------------------- the text cell
BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT start) {
    if (m_bEditing) {
        if (m_pEditWnd && !IsGridEditKey(start)) m_pEditWnd->SendMessage(WM_CHAR, start);
        return TRUE;
    }
    if (!m_pGrid) return FALSE;
    const DWORD format = GetFormat();
    DWORD alignment = ES_LEFT;
    if (format & DT_RIGHT)
        alignment = ES_RIGHT;
    else if (format & DT_CENTER)
        alignment = ES_CENTER;
    m_bEditing = true;
    m_pEditWnd = CGridInPlaceEdit::Open(m_pGrid, rect, alignment, id, row, col, GetText(), start);
    if (!m_pEditWnd) m_bEditing = false;
    return m_bEditing;
}

void CGridCell::EndEdit() {
    if (auto* editor = static_cast<CGridInPlaceEdit*>(m_pEditWnd)) editor->EndEdit();
}
