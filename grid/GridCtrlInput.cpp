// The grid's mouse and keyboard handling and the notifications it sends its owner.
#include "GridCtrl.h"

#include <algorithm>

#include <commctrl.h>

namespace {

// Relative to a cell, outside any hot area a skin can give it.
const CPoint kOutsideTheCell(-30000, -30000);

// GetKeyState sets the top bit of its signed result while the key is down, so a negative value
// means held. The toggle bit does not affect the test.
bool KeyHeld(int key) {
    return ::GetKeyState(key) < 0;
}

void SetStandardCursor(LPCSTR id) {
    ::SetCursor(::LoadCursorA(nullptr, id));
}

}  // namespace

// Sends a WM_NOTIFY for one cell and returns the owner's answer. SendMessage waits for that
// answer, so the structure can live on the stack. Without a window or an owner the result is 0,
// which the editing code reads as consent, because only a negative answer refuses.
LRESULT CGridCtrl::SendNotifyToOwner(int row, int col, int code) const {
    if (!IsWindow()) return 0;
    GridCellNotify notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.iRow = row;
    notify.iColumn = col;
    CWnd* owner = GetOwner();
    if (!owner || !owner->IsWindow()) return 0;
    return owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CGridCtrl::SendCacheHint(const CGridCellRange& range) const {
    if (!IsWindow()) return 0;
    GridCacheHint hint;
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hint.hdr.code = static_cast<UINT>(LVN_ODCACHEHINT);
    hint.range = range;
    CWnd* owner = GetOwner();
    if (!owner || !owner->IsWindow()) return 0;
    return owner->SendMessage(WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

// Turns a client point into one measured from the cell's top left corner: with the cell at
// (120,40), the point (125,43) becomes (5,3). A cell without an origin gives (0,0).
CPoint CGridCtrl::GetCellRelativePoint(int row, int col, CPoint point) {
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin)) return CPoint(0, 0);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

// True near either edge of a column, but only inside the fixed rows. With a capture range of 3 and
// a column from 100 to 150, x values 100 to 102 and 148 to 149 count. The left edge stands for the
// divider of the column before, so column 0 has none there.
BOOL CGridCtrl::IsOverColumnDivider(CPoint point) {
    if (point.y >= GetFixedRowHeight()) return FALSE;
    const CGridCellId cell = GetCellFromPoint(point, TRUE);
    CPoint start;
    if (!GetCellOrigin(cell, &start)) return FALSE;
    const int end = start.x + GetColumnWidth(cell.col);
    return (point.x - start.x < m_nResizeCaptureRange && cell.col != 0) || end - point.x < m_nResizeCaptureRange;
}

// The same test turned by 90 degrees: inside the fixed columns, near the top or bottom edge of a
// row, with no upper divider for row 0.
BOOL CGridCtrl::IsOverRowDivider(CPoint point) {
    if (point.x >= GetFixedColumnWidth()) return FALSE;
    const CGridCellId cell = GetCellFromPoint(point, TRUE);
    CPoint start;
    if (!GetCellOrigin(cell, &start)) return FALSE;
    const int end = start.y + GetRowHeight(cell.row);
    return (point.y - start.y < m_nResizeCaptureRange && cell.row != 0) || end - point.y < m_nResizeCaptureRange;
}

// GetTextRect narrows the cell's rectangle in place to its text part. A missing cell or rectangle
// counts as outside, so such a press starts no edit.
bool CGridCtrl::IsInTextArea(const CGridCellId& cell, CPoint point) {
    CGridCellBase* object = GetCell(cell.row, cell.col);
    CRect rect;
    if (!object || !GetCellRect(cell, &rect) || !object->GetTextRect(&rect)) return false;
    return rect.PtInRect(point);
}

// ---------------------------------------------------------------------------- mouse moves
CPoint CGridCtrl::GetHoverPoint(const CGridCellId& cell, CPoint point) {
    CPoint origin;
    if (!GetCellOrigin(cell, &origin)) return kOutsideTheCell;
    return CPoint(point.x - origin.x, point.y - origin.y);
}

void CGridCtrl::DispatchHover(CPoint point) {
    if (m_bVirtualMode) return;
    if (m_idHoverCell.row >= 0 && m_idHoverCell.col >= 0) {
        CGridCellBase* last = GetCell(m_idHoverCell.row, m_idHoverCell.col);
        if (last)
            last->OnMouseHover(GetHoverPoint(m_idHoverCell, point));
        else
            m_idHoverCell = CGridCellId();
    }
    const CGridCellId under = GetCellFromPoint(point, TRUE);
    CGridCellBase* cell = GetCell(under.row, under.col);
    if (!cell) return;
    cell->OnMouseHover(GetCellRelativePoint(under, point));
    m_idHoverCell = under;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) TrackMouseLeave();
}

void CGridCtrl::TrackMouseLeave() {
    // Asked at every move: a request made while the pointer is elsewhere may be dropped
    // without a word.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::_TrackMouseEvent(&track);
}

void CGridCtrl::OnMouseLeave() {
    if (CGridCellBase* last = GetCell(m_idHoverCell.row, m_idHoverCell.col)) last->OnMouseHover(kOutsideTheCell);
    m_idHoverCell = CGridCellId();
    CWnd::OnMouseLeave();
}

void CGridCtrl::ShowTitleTip(CPoint point) {
    const CGridCellId id = GetCellFromPoint(point, TRUE);
    CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
    if (!cell || m_bRMouseButtonDown || !*cell->GetTipText() || cell->IsEditing()) return;
    // Both rectangles start as the whole cell. GetTipTextRect then changes the first to the text
    // area, while the second stays the full cell; the tip gets both.
    CRect text, full;
    if (!GetCellRect(id, &text) || !cell->GetTipTextRect(&text) || !GetCellRect(id, &full)) return;
    // The tip window is created on first need and reused afterwards.
    if (!m_TitleTip.GetSafeHwnd() && !m_TitleTip.Create(this)) return;
    m_TitleTip.Show(text, cell->GetTipText(), 0, &full, cell->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
}

// Draws a line two pixels thick across the client area by inverting it. Inverting the same place
// twice restores the picture, so the same call both draws and erases. Each band therefore needs
// exactly one matching call at the same position.
void CGridCtrl::InvertSizingBand(int at, bool columns) {
    CRect client;
    GetClientRect(&client);
    const CRect band = columns ? CRect(at, client.top, at + 2, client.bottom) : CRect(client.left, at, client.right, at + 2);
    CClientDC dc(this);
    dc.InvertRect(&band);
}

void CGridCtrl::OnMouseMove(UINT, CPoint point) {
    DispatchHover(point);
    CRect client;
    GetClientRect(&client);
    // Moves outside the client area are ignored except in a drag. Leaving here also skips the
    // update of m_LastMousePoint, so it keeps matching the sizing band still on screen.
    if (m_MouseMode != MOUSE_DRAGGING && !client.PtInRect(point)) return;

    if (m_bLMouseButtonDown && m_MouseMode != MOUSE_NOTHING) {
        if (IsValid(m_LeftClickDownCell)) {
            switch (m_MouseMode) {
            case MOUSE_SELECT_COL:
            case MOUSE_SELECT_ROW:
            case MOUSE_SELECT_CELLS:
                // Only the auto-scroll timer grows a selection.
                if (!IsValid(GetCellFromPoint(point, TRUE))) return;
                break;
            case MOUSE_SIZING_ROW:
                // The first call erases the band at the last position, the second draws it at the
                // new one.
                InvertSizingBand(m_LastMousePoint.y, false);
                InvertSizingBand(point.y, false);
                break;
            case MOUSE_SIZING_COL:
                InvertSizingBand(m_LastMousePoint.x, true);
                InvertSizingBand(point.x, true);
                break;
            case MOUSE_PREPARE_EDIT:
            case MOUSE_PREPARE_DRAG:
                // Moving with the button held turns a press that was waiting to open the editor
                // into a drag. The release then no longer finds MOUSE_PREPARE_EDIT and opens no
                // editor.
                m_MouseMode = MOUSE_PREPARE_DRAG;
                OnBeginDrag();
                break;
            default:
                break;
            }
        }
    } else {
        // The divider found while hovering is kept in m_MouseMode. OnSetCursor uses it to hold the
        // sizing cursor, and OnLButtonDown to start sizing. Columns are tested before rows.
        if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                SetStandardCursor(IDC_SIZEWE);
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                SetStandardCursor(IDC_SIZENS);
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            SetStandardCursor(IDC_ARROW);
            m_MouseMode = MOUSE_NOTHING;
        }
        if (m_MouseMode == MOUSE_NOTHING && m_bTitleTips) ShowTitleTip(point);
    }
    // The next move or release erases the sizing band at this point, so it has to be stored after
    // the band was drawn.
    m_LastMousePoint = point;
}

// ---------------------------------------------------------------------------- buttons
void CGridCtrl::StartSizing(CPoint point, bool columns) {
    m_MouseMode = columns ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    // The index refers straight into m_LeftClickDownCell, so the corrections below also decide
    // which column or row EndSizing will resize.
    int& index = columns ? m_LeftClickDownCell.col : m_LeftClickDownCell.row;
    const int count = columns ? m_nCols : m_nRows;
    const auto size = [&](int i) { return columns ? GetColumnWidth(i) : GetRowHeight(i); };
    CRect reach;
    GetVisibleNonFixedCellRange(&reach);
    const int at = columns ? point.x : point.y;
    const int end = columns ? reach.right : reach.bottom;
    // A last column or row narrower than the capture range is hard to hit. A press near the end of
    // the visible cells is taken to mean it, which lets a hidden last one be pulled open.
    if (size(count - 1) < m_nResizeCaptureRange && std::abs(at - end) < m_nResizeCaptureRange) index = count - 1;

    CPoint start;
    if (!GetCellOrigin(columns ? 0 : index, columns ? index : 0, &start)) return;
    InvertSizingBand(at, columns);
    const int startAt = columns ? start.x : start.y;
    // A press just past the start of a cell is on the divider of the cell before. With a range of
    // 3 and column 4 starting at 300, a press at 301 resizes column 3. The second condition keeps
    // the narrow last one chosen above from being stepped back from.
    if (at - startAt < m_nResizeCaptureRange && (index < count - 1 || size(count - 1) >= m_nResizeCaptureRange)) {
        --index;
        // The origin is read again because the index may now name another cell, and the cursor
        // limits are measured from that cell's start.
        if (!GetCellOrigin(columns ? 0 : index, columns ? index : 0, &start)) return;
    }
    // The size can grow to what the grid shows beyond its fixed cells.
    CRect client;
    GetClientRect(&client);
    CRect confine = client;
    if (columns) {
        confine.left = start.x + 1;
        confine.right = confine.left + client.Width() - GetFixedColumnWidth();
    } else {
        confine.top = start.y + 1;
        confine.bottom = confine.top + client.Height() - GetFixedRowHeight();
    }
    // ClipCursor works in screen coordinates. The confinement lasts until OnLButtonUp lifts it.
    ClientToScreen(&confine);
    ::ClipCursor(&confine);
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    // EndSizing compares the release with this point to tell a plain click on a divider from a
    // real resize.
    m_LeftClickDownPoint = point;
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownCell = GetCellFromPoint(point, TRUE);
    if (!IsValid(m_LeftClickDownCell)) return;

    // A plain press starts a new selection here. With Shift the earlier start cell stays, so the
    // selection stretches from it; if there is none, the focus cell takes its place.
    if (!(flags & MK_SHIFT))
        m_SelectionStartCell = m_LeftClickDownCell;
    else if (!IsValid(m_SelectionStartCell))
        m_SelectionStartCell = m_idCurrentCell;
    EndEditing();

    if (CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
        cell->OnClickDown(GetCellRelativePoint(m_LeftClickDownCell, point));

    const bool control = (flags & MK_CONTROL) != 0;
    // A press on the text of the cell that already has the focus prepares an edit, which opens on
    // release. This comes before the selection test because the focus cell can be selected as
    // well, and would otherwise prepare a drag.
    if (m_LeftClickDownCell == m_idCurrentCell && !control && IsInTextArea(m_LeftClickDownCell, point) &&
        IsCellEditable(m_LeftClickDownCell)) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (IsCellSelected(m_LeftClickDownCell)) {
        if (control) {
            SetFocusCell(m_LeftClickDownCell);
            if (m_bListMode)
                SelectRows(m_LeftClickDownCell, TRUE, FALSE);
            else
                SelectCells(m_LeftClickDownCell, TRUE, FALSE);
            // A Ctrl press on a selected cell is complete here: no capture, no timer and no drag
            // follow.
            return;
        }
        // The selection stays for now, since it may be about to be dragged. If the button comes up
        // without a move, OnLButtonUp clears it.
        if (m_bAllowDragAndDrop) m_MouseMode = MOUSE_PREPARE_DRAG;
    } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // Fixed cells cannot hold the focus, so a press on one takes the focus away. A press on a
        // divider leaves it where it was.
        if (m_LeftClickDownCell.row >= m_nFixedRows && m_LeftClickDownCell.col >= m_nFixedCols)
            SetFocusCell(m_LeftClickDownCell);
        else
            SetFocusCell(-1, -1);
    }

    // With the capture the grid goes on receiving moves and the release outside its window.
    // OnLButtonUp stops the scroll timer only when the grid holds it.
    SetCapture();
    // A press may arrive without a move before it, so the dividers are checked once more here.
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
            SetStandardCursor(IDC_SIZEWE);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
            SetStandardCursor(IDC_SIZENS);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        StartSizing(point, m_MouseMode == MOUSE_OVER_COL_DIVIDE);
    } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
        SendNotifyToOwner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
        m_PrevSelectedCellMap.clear();
        // Ctrl keeps a copy of the selection as it stood at the press; without Ctrl the copy stays
        // empty.
        if (control) m_PrevSelectedCellMap = m_SelectedCellMap;
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            // A header click starts no selection and no sorting.
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            // The mode is set before OnSelecting runs, the same order that OnKeyDown follows. From
            // here the timer extends the selection while the cursor is outside the scrolling
            // cells.
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_LeftClickDownCell);
            m_nTimerID = SetTimer(kAutoScrollTimer, m_nTimerInterval);
        }
    }
    m_LastMousePoint = point;
}

// Erases the band and applies the new size to the cell that StartSizing settled on. The result is
// false only when that cell has no origin; a release that changes nothing still counts as
// finished.
bool CGridCtrl::EndSizing(CPoint point, bool columns) {
    InvertSizingBand(columns ? m_LastMousePoint.x : m_LastMousePoint.y, columns);
    // A release at the point of the press, or at exactly (0,0), leaves the size as it was.
    if (point == m_LeftClickDownPoint || (point.x == 0 && point.y == 0)) return true;
    CPoint start;
    if (!GetCellOrigin(m_LeftClickDownCell, &start)) return false;
    if (columns) {
        // The width is the distance from the column's start to the release: start 200 and release
        // 260 give 60. A release at 190 gives -10, which is raised to 1, or to 0 where columns may
        // be hidden.
        SetColumnWidth(m_LeftClickDownCell.col, std::max(point.x - start.x, m_bAllowColHide ? 0L : 1L));
    } else {
        SetRowHeight(m_LeftClickDownCell.row, std::max(point.y - start.y, m_bAllowRowHide ? 0L : 1L));
    }
    ResetScrollBars();
    Invalidate();
    return true;
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    m_bLMouseButtonDown = FALSE;
    const CGridCellId released = GetCellFromPoint(point, TRUE);
    ::ClipCursor(nullptr);
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }

    switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, GetCellRelativePoint(m_idCurrentCell, point),
                   GridEditKey(VK_LBUTTON));
        break;
    case MOUSE_PREPARE_DRAG: {
        // There may be no focus cell: a press on a selected cell does not set one.
        if (CGridCellBase* focus = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            focus->OnClick(GetCellRelativePoint(m_idCurrentCell, point));
        SendNotifyToOwner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
        SendNotifyToOwner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
        ClearSelection();
        SendNotifyToOwner(m_idCurrentCell.row, m_idCurrentCell.col, LVN_ITEMCHANGED);
        break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW:
        // Without the cell's origin the release changes nothing more.
        if (!EndSizing(point, m_MouseMode == MOUSE_SIZING_COL)) return;
        break;
    default:
        if (released == m_LeftClickDownCell) {
            SendNotifyToOwner(released.row, released.col, LVN_ITEMCHANGED);
            if (CGridCellBase* cell = GetCell(released.row, released.col))
                cell->OnClick(GetCellRelativePoint(released, point));
            SendNotifyToOwner(released.row, released.col, NM_CLICK);
        }
        break;
    }

    m_MouseMode = MOUSE_NOTHING;
    SetStandardCursor(IDC_ARROW);
    if (IsValid(m_LeftClickDownCell)) {
        if (CWnd* owner = GetOwner())
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    CGridCellId cell = GetCellFromPoint(point, TRUE);
    if (!IsValid(cell)) return;

    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        const bool columns = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
        int& index = columns ? cell.col : cell.row;
        CPoint start;
        if (!GetCellOrigin(columns ? 0 : cell.row, columns ? cell.col : 0, &start)) return;
        if ((columns ? point.x - start.x : point.y - start.y) < m_nResizeCaptureRange) --index;
        while (index >= 0 && (columns ? GetColumnWidth(index) : GetRowHeight(index)) == 0) --index;
        if (index < 0) return;
        if (columns)
            AutoSizeColumn(index, static_cast<UINT>(GetAutoSizeStyle()));
        else
            AutoSizeRow(index);
        Invalidate();
    } else if (m_MouseMode == MOUSE_NOTHING) {
        const CPoint relative = GetCellRelativePoint(cell, point);
        if (IsInTextArea(cell, point) && cell.row >= m_nFixedRows && cell.col >= m_nFixedCols &&
            (IsValid(m_LeftClickDownCell) || m_bListMode))
            OnEditCell(cell.row, cell.col, relative, GridEditKey(VK_LBUTTON));
        if (CGridCellBase* object = GetCell(cell.row, cell.col)) object->OnDblClick(relative);
        SendNotifyToOwner(cell.row, cell.col, NM_DBLCLK);
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
    CWnd::OnRButtonUp(flags, point);
    m_bLMouseButtonDown = FALSE;
    m_bRMouseButtonDown = FALSE;
    const CGridCellId cell = GetCellFromPoint(point, TRUE);
    EndEditing();
    if (!IsValid(cell)) {
        // A right click beside the cells is still reported, with -1 for both row and column.
        SendNotifyToOwner(-1, -1, NM_RCLICK);
        return;
    }
    // Clearing the focus first makes the next call a real change even if the cell already had it.
    SetFocusCell(-1, -1);
    // The focus is moved to the nearest cell outside the fixed area: with one fixed row, a right
    // click on (0,3) puts it on (1,3). The cell's handler and the owner still get (0,3).
    SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) object->OnRClick(GetCellRelativePoint(cell, point));
    SendNotifyToOwner(cell.row, cell.col, NM_RCLICK);
}

BOOL CGridCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (hitTest != HTCLIENT) return CWnd::OnSetCursor(window, hitTest, message);
    switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE:
        SetStandardCursor(IDC_SIZENS);
        break;
    case MOUSE_OVER_COL_DIVIDE:
        SetStandardCursor(IDC_SIZEWE);
        break;
    // During a drag OLE chooses the cursor, so it is left alone.
    case MOUSE_DRAGGING:
        break;
    default: {
        const DWORD position = ::GetMessagePos();
        // GetMessagePos packs two signed 16-bit screen coordinates. The casts keep the sign, so
        // 0xFFF6 becomes -10, as happens on a monitor left of the main one.
        CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
        ScreenToClient(&point);
        const CGridCellId id = GetCellFromPoint(point, TRUE);
        CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
        if (cell)
            cell->OnSetCursor();
        else
            SetStandardCursor(IDC_ARROW);
        break;
    }
    }
    // TRUE stops further cursor handling, which could replace the cursor just set.
    return TRUE;
}

void CGridCtrl::OnTimer(UINT_PTR id) {
    CPoint cursor;
    if (id != kAutoScrollTimer || !::GetCursorPos(&cursor)) return;
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    // Brings the coordinate along an edge back into the client area, so the selection still
    // follows the cursor: x 900 in a client 600 wide becomes 600.
    const auto clamp = [](LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); };
    const auto extendTo = [this](int x, int y) { OnSelecting(GetCellFromPoint(CPoint(x, y), TRUE)); };

    if (cursor.y > client.bottom) {
        // The arrow key moves the focus and scrolls. As a selection mode is active, OnKeyDown
        // leaves the selecting to the extendTo call that follows.
        SendMessage(WM_KEYDOWN, VK_DOWN);
        extendTo(clamp(cursor.x, client.left, client.right), client.bottom);
    } else if (cursor.y < fixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP);
        extendTo(clamp(cursor.x, client.left, client.right), fixedHeight + 1);
    }
    // Tested apart from the vertical direction, so a cursor beyond a corner scrolls both ways on
    // one tick.
    if (cursor.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT);
        extendTo(client.right, clamp(cursor.y, client.top, client.bottom));
    } else if (cursor.x < fixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT);
        extendTo(fixedWidth + 1, clamp(cursor.y, client.top, client.bottom));
    }
}

void CGridCtrl::OnCaptureChanged(CWnd* window) {
    // The capture passing to the grid itself is no loss. In other cases the timer must stop, or
    // the grid would scroll on with no release coming to end it.
    if (window && window->GetSafeHwnd() == m_hWnd) return;
    if (m_nTimerID) KillTimer(m_nTimerID);
    m_nTimerID = 0;
    if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
}

// ---------------------------------------------------------------------------- keys
UINT CGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Inside a dialog, Tab reaches the grid only when asked for here. Ctrl+Tab is left to the
    // dialog.
    if (m_bHandleTabKey && !KeyHeld(VK_CONTROL)) code |= DLGC_WANTTAB;
    return code;
}

void CGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!IsValid(m_idCurrentCell)) {
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    const bool control = KeyHeld(VK_CONTROL);
    const bool shift = KeyHeld(VK_SHIFT);
    if (control) {
        switch (key) {
        case 'A':
            OnEditSelectAll();
            break;
        case 'X':
            OnEditCut();
            break;
        case 'C':
        case VK_INSERT:
            OnEditCopy();
            break;
        case 'V':
            OnEditPaste();
            break;
        default:
            break;
        }
    }
    if (shift && key == VK_INSERT) {
        OnEditPaste();
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }

    CGridCellId next = m_idCurrentCell;
    bool changedLine = false;
    bool scrolledHorizontally = false;
    bool scrolledVertically = false;
    const auto rowShown = [this](int row) { return GetRowHeight(row) > 0; };
    const auto colShown = [this](int col) { return GetColumnWidth(col) > 0; };
    const bool tabForward = key == VK_TAB && !shift;
    const bool tabBack = key == VK_TAB && shift;

    if (key == VK_DELETE) {
        ClearSelectedText();
    } else if (key == VK_DOWN) {
        int row = next.row + 1;
        while (row < m_nRows && !rowShown(row)) ++row;
        if (row < m_nRows) next.row = row;
        scrolledVertically = true;
    } else if (key == VK_UP) {
        int row = next.row - 1;
        while (row >= m_nFixedRows && !rowShown(row)) --row;
        if (row >= m_nFixedRows) next.row = row;
        scrolledVertically = true;
    } else if (key == VK_RIGHT || tabForward) {
        int col = next.col + 1;
        while (col < m_nCols && !colShown(col)) ++col;
        if (col < m_nCols) {
            next.col = col;
            if (tabForward) CWnd::OnKeyDown(key, repeat, flags);
        } else if (tabForward) {
            int row = next.row + 1;
            while (row < m_nRows && !rowShown(row)) ++row;
            if (row < m_nRows) {
                next.row = row;
                next.col = m_nFixedCols;
                changedLine = true;
            } else {
                CWnd::OnKeyDown(key, repeat, flags);
            }
        }
        scrolledHorizontally = true;
    } else if (key == VK_LEFT || tabBack) {
        int col = next.col - 1;
        while (col >= m_nFixedCols && !colShown(col)) --col;
        if (col >= m_nFixedCols) {
            next.col = col;
            if (tabBack) CWnd::OnKeyDown(key, repeat, flags);
        } else if (tabBack) {
            int row = next.row - 1;
            while (row >= m_nFixedRows && !rowShown(row)) --row;
            if (next.col == m_nFixedCols && row >= m_nFixedRows) {
                next.row = row;
                next.col = m_nCols - 1;
                while (next.col > m_nFixedCols && !colShown(next.col)) --next.col;
                changedLine = true;
            } else {
                CWnd::OnKeyDown(key, repeat, flags);
            }
        }
        scrolledHorizontally = true;
    } else if (key == VK_NEXT || key == VK_PRIOR) {
        const CGridCellId before = GetTopLeftNonFixedCell(TRUE);
        SendMessage(WM_VSCROLL, key == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP);
        const CGridCellId after = GetTopLeftNonFixedCell(TRUE);
        const int moved = after.row - before.row;
        if (key == VK_NEXT)
            next.row = moved ? std::min(next.row + moved, m_nRows - 1) : m_nRows - 1;
        else
            next.row = moved ? std::max(next.row + moved, m_nFixedRows) : m_nFixedRows;
        scrolledVertically = true;
    } else if (key == VK_HOME) {
        if (control) {
            SendMessage(WM_VSCROLL, SB_TOP);
            next.row = m_nFixedRows;
            scrolledVertically = true;
        }
        SendMessage(WM_HSCROLL, SB_LEFT);
        next.col = m_nFixedCols;
        while (next.col < m_nCols - 1 && !colShown(next.col)) ++next.col;
        while (next.row < m_nRows - 1 && !rowShown(next.row)) ++next.row;
        scrolledHorizontally = true;
    } else if (key == VK_END) {
        if (control) {
            SendMessage(WM_VSCROLL, SB_BOTTOM);
            next.row = m_nRows - 1;
            scrolledVertically = true;
        }
        SendMessage(WM_HSCROLL, SB_RIGHT);
        next.col = m_nCols - 1;
        while (next.col > m_nFixedCols + 1 && !colShown(next.col)) --next.col;
        while (next.row > m_nFixedRows + 1 && !rowShown(next.row)) --next.row;
        scrolledHorizontally = true;
    } else if (key == VK_F2) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), GridEditKey(VK_LBUTTON));
    } else {
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }

    if (next == m_idCurrentCell) return;
    if (m_MouseMode == MOUSE_NOTHING) {
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        if (!shift || key == VK_TAB) m_SelectionStartCell = next;
        SendNotifyToOwner(next.row, next.col, LVN_ITEMCHANGING);
        OnSelecting(next);
        SendNotifyToOwner(next.row, next.col, LVN_ITEMCHANGED);
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next)) {
        switch (key) {
        case VK_RIGHT:
            SendMessage(WM_HSCROLL, SB_LINERIGHT);
            break;
        case VK_LEFT:
            SendMessage(WM_HSCROLL, SB_LINELEFT);
            break;
        case VK_DOWN:
            SendMessage(WM_VSCROLL, SB_LINEDOWN);
            break;
        case VK_UP:
            SendMessage(WM_VSCROLL, SB_LINEUP);
            break;
        case VK_TAB:
            if (changedLine) {
                SendMessage(WM_VSCROLL, shift ? SB_LINEUP : SB_LINEDOWN);
                SetScrollPos32(SB_HORZ, shift ? m_nHScrollMax : 0);
                scrolledVertically = true;
            } else {
                SendMessage(WM_HSCROLL, shift ? SB_LINELEFT : SB_LINERIGHT);
            }
            break;
        default:
            break;
        }
        EnsureVisible(next);
        Invalidate();
    }
    EnsureVisible(next);
    if (scrolledHorizontally) SendMessage(WM_HSCROLL, SB_ENDSCROLL);
    if (scrolledVertically) SendMessage(WM_VSCROLL, SB_ENDSCROLL);
}

void CGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
    // Typing opens the editor on the focus cell and hands it the character. Ctrl is excluded
    // because its combinations also arrive as characters, Ctrl+C as 3 for instance, and would open
    // an editor right after the copy.
    if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && ch != VK_ESCAPE && !(ch == VK_TAB && m_bHandleTabKey))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
    CWnd::OnChar(ch, repeat, flags);
}

// Characters from an input method open the editor in the same way. The base class is not called:
// the default handling turns the message into WM_CHAR, which would bring the character to OnChar a
// second time.
void CGridCtrl::OnImeChar(UINT ch, UINT, UINT) {
    if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && ch != VK_ESCAPE)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // OnEditCell gives each editor this control id. The larger structure is read only after id and
    // code have both matched; everything else goes to the base class.
    if (header && wParam == kInPlaceControlId && header->code == static_cast<UINT>(LVN_ENDLABELEDIT)) {
        OnEndInPlaceEdit(reinterpret_cast<const GridDisplayRequest*>(lParam));
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

void CGridCtrl::OnEndInPlaceEdit(const GridDisplayRequest* request) {
    if (!IsWindow()) return;
    OnEndEditCell(request->item.row, request->item.col, request->item.strText);
    const UINT key = static_cast<UINT>(request->item.lParam);
    switch (key) {
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_NEXT:
    case VK_PRIOR:
    case VK_HOME:
    case VK_END:
        OnKeyDown(key, 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), GridEditKey(key));
        break;
    default:
        break;
    }
}
