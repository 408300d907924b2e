// The grid's selection: ranges, rows, columns and cells, grown from the selection start.
#include "GridCtrl.h"

#include "framework/WaitCursor.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CGridCellId> CellsOf(const std::unordered_map<uint64_t, CGridCellId>& map) {
    std::vector<CGridCellId> cells;
    cells.reserve(map.size());
    for (const auto& entry : map) cells.push_back(entry.second);
    return cells;
}

}  // namespace

// With select set, the range replaces the current selection, apart from the cells of
// m_PrevSelectedCellMap, which are added back. With select FALSE, just the cells of the range lose
// their selected bit and the rest of the selection stays.
void CGridCtrl::SelectRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint, BOOL select) {
    if (!m_bEnableSelection) return;
    CWaitCursor wait;
    // A DC is held for painting cells at once when forceRepaint is set; otherwise show goes
    // through RedrawCell. Both exits below must release it. Without a window the selection bits
    // are still changed.
    CDC* dc = forceRepaint && IsWindow() ? GetDC() : nullptr;
    const CGridCellRange visible = IsWindow() ? GetVisibleNonFixedCellRange() : CGridCellRange();
    const auto show = [&](int row, int col) {
        if (!visible.IsValid() || !visible.InRange(row, col)) return;
        if (dc)
            PaintCellNow(row, col, dc);
        else
            RedrawCell(row, col);
    };
    // Moves a bound out of the fixed area but leaves a negative one alone, since that means no
    // cell: with one fixed row, 0 becomes 1 and -1 stays -1.
    const auto pastFixed = [](int bound, int fixed) { return bound >= 0 && bound < fixed ? fixed : bound; };
    minRow = pastFixed(minRow, m_nFixedRows);
    maxRow = pastFixed(maxRow, m_nFixedRows);
    minCol = pastFixed(minCol, m_nFixedCols);
    maxCol = pastFixed(maxCol, m_nFixedCols);
    const CGridCellRange target(minRow, minCol, maxRow, maxCol);

    if (select) {
        // Clearing a cell's bit takes it out of the map: walk a copy.
        for (const CGridCellId& cell : CellsOf(m_SelectedCellMap)) {
            // A cell outside the present grid has no state to clear, so its entry is erased
            // directly; otherwise it would stay in the map.
            if (!IsValid(cell)) {
                m_SelectedCellMap.erase(SelectionKey(cell.row, cell.col));
                continue;
            }
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~static_cast<UINT>(GVIS_SELECTED));
            // Cells inside the target are not shown here, because the loop at the end selects and
            // shows them again. This spares them a repaint in the unselected look.
            if (!target.InRange(cell)) show(cell.row, cell.col);
        }
        // A negative first row therefore means clear the selection and select nothing.
        if (minRow < 0) {
            if (dc) ReleaseDC(dc);
            return;
        }
        if (!(m_bSingleRowSelection && m_bListMode) && minCol >= 0 && maxRow >= 0 && maxCol >= 0) {
            for (const CGridCellId& cell : CellsOf(m_PrevSelectedCellMap)) {
                if (!IsValid(cell)) continue;
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
                show(cell.row, cell.col);
            }
        }
    }

    // A range that reaches past the grid is dropped whole, not clipped. With one fixed row and no
    // data rows, SelectAllCells passes rows 1 to 0; the upper bound is raised to 1, which is not
    // below m_nRows = 1, so nothing is selected.
    if (target.IsValid() && maxRow < m_nRows && maxCol < m_nCols) {
        for (int row = minRow; row <= maxRow; ++row) {
            for (int col = minCol; col <= maxCol; ++col) {
                const UINT state = GetItemState(row, col);
                const bool selected = (state & GVIS_SELECTED) != 0;
                // Cells already in the wanted state are left alone, which saves the repaint.
                if (selected == (select != FALSE)) continue;
                SetItemState(row, col, select ? state | GVIS_SELECTED : state & ~static_cast<UINT>(GVIS_SELECTED));
                show(row, col);
            }
        }
    }
    if (dc) ReleaseDC(dc);
}

void CGridCtrl::SelectAllCells() {
    if (!m_bEnableSelection) return;
    SelectRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::SelectRows(CGridCellId cell, BOOL forceRepaint, BOOL select) {
    if (!m_bEnableSelection || !IsValid(cell) || cell.row < m_nFixedRows) return;
    if (m_bSingleRowSelection && m_bListMode) {
        SelectRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, forceRepaint, select);
        return;
    }
    // The range spans from the start cell to this one in either direction: start row 5 and cell
    // row 2 give rows 2 to 5. A start row of -1 makes the first row -1, so a selecting call just
    // clears.
    SelectRange(std::min(m_SelectionStartCell.row, cell.row), m_nFixedCols,
                std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1, forceRepaint, select);
}

void CGridCtrl::SelectColumns(CGridCellId cell, BOOL forceRepaint, BOOL select) {
    if (!m_bEnableSelection || !IsValid(cell) || cell.col < m_nFixedCols) return;
    if (m_bSingleColSelection) {
        SelectRange(m_nFixedRows, cell.col, m_nRows - 1, cell.col, forceRepaint, select);
        return;
    }
    SelectRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
                std::max(m_SelectionStartCell.col, cell.col), forceRepaint, select);
}

void CGridCtrl::SelectCells(CGridCellId cell, BOOL forceRepaint, BOOL select) {
    if (!m_bEnableSelection || !IsValid(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols) return;
    SelectRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
                std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col),
                forceRepaint, select);
}

// Turns the mouse mode into a selection that ends at cell. The mode has to be set beforehand, as
// the header clicks do; in a mode not listed here the selection stays as it is.
void CGridCtrl::OnSelecting(const CGridCellId& cell) {
    if (!m_bEnableSelection) return;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_COL:
        SelectColumns(cell, FALSE);
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(cell, FALSE);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(cell, FALSE);
        break;
    default:
        break;
    }
}
