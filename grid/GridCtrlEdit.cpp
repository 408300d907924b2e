// The grid's text exchange (clipboard, cut, paste, delete, drag and drop) and the flow of
// in-place editing. Every change of a cell's text asks the owner first.
#include "GridCtrl.h"

#include "framework/CommandIds.h"
#include "framework/Controls.h"

#include <string>
#include <vector>

namespace {

// Cuts the text at each character found in separators and keeps empty pieces, so there is one
// piece more than there were separators: "a\t\tb" gives "a", "" and "b", and an empty text gives
// one empty piece. PasteText depends on the empty pieces to keep later fields in their own columns
// and rows.
std::vector<CString> Split(const CString& text, const char* separators) {
    std::vector<CString> pieces;
    CString piece;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (strchr(separators, ch)) {
            pieces.push_back(piece);
            piece.Empty();
        } else {
            piece += ch;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

// ---------------------------------------------------------------------------- clipboard
COleDataSource* CGridCtrl::CopySelectionText() {
    const CGridCellRange selection = GetSelectedRange();
    if (!IsValid(selection)) return nullptr;
    // In virtual mode the owner hears which range is about to be read before the first GetCell
    // call, and gets an empty range once the reading is done.
    if (m_bVirtualMode) SendCacheHint(selection);

    std::string text;
    for (int row = selection.GetMinRow(); row <= selection.GetMaxRow(); ++row) {
        // A size of zero means hidden. A hidden row or column adds neither text nor separator, and
        // PasteText steps over hidden ones in the same way.
        if (GetRowHeight(row) == 0) continue;
        for (int col = selection.GetMinCol(); col <= selection.GetMaxCol(); ++col) {
            if (GetColumnWidth(col) == 0) continue;
            // Unselected cells inside the range give empty fields.
            CGridCellBase* cell = GetCell(row, col);
            if (cell && IsCellSelected(row, col)) text += cell->GetText();
            if (col != selection.GetMaxCol()) text += '\t';
        }
        if (row != selection.GetMaxRow()) text += '\n';
    }
    if (m_bVirtualMode) SendCacheHint(CGridCellRange());

    // CF_TEXT data ends in a zero byte, so a text of 5 characters needs a block of 6. The
    // clipboard also requires the block to be movable memory.
    const SIZE_T size = text.size() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    void* bytes = ::GlobalLock(block);
    if (!bytes) {
        ::GlobalFree(block);
        return nullptr;
    }
    memcpy(bytes, text.c_str(), size);
    ::GlobalUnlock(block);
    auto* source = new COleDataSource;
    // The data source takes over the block here, which is why only the failing lock above frees
    // it. The caller in turn owns the returned source: the copy and cut commands pass it on
    // through SetClipboard, OnBeginDrag deletes it.
    source->CacheGlobalData(CF_TEXT, block);
    return source;
}

void CGridCtrl::OnEditCopy() {
    if (COleDataSource* source = CopySelectionText()) source->SetClipboard();
}

void CGridCtrl::OnEditCut() {
    if (!m_bEditable) return;
    COleDataSource* source = CopySelectionText();
    // Without a copy on its way to the clipboard nothing is deleted, so a failed copy does not
    // cost the user the text.
    if (!source) return;
    source->SetClipboard();
    ClearSelectedText();
}

void CGridCtrl::ClearSelectedText() {
    if (!m_bEditable) return;
    // The ids are copied first because each change below sends messages to the owner, whose
    // handlers may alter the selection map while a loop over it would still be running.
    std::vector<CGridCellId> selected;
    for (const auto& entry : m_SelectedCellMap) selected.push_back(entry.second);
    for (const CGridCellId& cell : selected) ChangeCellText(cell.row, cell.col, "");
}

void CGridCtrl::ApplyCellText(int row, int col, const CString& text, bool now) {
    const CString old = GetItemText(row, col);
    if (!IsValid(row, col) || old == text) return;
    SetItemText(row, col, text);
    if (ValidateEdit(row, col, text) && SendNotifyToOwner(row, col, LVN_ENDLABELEDIT) >= 0) {
        SetModified(TRUE, row, col);
        if (now)
            PaintCellNow(row, col);
        else
            RedrawCell(row, col);
    } else {
        SetItemText(row, col, old);
    }
}

// Changes a cell without opening an editor but asks the same questions as an edit: the begin
// notification here, the end notification in ApplyCellText. OnEndEditCell skips this method
// because OnEditCell has already sent the begin notification.
void CGridCtrl::ChangeCellText(int row, int col, LPCSTR text) {
    if (!IsCellEditable(row, col)) return;
    if (SendNotifyToOwner(row, col, LVN_BEGINLABELEDIT) < 0) return;
    ApplyCellText(row, col, text, true);
}

void CGridCtrl::OnEditPaste() {
    if (!m_bEditable) return;
    CGridCellId target;
    // The target is the top left of the selection, else the focus cell, else the first cell that
    // scrolls.
    const CGridCellRange selection = GetSelectedRange();
    if (IsValid(selection))
        target = selection.GetTopLeft();
    else if (IsValid(m_idCurrentCell))
        target = m_idCurrentCell;
    else
        target = GetTopLeftNonFixedCell();
    if (!IsValid(target)) return;

    CGridCellBase* cell = GetCell(target.row, target.col);
    CWnd* editor = cell && cell->IsEditing() ? cell->GetEditWnd() : nullptr;
    // While an edit control is open in the target cell, the paste belongs to the text inside that
    // control and not to the grid.
    if (editor && editor->IsKindOf(RUNTIME_CLASS(CEdit))) {
        editor->SendMessage(WM_PASTE);
        return;
    }
    COleDataObject clipboard;
    if (clipboard.AttachClipboard()) PasteText(target, &clipboard, TRUE);
}

BOOL CGridCtrl::PasteText(CGridCellId cell, COleDataObject* data, BOOL selectPasted) {
    if (!IsValid(cell) || !IsCellEditable(cell) || !data || !data->IsDataAvailable(CF_TEXT)) return FALSE;
    CString text;
    if (!data->GetText(text)) return FALSE;

    // The range starts with -1 as its far corner and grows with each cell written. Pasting
    // "1\t2\n3" at row 2, column 1 with nothing hidden fills (2,1), (2,2) and (3,1), and the range
    // ends at row 3, column 2.
    CGridCellRange pasted(cell.row, cell.col, -1, -1);
    int row = cell.row;
    for (const CString& line : Split(text, "\n")) {
        while (row < m_nRows && GetRowHeight(row) == 0) ++row;
        int col = cell.col;
        // A comma separates fields just as a tab does, so "1,5" fills two cells.
        for (CString piece : Split(line, "\t,")) {
            while (col < m_nCols && GetColumnWidth(col) == 0) ++col;
            // Fields beyond the last row or column are dropped; the rest of the text is still
            // pasted.
            if (IsValid(row, col)) {
                // Lines are cut at "\n", so text with "\r\n" endings leaves a "\r" on the last
                // field of a line. Trimming removes it along with blanks.
                piece.Trim();
                ChangeCellText(row, col, piece);
                SetItemState(row, col, GetItemState(row, col) & ~static_cast<UINT>(GVIS_SELECTED));
                pasted.SetMaxRow(std::max(pasted.GetMaxRow(), row));
                pasted.SetMaxCol(std::max(pasted.GetMaxCol(), col));
            }
            ++col;
        }
        ++row;
    }
    if (selectPasted) {
        SelectRange(pasted, TRUE, TRUE);
    } else {
        ClearSelection();
        Refresh();
    }
    // TRUE means that the text was read and spread over the grid; single cells may still have been
    // refused by the owner.
    return TRUE;
}

void CGridCtrl::OnEditSelectAll() {
    SendNotifyToOwner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
    SelectAllCells();
    SendNotifyToOwner(m_idCurrentCell.row, m_idCurrentCell.col, LVN_ITEMCHANGED);
}

BOOL CGridCtrl::OnUpdateEditCopy() const {
    return GetSelectedCount() > 0;
}

BOOL CGridCtrl::OnUpdateEditCut() const {
    return m_bEditable && GetSelectedCount() > 0;
}

BOOL CGridCtrl::OnUpdateEditPaste() {
    return IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) && ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CGridCtrl::OnCmdMsg(UINT id, int code) {
    switch (id) {
    case ID_EDIT_COPY:
        OnEditCopy();
        return TRUE;
    case ID_EDIT_CUT:
        OnEditCut();
        return TRUE;
    case ID_EDIT_PASTE:
        OnEditPaste();
        return TRUE;
    case ID_EDIT_SELECT_ALL:
        OnEditSelectAll();
        return TRUE;
    default:
        return CWnd::OnCmdMsg(id, code);
    }
}

// ---------------------------------------------------------------------------- drag and drop
void CGridCtrl::OnBeginDrag() {
    if (!m_bAllowDragAndDrop) return;
    COleDataSource* source = CopySelectionText();
    if (!source) return;
    const CGridCellRange selection = GetSelectedRange();
    SendNotifyToOwner(selection.GetMinRow(), selection.GetMinCol(), LVN_BEGINDRAG);
    m_MouseMode = MOUSE_DRAGGING;
    m_bLMouseButtonDown = FALSE;
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect & DROPEFFECT_MOVE) ClearSelectedText();
    // The drop target may hold the data still: the grid lets go of its own reference only.
    source->GetDataObject()->Release();
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    if (!m_bAllowDragAndDrop || !data || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    m_LastDragOverCell = GetCellFromPoint(point);
    if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return DROPEFFECT_NONE;
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) | GVIS_DROPHILITED);
    RedrawCell(m_LastDragOverCell);
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    if (!m_bAllowDragAndDrop || !m_bEditable || !data || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    const CGridCellId cell = GetCellFromPoint(point);
    if (!IsValid(cell)) {
        OnDragLeave();
        // The cell is forgotten as well as unmarked, so a later leave has no stale cell to work
        // on.
        m_LastDragOverCell = CGridCellId();
        return DROPEFFECT_NONE;
    }
    if (!IsCellEditable(cell)) return DROPEFFECT_NONE;
    // The mark moves only when the mouse enters another cell, which saves two redraws on each move
    // within one cell.
    if (cell != m_LastDragOverCell) {
        if (IsValid(m_LastDragOverCell)) {
            SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                         GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) &
                             ~static_cast<UINT>(GVIS_DROPHILITED));
            RedrawCell(m_LastDragOverCell);
        }
        m_LastDragOverCell = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
        RedrawCell(cell);
    }
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CGridCtrl::OnDragLeave() {
    // Removes the mark but keeps m_LastDragOverCell, because OnDrop calls this first and then
    // pastes into that cell.
    if (!IsValid(m_LastDragOverCell)) return;
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~static_cast<UINT>(GVIS_DROPHILITED));
    RedrawCell(m_LastDragOverCell);
}

BOOL CGridCtrl::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
    m_MouseMode = MOUSE_NOTHING;
    if (!m_bAllowDragAndDrop || !IsCellEditable(m_LastDragOverCell)) return FALSE;
    OnDragLeave();
    return PasteText(m_LastDragOverCell, data, FALSE);
}

void CGridCtrl::OnNcDestroy() {
    // OLE holds the target until it is revoked, and revoking needs the window handle.
    if (m_DropTarget.IsRegistered()) m_DropTarget.Revoke();
    CWnd::OnNcDestroy();
}

// ---------------------------------------------------------------------------- in-place editing
void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT start) {
    m_TitleTip.Hide();
    if (!IsValid(row, col) || !IsCellEditable(row, col)) return;
    EnsureVisible(row, col);
    CRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return;
    if (SendNotifyToOwner(row, col, LVN_BEGINLABELEDIT) < 0) return;
    CGridCellBase* cell = GetCell(row, col);
    if (cell && cell->Edit(row, col, rect, point, kInPlaceControlId, start)) m_idEditingCell = CGridCellId(row, col);
}

void CGridCtrl::OnEndEditCell(int row, int col, CString text) {
    // The cell forgets its editor first, which deletes itself next, whatever the owner
    // does when it hears of the new text.
    if (CGridCellBase* cell = GetCell(row, col)) cell->OnEndEdit();
    if (m_idEditingCell == CGridCellId(row, col)) m_idEditingCell = CGridCellId();
    ApplyCellText(row, col, text, false);
}

BOOL CGridCtrl::ValidateEdit(int row, int col, LPCSTR text) {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->ValidateEdit(text) : TRUE;
}
