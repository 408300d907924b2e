#include "GridCellCombo.h"

#include "GridCtrl.h"
#include "GridInPlaceEdit.h"
#include "framework/Dc.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

namespace {

constexpr DWORD kStyleBits = 0x3;  // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST
constexpr int kMaxDroppedWidth = 200;

bool IsPageOrArrow(UINT key) {
    // Home and End are left out although their codes lie in between, so they keep working inside
    // the control.
    return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

}  // namespace

// ---------------------------------------------------------------------------- the cell
BOOL CGridCellCombo::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
    const int arrowWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int arrowHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (m_pGrid && m_pGrid->IsCellEditable(row, col) && !IsEditing() && arrowHeight < rect.Width() &&
        arrowHeight < rect.Height()) {
        CRect button(rect.right - arrowWidth, rect.top, rect.right, rect.top + arrowHeight);
        dc->DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLDOWN);
        rect.right = button.left;
    }
    if (!IsEditing()) return CGridCell::Draw(dc, row, col, rect, erase);
    // The list shows the text while it is open.
    const CString text = m_strText;
    // Emptied just for the call, because the base class draws what GetText returns.
    m_strText.Empty();
    const BOOL result = CGridCell::Draw(dc, row, col, rect, erase);
    m_strText = text;
    return result;
}

CSize CGridCellCombo::GetCellExtent(CDC* dc) {
    CSize size = CGridCell::GetCellExtent(dc);
    size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    size.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

BOOL CGridCellCombo::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT start) {
    if (!m_pGrid) return FALSE;
    m_bEditing = true;
    m_pList = CGridInPlaceList::Open(m_pGrid, rect, m_dwStyle, id, row, col, GetTextClr(), GetBackClr(), m_Strings,
                                     GetText(), start);
    if (!m_pList) {
        m_bEditing = false;
        return FALSE;
    }
    m_pEditWnd = m_pList;
    return TRUE;
}

void CGridCellCombo::EndEdit() {
    if (m_pList) m_pList->EndEdit();
}

CWnd* CGridCellCombo::GetEditWnd() const {
    // CBS_DROPDOWNLIST is 3, both style bits, so the masked value is compared whole; testing
    // single bits would match the other styles too. Such a list has no edit control to return.
    if (!m_pList || (m_dwStyle & kStyleBits) == CBS_DROPDOWNLIST) return nullptr;
    return m_pList->GetEditPart();
}

void CGridCellCombo::OnEndEdit() {
    m_pList = nullptr;
    CGridCell::OnEndEdit();
}

// ---------------------------------------------------------------------------- the list
CGridInPlaceList::CGridInPlaceList(int row, int col, COLORREF text, COLORREF back, LPCSTR initial)
    : m_sInitText(initial), m_nRow(row), m_nCol(col), m_crForeClr(text), m_crBackClr(back) {}

CGridInPlaceList* CGridInPlaceList::Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                                         COLORREF text, COLORREF back, const std::vector<CString>& options,
                                         LPCSTR initial, UINT first) {
    auto* list = new CGridInPlaceList(row, col, text, back, initial);
    const int height = rect.Height();
    CRect dropped = rect;
    // A combo box is created with the height of its open list included. For a cell 20 high, a
    // scroll bar of 17 and 4 lines, 97 is added.
    dropped.bottom += ::GetSystemMetrics(SM_CYHSCROLL) + list->m_nNumLines * height;
    const DWORD listStyle = style | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL;
    // m_bOpened is still false, so PostNcDestroy does not delete the object when creation fails,
    // and this delete is the only one.
    if (!list->Create(listStyle, dropped, parent, id) || !list->GetSafeHwnd()) {
        delete list;
        return nullptr;
    }
    list->m_bOpened = true;
    for (const CString& option : options) list->AddString(option);
    list->SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT), TRUE);
    list->SetItemHeight(-1, static_cast<UINT>(height));
    list->SetDroppedWidth(static_cast<UINT>(list->DroppedWidth()));
    list->SendMessage(CB_SETHORIZONTALEXTENT, 0);
    // A text that begins no option goes into the edit part as it stands.
    if (list->SelectString(-1, initial) == CB_ERR) list->SetWindowText(initial);
    list->ShowDropDown(TRUE);
    list->Start(style, first);
    return list;
}

void CGridInPlaceList::Start(DWORD style, UINT first) {
    if ((style & kStyleBits) == CBS_DROPDOWNLIST) {
        SetFocus();
        return;
    }
    m_edit.SubclassDlgItem(kEditPartId, this);
    SetFocus();
    const GridEditOpening opening = GridEditOpeningFor(first);
    SendMessage(CB_SETEDITSEL, 0, opening.caretAtEnd ? MAKELPARAM(GetWindowTextLength(), -1) : MAKELPARAM(0, -1));
    m_edit.SendMessage(EM_SCROLLCARET);
    if (opening.typed) m_edit.SendMessage(WM_CHAR, opening.typed);
}

int CGridInPlaceList::DroppedWidth() {
    CClientDC dc(this);
    CSelectObjectGuard select(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    const int width = widest + ::GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent("0").cx;
    // A widest text of 120, a scroll bar of 17 and a "0" of 7 give 144; a sum of 214 is cut to
    // 200.
    return std::min(width, kMaxDroppedWidth);
}

BOOL CGridInPlaceList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
        SetDroppedWidth(static_cast<UINT>(DroppedWidth()));
        return FALSE;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CGridInPlaceList::LeaveWith(UINT key) {
    // Stored first, because SetFocus delivers the loss of focus before it returns and EndEdit
    // reads the key.
    m_nLastChar = key;
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CGridInPlaceList::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (IsPageOrArrow(key) && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
        LeaveWith(key);
        return;
    }
    CComboBox::OnKeyDown(key, repeat, flags);
}

void CGridInPlaceList::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    // Restored before leaving, so that EndEdit reports the text the edit began with.
    if (key == VK_ESCAPE) SetWindowText(m_sInitText);
    if (key == VK_ESCAPE || key == VK_TAB || key == VK_RETURN) {
        LeaveWith(key);
        return;
    }
    CComboBox::OnKeyUp(key, repeat, flags);
}

void CGridInPlaceList::OnKillFocus(CWnd* newWindow) {
    CComboBox::OnKillFocus(newWindow);
    if (newWindow && newWindow->GetSafeHwnd() == m_hWnd) return;
    // With an edit part, losing the focus to it is normal, and the edit part's own OnKillFocus
    // ends the editing.
    if ((GetStyle() & kStyleBits) == CBS_DROPDOWNLIST) EndEdit();
}

UINT CGridInPlaceList::OnGetDlgCode() {
    return DLGC_WANTALLKEYS;
}

void CGridInPlaceList::EndEdit() {
    if (m_bEnded || !GetSafeHwnd()) return;
    // Set before reporting, so a loss of focus caused by the report cannot report twice.
    m_bEnded = true;
    ReportEndOfEdit(this, m_nRow, m_nCol, GetWindowText(), m_nLastChar);
    // Posted rather than destroyed at once, since a handler of this window may still be running.
    if (GetSafeHwnd()) PostMessage(WM_CLOSE);
}

void CGridInPlaceList::PostNcDestroy() {
    if (m_bOpened) delete this;
}

// ---------------------------------------------------------------------------- the edit part
CGridInPlaceList* CGridInPlaceListEdit::OwnerList() const {
    // Null when the parent has no bound object, which both callers check.
    return static_cast<CGridInPlaceList*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CGridInPlaceListEdit::Forward(UINT message, UINT key, UINT repeat, UINT flags) {
    // Rebuilds the key message's lParam: repeat count in the low word, flags in the high one.
    if (CGridInPlaceList* list = OwnerList()) list->SendMessage(message, key, MAKELPARAM(repeat, flags));
}

BOOL CGridInPlaceListEdit::PreTranslateMessage(MSG* msg) {
    // Dispatched here and reported as handled, so Tab, Return and Escape reach the edit part
    // before dialog navigation can take them.
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
        return TRUE;
    }
    // An Alt combination would otherwise leave the list for a menu or a dialog control.
    if (msg->message == WM_SYSCHAR) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void CGridInPlaceListEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Without Ctrl these keys move the caret or the selection; with it they leave the cell through
    // the list's OnKeyDown.
    if (IsPageOrArrow(key) && ::GetKeyState(VK_CONTROL) < 0 && GetDlgCtrlID() == static_cast<int>(CGridInPlaceList::kEditPartId)) {
        Forward(WM_KEYDOWN, key, repeat, flags);
        return;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void CGridInPlaceListEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        Forward(WM_KEYUP, key, repeat, flags);
        return;
    }
    CEdit::OnKeyUp(key, repeat, flags);
}

void CGridInPlaceListEdit::OnKillFocus(CWnd* newWindow) {
    CEdit::OnKillFocus(newWindow);
    if (CGridInPlaceList* list = OwnerList()) list->EndEdit();
}
