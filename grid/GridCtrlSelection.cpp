// The grid's selected cells and its focus cell.
#include "GridCtrl.h"

#include <algorithm>
#include <vector>

BOOL CGridCtrl::IsCellSelected(int row, int col) const {
    if (!m_bEnableSelection) return FALSE;
    // In virtual mode the answer comes from the map of selected cells, not from a cell object.
    if (m_bVirtualMode) return m_SelectedCellMap.count(SelectionKey(row, col)) != 0;
    CGridCellBase* cell = GetCell(row, col);
    return cell && cell->IsSelected();
}

CGridCellRange CGridCtrl::GetSelectedRange() const {
    // Starts inside out, so the first cell replaces all four bounds: cells (2, 3) and (5, 1) give
    // rows 2 to 5 and columns 1 to 3. With nothing selected this starting range is returned, its
    // minimums above its maximums.
    CGridCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& entry : m_SelectedCellMap) {
        const CGridCellId& cell = entry.second;
        range.Set(std::min(range.GetMinRow(), cell.row), std::min(range.GetMinCol(), cell.col),
                  std::max(range.GetMaxRow(), cell.row), std::max(range.GetMaxCol(), cell.col));
    }
    return range;
}

void CGridCtrl::ResetSelectedRange() {
    if (m_SelectedCellMap.empty()) return;
    // The walk uses a copy because clearing a cell's selected bit removes its entry from the map.
    std::vector<CGridCellId> selected;
    selected.reserve(m_SelectedCellMap.size());
    for (const auto& entry : m_SelectedCellMap) selected.push_back(entry.second);
    const CGridCellRange visible = IsWindow() ? GetVisibleNonFixedCellRange() : CGridCellRange();
    for (const CGridCellId& cell : selected) {
        if (!IsValid(cell)) {
            m_SelectedCellMap.erase(SelectionKey(cell.row, cell.col));
            continue;
        }
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~static_cast<UINT>(GVIS_SELECTED));
        if (visible.IsValid() && visible.InRange(cell)) RedrawCell(cell);
    }
}

void CGridCtrl::ClearSelection() {
    // Emptied too, or the next selecting SelectRange could bring these cells back.
    m_PrevSelectedCellMap.clear();
    ResetSelectedRange();
    SetFocusCell(-1, -1);
}

CGridCellId CGridCtrl::SetFocusCell(int row, int col) {
    CGridCellId cell(row, col);
    // The focus goes to a cell of the grid or to none; any other position changes nothing.
    if (cell == m_idCurrentCell || (!IsValid(cell) && cell != CGridCellId())) return m_idCurrentCell;
    if (row != -1 && row < m_nFixedRows) cell.row = m_nFixedRows;
    if (col != -1 && col < m_nFixedCols) cell.col = m_nFixedCols;
    // Moved past the fixed area into no cell: no focus cell at all.
    if ((cell.row != row && cell.row >= m_nRows) || (cell.col != col && cell.col >= m_nCols)) cell = CGridCellId();

    const CGridCellId old = m_idCurrentCell;
    m_idCurrentCell = cell;
    const auto show = [this](const CGridCellId& changed, const CGridCellId& other, bool focused) {
        const UINT state = GetItemState(changed.row, changed.col);
        SetItemState(changed.row, changed.col, focused ? state | GVIS_FOCUSED : state & ~static_cast<UINT>(GVIS_FOCUSED));
        PaintCellNow(changed);
        if (!m_bTrackFocusCell) return;
        if (changed.col != other.col) {
            for (int r = 0; r < m_nFixedRows; ++r) PaintCellNow(r, changed.col);
        }
        if (changed.row != other.row) {
            for (int c = 0; c < m_nFixedCols; ++c) PaintCellNow(changed.row, c);
        }
    };
    if (IsValid(old)) show(old, cell, false);
    if (IsValid(cell)) show(cell, old, true);
    return old;
}

BOOL CGridCtrl::IsCellEditable(int row, int col) const {
    return m_bEditable && IsValid(row, col) && !(GetItemState(row, col) & GVIS_READONLY);
}
