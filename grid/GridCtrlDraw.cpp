// The grid's painting, geometry and scrolling.
#include "GridCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

int ScrollBarWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }
int ScrollBarHeight() { return ::GetSystemMetrics(SM_CYHSCROLL); }

// Adds the sizes in the half-open span from first to end, so end itself is left out and an empty
// or reversed span gives 0. The fixed extents, virtual extents and cell origins below are built
// from it.
template <class Sizes>
long Sum(const Sizes& sizes, int first, int end) {
    long total = 0;
    for (int i = first; i < end; ++i) total += static_cast<long>(sizes[i]);
    return total;
}

}  // namespace

// The memory DC ------------------------------------------------------------------

CGridMemDC::CGridMemDC(CDC* paintDc) : m_pDC(paintDc) {
    // While printing there is no bitmap: this object borrows the printer's handle, so everything
    // drawn goes straight to the page and the destructor has nothing to copy.
    if (paintDc->IsPrinting()) {
        AttachTemporary(paintDc->m_hDC);
        return;
    }
    paintDc->GetClipBox(&m_rect);
    // Either step may fail, for instance when memory for the bitmap runs out. The DC made so far
    // is then dropped and the paint DC's handle borrowed, which leaves the drawing unbuffered but
    // complete.
    if (!CreateCompatibleDC(paintDc) || !m_bitmap.CreateCompatibleBitmap(paintDc, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        AttachTemporary(paintDc->m_hDC);
        return;
    }
    m_bMemDC = true;
    // The bitmap the DC came with is kept so the destructor can select it back: GDI does not
    // delete a bitmap that is still selected into a DC.
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    // The bitmap covers only the clip box, yet callers draw in client coordinates. With a clip box
    // starting at 100, 40, the client point 100, 40 lands on the bitmap's pixel 0, 0.
    SetWindowOrg(m_rect.left, m_rect.top);
    FillSolidRect(&m_rect, paintDc->GetBkColor());
}

CGridMemDC::~CGridMemDC() {
    if (!m_bMemDC) {
        // The handle belongs to the paint DC, so it is let go here and not deleted.
        DetachTemporary();
        return;
    }
    // Source and target use the same coordinates because the constructor moved the window origin
    // to the clip box's corner.
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, m_oldBitmap);
}

// Painting -----------------------------------------------------------------------

void CGridCtrl::OnPaint() {
    CPaintDC dc(this);
    if (m_bDoubleBuffer) {
        // The finished picture reaches the screen when memDc is destroyed at the end of this
        // block, while the paint DC is still alive.
        CGridMemDC memDc(&dc);
        OnDraw(&memDc);
    } else {
        OnDraw(&dc);
    }
}

// Reporting the background as erased stops Windows from clearing it first, which would flicker;
// FillBackground paints it as part of OnDraw.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnDraw(CDC* dc) {
    CRect clip;
    if (!m_bAllowDraw || dc->GetClipBox(&clip) == ERROR) return;
    CGridCell::ReleaseSharedFonts();
    FillBackground(dc);

    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    CRect reach;
    // The range holds the scrolled cells at least partly in view; reach runs from 0, 0 to the
    // right and bottom edges of what they cover, the fixed cells included.
    const CGridCellRange visible = GetVisibleNonFixedCellRange(&reach);

    // Each pass walks rows and then columns from a start position; passes past the fixed
    // corner stop at the first row or column beyond the clip box.
    const auto drawPass = [&](int firstRow, int endRow, int top, int firstCol, int endCol, int left, bool clipped) {
        CRect rect;
        // Edges are inclusive here, so starting one pixel short makes the first row begin exactly
        // at top. With top 0 and heights 20 and 30, the rows cover 0 to 19 and 20 to 49.
        rect.bottom = top - 1;
        for (int row = firstRow; row < endRow; ++row) {
            const int height = GetRowHeight(row);
            // A hidden row has height 0 and is skipped before the rectangle moves, so the next row
            // follows the last drawn one without a gap.
            if (height <= 0) continue;
            rect.top = rect.bottom + 1;
            rect.bottom = rect.top + height - 1;
            // A row below the clip box ends the pass, since later rows lie lower still. One above
            // it is only skipped, after its height has been counted into the position.
            if (clipped && rect.top > clip.bottom) break;
            if (clipped && rect.bottom < clip.top) continue;
            rect.right = left - 1;
            for (int col = firstCol; col < endCol; ++col) {
                const int width = GetColumnWidth(col);
                if (width <= 0) continue;
                rect.left = rect.right + 1;
                rect.right = rect.left + width - 1;
                if (clipped && rect.left > clip.right) break;
                if (clipped && rect.right < clip.left) continue;
                if (CGridCellBase* cell = GetCell(row, col)) {
                    // The cell is given its position before it draws.
                    cell->SetCoords(row, col);
                    cell->Draw(dc, row, col, rect, FALSE);
                }
            }
        }
    };
    // The range's last row and column are inclusive, while the passes take an exclusive end.
    const int endRow = visible.GetMaxRow() + 1;
    const int endCol = visible.GetMaxCol() + 1;
    // The hint goes out before the passes ask for cells, and a default range follows once they are
    // done.
    if (m_bVirtualMode) SendCacheHint(visible);
    // The four passes are the fixed corner, the fixed columns beside the visible rows, the fixed
    // rows above the visible columns, and the scrolled cells. Fixed cells start at 0, scrolled
    // ones right after the fixed extent.
    drawPass(0, m_nFixedRows, 0, 0, m_nFixedCols, 0, false);
    drawPass(visible.GetMinRow(), endRow, fixedHeight, 0, m_nFixedCols, 0, true);
    drawPass(0, m_nFixedRows, 0, visible.GetMinCol(), endCol, fixedWidth, true);
    drawPass(visible.GetMinRow(), endRow, fixedHeight, visible.GetMinCol(), endCol, fixedWidth, true);
    if (m_bVirtualMode) SendCacheHint(CGridCellRange());

    // A width of 0 gives a pen one pixel wide whatever the mapping mode.
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    dc->SelectObject(&pen);
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        int x = fixedWidth;
        for (int col = visible.GetMinCol(); col < endCol; ++col) {
            if (GetColumnWidth(col) <= 0) continue;
            x += GetColumnWidth(col);
            // The line takes the column's last pixel. With a fixed width of 50 and a first column
            // of 80, the cell covers 50 to 129, x becomes 130 and the line is drawn at 129.
            dc->MoveTo(x - 1, fixedHeight);
            dc->LineTo(x - 1, reach.bottom);
        }
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        int y = fixedHeight;
        for (int row = visible.GetMinRow(); row < endRow; ++row) {
            if (GetRowHeight(row) <= 0) continue;
            y += GetRowHeight(row);
            dc->MoveTo(fixedWidth, y - 1);
            dc->LineTo(reach.right, y - 1);
        }
    }
    // A stock pen replaces the local one so that it is no longer selected when its destructor
    // deletes it.
    dc->SelectStockObject(NULL_PEN);
}

void CGridCtrl::FillBackground(CDC* dc) {
    CRect clip;
    if (dc->GetClipBox(&clip) == ERROR) return;
    CRect reach;
    GetVisibleNonFixedCellRange(&reach);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const auto fill = [dc](int left, int top, int right, int bottom, COLORREF colour) {
        CBrush brush;
        if (brush.CreateSolidBrush(colour)) dc->FillRect(CRect(left, top, right, bottom), &brush);
    };

    if (clip.left < fixedWidth && clip.top < fixedHeight) {
        fill(clip.left, clip.top, fixedWidth, fixedHeight, m_cellFixedRowColDef.GetBackClr());
    }
    if (clip.left < fixedWidth && clip.top < reach.bottom) {
        fill(clip.left, clip.top, fixedWidth, reach.bottom, m_cellFixedColDef.GetBackClr());
    }
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < reach.right) {
        fill(fixedWidth - 1, clip.top, reach.right, fixedHeight, m_cellFixedRowDef.GetBackClr());
    }
    CRect cells;
    // The scrolled cells' colour is limited to the part of the clip box that they cover, and the
    // maxima keep it off the fixed rows and columns.
    if (cells.IntersectRect(reach, clip)) {
        fill(std::max<int>(fixedWidth, cells.left), std::max<int>(fixedHeight, cells.top), cells.right, cells.bottom,
             m_cellDefault.GetBackClr());
    }
    // The area outside the cells is filled as two strips that do not overlap. With reach ending at
    // 300, 200 and a clip box of 400 by 260 from the origin, the right strip is 300 to 400 over
    // the full height and the lower one 0 to 300 from 200 to 260.
    if (reach.right < clip.right) fill(reach.right, clip.top, clip.right, clip.bottom, m_crGridBkColour);
    if (reach.bottom < clip.bottom && clip.left < reach.right) {
        fill(clip.left, reach.bottom, reach.right, clip.bottom, m_crGridBkColour);
    }
}

// Draws one cell at once instead of waiting for WM_PAINT. FALSE means drawing is off or the cell
// is out of view; otherwise the result is what the cell's Draw returns, or TRUE when nothing could
// be drawn here.
BOOL CGridCtrl::PaintCellNow(int row, int col, CDC* dc) {
    CRect rect;
    if (!m_bAllowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return FALSE;
    // Filled only when the caller passes no DC. It is declared at function level because dc points
    // into it until the return.
    std::optional<CClientDC> windowDc;
    if (!dc) {
        windowDc.emplace(this);
        if (!windowDc->m_hDC) {
            // Without a DC the cell is left to the next WM_PAINT, which counts as success.
            InvalidateRect(&rect, TRUE);
            return TRUE;
        }
        dc = &*windowDc;
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return TRUE;
    cell->SetCoords(row, col);
    // Fixed cells return here because the grid lines belong to the scrolled cells only, as in
    // OnDraw.
    if (row < m_nFixedRows || col < m_nFixedCols) return cell->Draw(dc, row, col, rect, TRUE);

    const BOOL result = cell->Draw(dc, row, col, rect, TRUE);
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    // Declared after the pen and therefore destroyed before it, so the old pen is back in the DC
    // when this one is deleted.
    CSelectObjectGuard selected(dc->m_hDC, pen.m_hObject);
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        dc->MoveTo(rect.left, rect.bottom);
        // LineTo leaves out its end point, so one more pixel is needed for the line to include
        // rect.right.
        dc->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
    }
    return result;
}

BOOL CGridCtrl::RedrawCell(int row, int col) {
    CRect rect;
    if (!IsWindow() || !m_bAllowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return FALSE;
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

// Geometry -----------------------------------------------------------------------

int CGridCtrl::GetRowHeight(int row) const {
    // An index outside the grid gives -1, so callers that test for a size of 0 or less treat
    // hidden and nonexistent rows alike.
    return row >= 0 && row < m_nRows ? static_cast<int>(m_arRowHeights[row]) : -1;
}

int CGridCtrl::GetColumnWidth(int col) const {
    return col >= 0 && col < m_nCols ? static_cast<int>(m_arColWidths[col]) : -1;
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
    // A height of 0 is accepted and hides the row; only negative heights are refused.
    if (row < 0 || row >= m_nRows || height < 0) return FALSE;
    m_arRowHeights[row] = static_cast<UINT>(height);
    // A new height changes the scrollable extent and may change which row comes first.
    // ResetScrollBars deals with both, as it also drops the cached top-left cell.
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols || width < 0) return FALSE;
    m_arColWidths[col] = static_cast<UINT>(width);
    ResetScrollBars();
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const { return static_cast<int>(Sum(m_arRowHeights, 0, m_nFixedRows)); }
int CGridCtrl::GetFixedColumnWidth() const { return static_cast<int>(Sum(m_arColWidths, 0, m_nFixedCols)); }
// Includes the fixed rows, which ResetScrollBars subtracts again to get the part that scrolls.
long CGridCtrl::GetVirtualHeight() const { return Sum(m_arRowHeights, 0, m_nRows); }
long CGridCtrl::GetVirtualWidth() const { return Sum(m_arColWidths, 0, m_nCols); }

// Gives the client position of the cell's top-left pixel. It fails for cells scrolled off above or
// to the left, but not for those beyond the right or bottom edge, for which it still computes a
// position.
BOOL CGridCtrl::GetCellOrigin(int row, int col, LPPOINT point) {
    if (!IsValid(row, col)) return FALSE;
    CGridCellId topLeft;
    // A cell in the fixed corner does not depend on scrolling, so the top-left cell is not looked
    // up for it; the tests below then never reach the unset values.
    if (row >= m_nFixedRows || col >= m_nFixedCols) topLeft = GetTopLeftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col)) return FALSE;
    // A scrolled column starts after the fixed ones, counted from the first one in view. With a
    // fixed width of 50, a first column 3, and columns 3 and 4 being 80 and 70 wide, column 5
    // starts at 200.
    point->x = col < m_nFixedCols ? Sum(m_arColWidths, 0, col)
                                  : GetFixedColumnWidth() + Sum(m_arColWidths, topLeft.col, col);
    point->y = row < m_nFixedRows ? Sum(m_arRowHeights, 0, row)
                                  : GetFixedRowHeight() + Sum(m_arRowHeights, topLeft.row, row);
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) {
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin)) return FALSE;
    rect->left = origin.x;
    rect->top = origin.y;
    // The edges are inclusive, so a hidden column, of width 0, gives a right edge one less than
    // its left.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return TRUE;
}

// Finds row and column independently, so a point beside the last column can return a valid row
// with a column of -1. Fixed areas count as misses unless allowFixedCells is set.
CGridCellId CGridCtrl::GetCellFromPoint(CPoint point, BOOL allowFixedCells) {
    CGridCellId cell;
    const CGridCellId topLeft = GetTopLeftNonFixedCell();
    if (!allowFixedCells && !IsValid(topLeft)) return cell;

    // The first of the sizes from first whose accumulated far edge lies past position.
    const auto find = [](const std::vector<UINT>& sizes, int first, int end, long start, long position) {
        // A hidden entry adds nothing to the edge and so cannot be hit. With a start of 50 and a
        // first size of 80, position 129 falls in that entry and 130 in the next one shown.
        for (int i = first; i < end; ++i) {
            start += static_cast<long>(sizes[i]);
            if (start > position) return i;
        }
        return end;
    };
    const int fixedWidth = GetFixedColumnWidth();
    if (point.x < 0 || (!allowFixedCells && point.x < fixedWidth)) {
        cell.col = -1;
    } else if (point.x < fixedWidth) {
        cell.col = find(m_arColWidths, 0, m_nFixedCols, 0, point.x);
    } else {
        cell.col = find(m_arColWidths, topLeft.col, m_nCols, fixedWidth, point.x);
        if (cell.col >= m_nCols) cell.col = -1;
    }
    const int fixedHeight = GetFixedRowHeight();
    if (point.y < 0 || (!allowFixedCells && point.y < fixedHeight)) {
        cell.row = -1;
    } else if (point.y < fixedHeight) {
        cell.row = find(m_arRowHeights, 0, m_nFixedRows, 0, point.y);
    } else {
        cell.row = find(m_arRowHeights, topLeft.row, m_nRows, fixedHeight, point.y);
        if (cell.row >= m_nRows) cell.row = -1;
    }
    return cell;
}

// The answer is cached, because painting and hit testing ask for it constantly. Code that moves a
// bar or changes sizes must set the cached row to -1, as SetScrollPos32 and ResetScrollBars do.
CGridCellId CGridCtrl::GetTopLeftNonFixedCell(BOOL forceRecalculation) {
    if (m_idTopLeftCell.IsValid() && !forceRecalculation) return m_idTopLeftCell;
    const int vertical = GetScrollPos32(SB_VERT);
    const int horizontal = GetScrollPos32(SB_HORZ);
    m_idTopLeftCell.col = m_nFixedCols;
    // The bar counts pixels but the view starts on a whole column, so a column the position has
    // partly passed is skipped entirely. With 80-pixel columns, position 100 makes the third
    // scrolled column the first in view. The last column is never passed.
    for (long right = 0; right < horizontal && m_idTopLeftCell.col < m_nCols - 1;) {
        right += GetColumnWidth(m_idTopLeftCell.col++);
    }
    m_idTopLeftCell.row = m_nFixedRows;
    for (long top = 0; top < vertical && m_idTopLeftCell.row < m_nRows - 1;) {
        top += GetRowHeight(m_idTopLeftCell.row++);
    }
    return m_idTopLeftCell;
}

// Walks from the top-left cell until the client area is full. The last row and column may be
// partly cut off, and they still count as visible.
CGridCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT rect, BOOL forceRecalculation) {
    CRect client;
    GetClientRect(&client);
    const CGridCellId topLeft = GetTopLeftNonFixedCell(forceRecalculation);

    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom) {
            // The extent is cut at the client edge, and leaving the loop here keeps row on the one
            // that crosses it.
            bottom = client.bottom;
            break;
        }
    }
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    if (rect) *rect = CRect(0, 0, right, bottom);
    // When the cells end before the client area does, the walk stops one past the last index, so
    // the minimum brings it back into the grid.
    return CGridCellRange(topLeft.row, topLeft.col, std::min(row, m_nRows - 1), std::min(col, m_nCols - 1));
}

BOOL CGridCtrl::IsCellVisible(int row, int col) {
    if (!IsWindow() || !IsValid(row, col)) return FALSE;
    const CGridCellId topLeft = GetTopLeftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col)) return FALSE;
    CRect client;
    GetClientRect(&client);
    // Walks from the first drawn position up to the cell: it is visible when its top-left
    // lies inside the client area.
    const auto inside = [](const std::vector<UINT>& sizes, int first, int last, long start, long limit) {
        for (int i = first; i <= last; ++i) {
            if (start >= limit) return false;
            start += static_cast<long>(sizes[i]);
        }
        return true;
    };
    const bool fixedCol = col < m_nFixedCols;
    const bool fixedRow = row < m_nFixedRows;
    return inside(m_arColWidths, fixedCol ? 0 : topLeft.col, col, fixedCol ? 0 : GetFixedColumnWidth(), client.right) &&
           inside(m_arRowHeights, fixedRow ? 0 : topLeft.row, row, fixedRow ? 0 : GetFixedRowHeight(), client.bottom);
}

BOOL CGridCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll) {
    // Hidden columns are refused, so sizing to the contents does not bring them back.
    if (col < 0 || col >= m_nCols || GetColumnWidth(col) <= 0) return FALSE;
    CClientDC dc(this);
    if (!dc.m_hDC) return FALSE;
    if (style == GVS_DEFAULT) style = static_cast<UINT>(m_nAutoSizeColumnStyle);
    // The style picks the rows to measure. With 1 fixed row of 10, header alone measures row 0,
    // data alone rows 1 to 9, and both together rows 0 to 9.
    const int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
    const int last = (style & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
    long width = 0;
    if (m_bVirtualMode) SendCacheHint(CGridCellRange(first, col, last, col));
    for (int row = first; row <= last; ++row) {
        if (CGridCellBase* cell = GetCell(row, col)) width = std::max<long>(width, cell->GetCellExtent(&dc).cx);
    }
    if (m_bVirtualMode) SendCacheHint(CGridCellRange());
    m_arColWidths[col] = static_cast<UINT>(width);
    // A caller sizing several columns can pass FALSE and reset the bars once at the end; until
    // then the ranges and the cached top-left cell still reflect the old widths.
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int row, BOOL resetScroll) {
    if (row < 0 || row >= m_nRows || GetRowHeight(row) <= 0) return FALSE;
    CClientDC dc(this);
    if (!dc.m_hDC) return FALSE;
    long height = 0;
    if (m_bVirtualMode) SendCacheHint(CGridCellRange(row, 0, row, m_nCols - 1));
    // Fixed and scrolled columns are both measured, so the row fits its header cell too.
    for (int col = 0; col < m_nCols; ++col) {
        if (CGridCellBase* cell = GetCell(row, col)) height = std::max<long>(height, cell->GetCellExtent(&dc).cy);
    }
    if (m_bVirtualMode) SendCacheHint(CGridCellRange());
    m_arRowHeights[row] = static_cast<UINT>(height);
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

// Scrolling ----------------------------------------------------------------------

CRect CGridCtrl::ClientRectWithoutBars() {
    // A bar takes its room only when it fits, so the room left from the client area cannot
    // tell a bar's width: the window's own frame can. Working the frame out is slow, and a
    // list being filled asks at every row: it is worked out again only for another style.
    const DWORD style = GetStyle() & ~(WS_VSCROLL | WS_HSCROLL);
    const DWORD exStyle = GetExStyle();
    if (!m_frame.known || m_frame.style != style || m_frame.exStyle != exStyle) {
        CRect frame(0, 0, 0, 0);
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        m_frame = {true, style, exStyle, frame};
    }
    CRect window;
    GetWindowRect(&window);
    return CRect(0, 0, std::max(0, window.Width() - m_frame.size.Width()),
                 std::max(0, window.Height() - m_frame.size.Height()));
}

void CGridCtrl::ResetScrollBars() {
    m_idTopLeftCell.row = -1;
    if (!m_bAllowDraw || !IsWindow()) return;

    const CRect rect = ClientRectWithoutBars();
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    if (rect.right - rect.left <= fixedWidth || rect.bottom - rect.top <= fixedHeight) {
        ShowScrollBars(SB_BOTH, FALSE);
        return;
    }

    long visibleWidth = rect.right - fixedWidth;
    long visibleHeight = rect.bottom - fixedHeight;
    const long contentWidth = GetVirtualWidth() - fixedWidth;
    const long contentHeight = GetVirtualHeight() - fixedHeight;
    if (visibleHeight < contentHeight) visibleWidth -= ScrollBarWidth();
    if (visibleWidth < contentWidth) visibleHeight -= ScrollBarHeight();

    const bool vertical = visibleHeight < contentHeight;
    ShowScrollBars(SB_VERT, vertical);
    m_nVScrollMax = vertical ? static_cast<int>(contentHeight - 1) : 0;
    const bool horizontal = visibleWidth < contentWidth;
    ShowScrollBars(SB_HORZ, horizontal);
    m_nHScrollMax = horizontal ? static_cast<int>(contentWidth - 1) : 0;

    // A bar drawn at once costs milliseconds, and a list being filled resets its bars at
    // every row: the new ranges are drawn with the frame's next paint, asked for once.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE | SIF_RANGE;
    info.nPage = m_nHScrollMax > 0 ? static_cast<UINT>(visibleWidth) : 0;
    info.nMax = m_nHScrollMax;
    SetScrollInfo(SB_HORZ, &info, FALSE);
    info.fMask |= SIF_DISABLENOSCROLL;
    info.nPage = m_nVScrollMax > 0 ? static_cast<UINT>(visibleHeight) : 0;
    info.nMax = m_nVScrollMax;
    SetScrollInfo(SB_VERT, &info, FALSE);
    InvalidateFrame();
}

void CGridCtrl::InvalidateFrame() {
    // While a frame paint is outstanding, further requests are dropped.
    if (m_bFramePending) return;
    m_bFramePending = true;
    CRect window, client;
    GetWindowRect(&window);
    // RedrawWindow expects its region in client coordinates, so the window rectangle is converted,
    // which normally makes its left and top negative.
    ScreenToClient(&window);
    GetClientRect(&client);
    CRgn frame, inside;
    if (!frame.CreateRectRgnIndirect(&window) || !inside.CreateRectRgnIndirect(&client)) return;
    // Taking the client area out of the window leaves only the border and bars, so the cells are
    // not repainted just because a range changed.
    frame.CombineRgn(&frame, &inside, RGN_DIFF);
    ::RedrawWindow(m_hWnd, nullptr, frame, RDW_FRAME | RDW_INVALIDATE);
}

void CGridCtrl::ShowScrollBars(UINT bar, BOOL show) {
    const struct {
        UINT bar;
        int bit;
        DWORD style;
    } bars[] = {{SB_HORZ, 1, WS_HSCROLL}, {SB_VERT, 2, WS_VSCROLL}};
    for (const auto& b : bars) {
        if (bar != b.bar && bar != SB_BOTH) continue;
        if (((GetStyle() & b.style) != 0) != (show != FALSE)) ShowScrollBar(b.bar, show);
        m_nBarState = show ? m_nBarState | b.bit : m_nBarState & ~b.bit;
    }
}

// Asks the bar itself because scroll messages carry only 16 bits of the position, too few for tall
// grids. Without a window or scroll information it returns 0.
int CGridCtrl::GetScrollPos32(int bar, BOOL getTrackPos) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = getTrackPos ? SIF_TRACKPOS : SIF_POS;
    if (!IsWindow() || !GetScrollInfo(bar, &info, info.fMask)) return 0;
    return getTrackPos ? info.nTrackPos : info.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int bar, int position, BOOL redraw) {
    // The first visible cell is derived from the position, so it must be worked out anew after
    // every move.
    m_idTopLeftCell.row = -1;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    // Windows limits the position to the bar's range and page, so the bar may end up elsewhere
    // than asked; read it back where that matters.
    return IsWindow() && SetScrollInfo(bar, &info, redraw);
}

void CGridCtrl::InvalidateScrolledArea(int bar) {
    CRect rect;
    GetClientRect(&rect);
    // Fixed columns stay put when scrolling sideways, so they are left out. The top edge is kept,
    // because the fixed rows above the scrolled columns move with them.
    if (bar == SB_HORZ) rect.left = GetFixedColumnWidth();
    if (bar == SB_VERT) rect.top = GetFixedRowHeight();
    InvalidateRect(&rect, TRUE);
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) {
    // Editing and the title tip are tied to a cell's place on screen, so both end before the cells
    // move.
    EndEditing();
    m_TitleTip.Hide();
    Scroll(SB_HORZ, code);
}

void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) {
    EndEditing();
    m_TitleTip.Hide();
    Scroll(SB_VERT, code);
}

// Serves both directions: positions are pixels, while line steps are whole rows or columns. The
// top-left cell is read before the switch, so the steps start from what is currently in view.
void CGridCtrl::Scroll(int bar, UINT code) {
    const bool horizontal = bar == SB_HORZ;
    const std::vector<UINT>& sizes = horizontal ? m_arColWidths : m_arRowHeights;
    const int count = horizontal ? m_nCols : m_nRows;
    const int fixedCount = horizontal ? m_nFixedCols : m_nFixedRows;
    const int maximum = horizontal ? m_nHScrollMax : m_nVScrollMax;
    const int position = GetScrollPos32(bar);
    const CGridCellId topLeft = GetTopLeftNonFixedCell();
    int first = horizontal ? topLeft.col : topLeft.row;
    CRect client;
    GetClientRect(&client);
    // A page is the part of the client area that scrolls, without the fixed cells.
    const int page = horizontal ? client.Width() - GetFixedColumnWidth() : client.Height() - GetFixedRowHeight();

    switch (code) {
    case SB_LINEDOWN:  // SB_LINERIGHT
        if (position < maximum && first >= 0) {
            while (first < count - 1 && sizes[first] < 1) ++first;
            // Moving by the size of the first shown entry brings the next one to the edge: with a
            // 20-pixel row first, position 160 becomes 180.
            if (first < count) SetScrollPos32(bar, position + static_cast<int>(sizes[first]));
            // Near the end the bar may refuse to move, so the position is read back and nothing is
            // repainted if it stayed the same.
            if (GetScrollPos32(bar) != position) InvalidateScrolledArea(bar);
        }
        break;
    case SB_LINEUP:  // SB_LINELEFT
        if (position > 0 && first > fixedCount) {
            int previous = first - 1;
            while (previous > fixedCount && sizes[previous] < 1) --previous;
            // Steps back by the size of the nearest shown entry before the view, not below 0.
            SetScrollPos32(bar, std::max(0, position - static_cast<int>(sizes[previous])));
            InvalidateScrolledArea(bar);
        }
        break;
    case SB_PAGEDOWN:  // SB_PAGERIGHT
        if (position < maximum) {
            // The limit here is the end of the range; Windows then lowers the position further so
            // that the last page stays full.
            SetScrollPos32(bar, std::min(maximum, position + page));
            InvalidateScrolledArea(bar);
        }
        break;
    case SB_PAGEUP:  // SB_PAGELEFT
        if (position > 0) {
            SetScrollPos32(bar, std::max(0, position - page));
            InvalidateScrolledArea(bar);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(bar, GetScrollPos32(bar, TRUE));
        m_idTopLeftCell.row = -1;
        // The view starts on whole cells, so dragging the thumb within one row changes nothing on
        // screen; a repaint is needed only when the first cell differs.
        if (GetTopLeftNonFixedCell() != topLeft) InvalidateScrolledArea(bar);
        break;
    case SB_TOP:  // SB_LEFT
        if (position > 0) {
            SetScrollPos32(bar, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:  // SB_RIGHT
        if (position < maximum) {
            SetScrollPos32(bar, maximum);
            Invalidate();
        }
        break;
    default: break;
    }
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
    if (m_bSizing || !IsWindow()) return;
    m_bSizing = true;
    if (!m_DropTarget.IsRegistered()) m_DropTarget.Register(this);
    EndEditing();
    CWnd::OnSize(type, cx, cy);
    ResetScrollBars();
    m_bSizing = false;
}

void CGridCtrl::EnsureVisible(int row, int col) {
    if (!m_bAllowDraw || !IsValid(row, col)) return;
    HWND focus = ::GetFocus();
    const CGridCellRange visible = GetVisibleNonFixedCellRange();

    // One step of a bar; false when the bar did not move (it is at its end, or the
    // window is too small to scroll at all), which ends every loop below.
    const auto step = [this](int bar, UINT code) {
        const int before = GetScrollPos32(bar);
        SendMessage(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, code, 0);
        return GetScrollPos32(bar) != before;
    };
    for (int c = visible.GetMaxCol() + 1; c <= col; ++c) {
        if (GetColumnWidth(c) > 0 && !step(SB_HORZ, SB_LINERIGHT)) break;
    }
    for (int c = visible.GetMinCol() - 1; c >= col; --c) {
        if (GetColumnWidth(c) > 0 && !step(SB_HORZ, SB_LINELEFT)) break;
    }
    for (int r = visible.GetMaxRow() + 1; r <= row; ++r) {
        if (GetRowHeight(r) > 0 && !step(SB_VERT, SB_LINEDOWN)) break;
    }
    for (int r = visible.GetMinRow() - 1; r >= row; --r) {
        if (GetRowHeight(r) > 0 && !step(SB_VERT, SB_LINEUP)) break;
    }

    CRect rect, client;
    GetClientRect(&client);
    if (GetCellRect(row, col, &rect)) {
        while (rect.right > client.right && rect.left > GetFixedColumnWidth() && step(SB_HORZ, SB_LINERIGHT)) {
            if (!GetCellRect(row, col, &rect)) break;
        }
        while (rect.bottom > client.bottom && rect.top > GetFixedRowHeight() && step(SB_VERT, SB_LINEDOWN)) {
            if (!GetCellRect(row, col, &rect)) break;
        }
    }
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

// The wheel --------------------------------------------------------------------

BOOL CGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    const bool pages = m_nRowsPerWheelNotch == -1;
    // Multiplying before dividing keeps partial notches useful: at 3 rows per notch, a delta of 40
    // gives 1 step, 120 gives 3 and -240 gives -6. In page mode one full notch is one page.
    const int steps = pages ? delta / WHEEL_DELTA : m_nRowsPerWheelNotch * delta / WHEEL_DELTA;
    const WPARAM code = pages ? (steps > 0 ? SB_PAGEUP : SB_PAGEDOWN) : (steps > 0 ? SB_LINEUP : SB_LINEDOWN);
    // Each step is a message of its own to OnVScroll, which also ends editing; with 0 steps none
    // is posted.
    for (int i = 0; i < std::abs(steps); ++i) PostMessage(WM_VSCROLL, code, 0);
    return CWnd::OnMouseWheel(flags, delta, point);
}

int CGridCtrl::ParseWheelScrollLines(const char* data, DWORD size, int defaultLines) {
    char text[129] = {};
    // Registry text need not end in a null, so at most 128 bytes go into a zeroed buffer of 129
    // and the last byte always ends the string.
    std::memcpy(text, data, std::min<DWORD>(size, 128));
    char* end = nullptr;
    const long lines = std::strtol(text, &end, 10);
    // An unmoved end pointer means no number was found. Text such as "abc" thus gives the default,
    // while "0" is a real setting of 0.
    return end == text ? defaultLines : static_cast<int>(lines);
}

int CGridCtrl::ReadRegistryWheelLines(HKEY root, LPCSTR subkey, int defaultLines) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return defaultLines;
    char data[128];
    DWORD size = sizeof data;
    const LONG read = ::RegQueryValueExA(key, "WheelScrollLines", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(key);
    // A missing value and one longer than the buffer both fail the query and give the default.
    return read == ERROR_SUCCESS ? ParseWheelScrollLines(data, size, defaultLines) : defaultLines;
}

int CGridCtrl::ReadMouseScrollLines() const {
    const int defaultLines = 3;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // Windows 95 does not offer the wheel setting through SystemParametersInfo, so the registry is
    // read there, and also when the version cannot be found out.
    const bool windows95 = !::GetVersionExA(&version) ||
                           (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion == 0);
    if (windows95) return ReadRegistryWheelLines(HKEY_CURRENT_USER, "Control Panel\\Desktop", defaultLines);
    UINT lines = defaultLines;
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return defaultLines;
    // The system's value for scrolling by pages becomes -1, which OnMouseWheel tests for before it
    // computes its steps.
    return lines == WHEEL_PAGESCROLL ? -1 : static_cast<int>(lines);
}
