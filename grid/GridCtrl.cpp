// The grid's model: construction, the window class, counts, rows, cells and items.
#include "GridCtrl.h"

#include "framework/Exception.h"
#include "framework/MessageBox.h"
#include "framework/Module.h"
#include "framework/Ole.h"

#include <algorithm>
#include <cstring>
#include <new>

// Keeps the grid's rows, columns and cells consistent while they are resized, inserted, deleted,
// edited and sorted. Cells belong to row objects in m_RowData, with row heights and column widths
// in parallel vectors and the selection in a separate map keyed by position. Structural changes
// first end an edit that is in their way, then destroy or create cells, adjust the counts, and
// finish by marking the grid modified. In virtual mode no cells are stored: GetCell hands out one
// shared cell, filled on request by a callback or the owner window.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

namespace {

// Shared by every grid of the process: InitWindow moves the window, which must not
// set up a grid again while one is being set up.
bool g_initialising = false;

}  // namespace

// The order matters: the system colours are read first because SetupDefaultCells uses them, and
// the default cells are set up before the counts because new rows and columns take their sizes and
// formats from them. A failed class registration throws, while a failed OLE start only shows a
// message.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols) : m_pRtcDefault(RUNTIME_CLASS(CGridCell)) {
    if (!RegisterWindowClass()) AfxThrowResourceException();
    if (!AfxOleInit()) AfxMessageBox("OLE initialization failed. Make sure that the OLE libraries are the correct version");

    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
    m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
    m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
    m_nRowsPerWheelNotch = ReadMouseScrollLines();

    SetupDefaultCells();
    // Starts equal to the stored shadow colour, which is how OnSysColorChange later recognises
    // that the background still follows the system.
    m_crGridBkColour = m_crShadow;

    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);

    m_SelectedCellMap.rehash(17);
    m_PrevSelectedCellMap.rehash(17);
    SetPrintMargins(2, 2, 4, 4, 1, 1, 1);
}

CGridCtrl::~CGridCtrl() {
    // Runs while the window still exists, because EndEditing does nothing without one.
    DeleteAllCells();
    if (IsWindow()) DestroyWindow();
    // A copy of the grid's text stays on the clipboard after the grid is gone.
    if (COleDataSource::GetClipboardOwner()) COleDataSource::FlushClipboard();
}

BOOL CGridCtrl::RegisterWindowClass() {
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The class is registered once per module, so a second grid finds it here and succeeds without
    // registering again.
    if (::GetClassInfoA(instance, GRIDCTRL_CLASSNAME, &wc)) return TRUE;
    // Windows sends double-click messages only to classes with CS_DBLCLKS. The two redraw styles
    // repaint the whole client area when its size changes.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush must be passed as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    return ::RegisterClassA(&wc) != 0;
}

// Fails if this object already has a window or no parent is given. The raw window is made first
// and then attached by subclassing; if attaching fails, it is destroyed here because no object has
// taken charge of it.
BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    if (m_hWnd || !parent) return FALSE;
    HWND window = ::CreateWindowExA(0, GRIDCTRL_CLASSNAME, "", style | WS_CHILD, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(),
                                    nullptr);
    if (!window) return FALSE;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    SetOwnsWindow();
    return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    InitWindow();
}

// Adds the sunken edge and makes Windows apply it. Returns FALSE, having done nothing, when called
// again during its own MoveWindow calls.
BOOL CGridCtrl::InitWindow() {
    if (g_initialising) return FALSE;
    g_initialising = true;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    CRect rect;
    GetWindowRect(&rect);
    // MoveWindow expects a child's position in its parent's client coordinates, but GetWindowRect
    // gives screen coordinates. The 2 converts both corners of the rectangle.
    if (HWND parent = ::GetParent(m_hWnd)) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    CRect grown(rect);
    grown.InflateRect(1, 1);
    // Windows works out the frame again when the size changes, so the window grows by one pixel on
    // each side and then returns. A rectangle of (10, 10, 110, 60) becomes (9, 9, 111, 61) and
    // goes back.
    MoveWindow(&grown);
    MoveWindow(&rect);
    g_initialising = false;
    return TRUE;
}

// Gives the ordinary default cell the window colours and the three fixed ones the button face
// colour. OnSysColorChange relies on these same pairings.
void CGridCtrl::SetupDefaultCells() {
    CGridDefaultCell* fixed[] = {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
    m_cellDefault.SetGrid(this);
    m_cellDefault.SetTextClr(m_crWindowText);
    m_cellDefault.SetBackClr(m_crWindowColour);
    for (CGridDefaultCell* cell : fixed) {
        cell->SetGrid(this);
        cell->SetTextClr(m_crWindowText);
        cell->SetBackClr(m_cr3DFace);
    }
}

// The corner, fixed both ways, is tested first; otherwise it would be taken for a plain fixed row.
// The const_cast lets const callers such as GetVirtualCell reach the defaults.
CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
    auto* self = const_cast<CGridCtrl*>(this);
    if (fixedRow && fixedCol) return &self->m_cellFixedRowColDef;
    if (fixedRow) return &self->m_cellFixedRowDef;
    if (fixedCol) return &self->m_cellFixedColDef;
    return &self->m_cellDefault;
}

// A negative value leaves that margin as it is, so one margin can be changed by passing -1 for the
// rest. The two arrays must keep the same order.
void CGridCtrl::SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap) {
    int* margins[] = {&m_nHeaderHeight, &m_nFooterHeight, &m_nLeftMargin, &m_nRightMargin,
                      &m_nTopMargin,    &m_nBottomMargin, &m_nGap};
    const int values[] = {header, footer, left, right, top, bottom, gap};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        if (values[i] >= 0) *margins[i] = values[i];
    }
}

// Counts ---------------------------------------------------------------------------

BOOL CGridCtrl::SetRowCount(int rows) {
    if (rows == m_nRows) return TRUE;
    if (rows < 0) return FALSE;
    // Must come before the cells go, since the open editor belongs to one of them. With rows 5, an
    // edit in row 5 or below ends and one in row 4 continues.
    EndEditingFrom(rows, 0);
    // A column of -1 makes the stored top-left cell an invalid id, so a position from the old
    // layout is not kept.
    m_idTopLeftCell.col = -1;
    if (rows < m_nFixedRows) m_nFixedRows = rows;
    if (m_idCurrentCell.row >= rows) SetFocusCell(-1, -1);

    // Runs only when shrinking, and before m_nRows drops: DestroyCell clears the selection through
    // SetItemState, which finds no cell past the count.
    for (int row = rows; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    }
    m_nRows = std::min(m_nRows, rows);

    BOOL result = TRUE;
    try {
        m_arRowHeights.resize(rows);
        m_RowData.resize(rows);
        for (int row = m_nRows; row < rows; ++row) {
            m_arRowHeights[row] = static_cast<UINT>(m_cellDefault.GetHeight());
            m_RowData[row].reset(new GridRow(m_nCols));
            for (int col = 0; col < m_nCols; ++col) (*m_RowData[row])[col].reset(CreateCell(row, col));
            // Counted only once the row is complete. Growing from 5 to 8 and failing in row 6
            // leaves m_nRows at 6, and the resizes below cut both vectors back to 6.
            ++m_nRows;
        }
    } catch (const std::bad_alloc&) {
        AfxOutOfMemoryMessage();
        result = FALSE;
    }
    m_arRowHeights.resize(m_nRows);
    m_RowData.resize(m_nRows);

    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    Refresh();
    return result;
}

// The counterpart of SetRowCount for columns, with the same order: end the edit, destroy surplus
// cells while the count still covers them, then lower the count and create new cells.
BOOL CGridCtrl::SetColumnCount(int cols) {
    if (cols == m_nCols) return TRUE;
    if (cols < 0) return FALSE;
    EndEditingFrom(0, cols);
    m_idTopLeftCell.col = -1;
    if (cols < m_nFixedCols) m_nFixedCols = cols;
    if (m_idCurrentCell.col >= cols) SetFocusCell(-1, -1);

    for (int row = 0; row < m_nRows; ++row) {
        for (int col = cols; col < m_nCols; ++col) DestroyCell(row, col);
    }
    m_nCols = std::min(m_nCols, cols);

    // A column counts once every row holds its cell, so that a memory failure leaves
    // every row as long as the column count says.
    BOOL result = TRUE;
    try {
        m_arColWidths.resize(cols);
        for (auto& row : m_RowData) row->resize(cols);
        for (int col = m_nCols; col < cols; ++col) {
            m_arColWidths[col] = static_cast<UINT>(m_cellFixedColDef.GetWidth());
            for (int row = 0; row < m_nRows; ++row) (*m_RowData[row])[col].reset(CreateCell(row, col));
            ++m_nCols;
        }
    } catch (const std::bad_alloc&) {
        AfxOutOfMemoryMessage();
        result = FALSE;
    }
    m_arColWidths.resize(m_nCols);
    // Drops a partly filled column after a failure. Going from 3 to 5 columns and failing in
    // column 4 leaves m_nCols at 4, and the rows are trimmed to match.
    for (auto& row : m_RowData) row->resize(m_nCols);

    SetModified(TRUE, -1, -1);
    ResetScrollBars();
    Refresh();
    return result;
}

// Changes how many leading rows are fixed, adding rows if the grid has too few. Returns FALSE for
// a negative count or if those rows cannot be added.
BOOL CGridCtrl::SetFixedRowCount(int fixedRows) {
    if (fixedRows == m_nFixedRows) return TRUE;
    if (fixedRows < 0) return FALSE;
    ClearSelection();
    m_idTopLeftCell.col = -1;
    if (fixedRows > m_nRows && !SetRowCount(fixedRows)) return FALSE;

    const int old = m_nFixedRows;
    // Visits only the rows whose status changes, in either direction: going from 1 to 3 or from 3
    // to 1 touches rows 1 and 2.
    for (int row = std::min(old, fixedRows); row < std::max(old, fixedRows); ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (!cell) continue;
            DWORD state = cell->GetState();
            if (fixedRows > old) {
                state |= GVIS_FIXED | GVIS_FIXEDROW;
            } else if (col < m_nFixedCols) {
                // The cell also lies in a fixed column, so it loses the row flag but keeps
                // GVIS_FIXED.
                state &= ~static_cast<DWORD>(GVIS_FIXEDROW);
            } else {
                state &= ~static_cast<DWORD>(GVIS_FIXED | GVIS_FIXEDROW);
            }
            cell->SetState(state);
            if (fixedRows > old || col >= m_nFixedCols) cell->SetTextClr(GridColorDefault);
        }
    }
    m_nFixedRows = fixedRows;
    Refresh();
    return TRUE;
}

// Mirrors SetFixedRowCount for columns, visiting in each row only the columns between the old and
// new counts.
BOOL CGridCtrl::SetFixedColumnCount(int fixedCols) {
    if (fixedCols == m_nFixedCols) return TRUE;
    if (fixedCols < 0) return FALSE;
    if (fixedCols > m_nCols && !SetColumnCount(fixedCols)) return FALSE;
    ClearSelection();
    m_idTopLeftCell.col = -1;

    const int old = m_nFixedCols;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = std::min(old, fixedCols); col < std::max(old, fixedCols); ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (!cell) continue;
            DWORD state = cell->GetState();
            bool resetColours = true;
            if (fixedCols > old) {
                state |= GVIS_FIXED | GVIS_FIXEDCOL;
            } else if (row < m_nFixedRows) {
                // A cell in a fixed row stays fixed and keeps its colours. With one fixed row,
                // going from 2 fixed columns to 1 takes only GVIS_FIXEDCOL from cell (0, 1).
                state &= ~static_cast<DWORD>(GVIS_FIXEDCOL);
                resetColours = false;
            } else {
                state &= ~static_cast<DWORD>(GVIS_FIXED | GVIS_FIXEDCOL);
            }
            cell->SetState(state);
            if (resetColours) {
                cell->SetTextClr(GridColorDefault);
                cell->SetBackClr(GridColorDefault);
            }
        }
    }
    m_nFixedCols = fixedCols;
    Refresh();
    return TRUE;
}

// Cells ----------------------------------------------------------------------------

CGridCellBase* CGridCtrl::GetCell(int row, int col) const {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
    if (m_bVirtualMode) return GetVirtualCell(row, col);
    const GridRow* cells = m_RowData[row].get();
    return cells ? (*cells)[col].get() : nullptr;
}

bool CGridCtrl::IsValid(const CGridCellRange& range) const {
    // Checking the maxima is enough, because a valid range has no minimum below zero or above its
    // maximum.
    return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

// Affects only cells created afterwards; existing ones keep their type. Classes not derived from
// CGridCellBase are refused because CreateCell casts to that base.
BOOL CGridCtrl::SetDefaultCellType(const CRuntimeClass* cellClass) {
    if (!cellClass || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
    m_pRtcDefault = cellClass;
    return TRUE;
}

// Returns a new cell that the caller must own, or null in virtual mode or when the object cannot
// be made. A cell in the corner gets the row, column and general fixed flags together.
CGridCellBase* CGridCtrl::CreateCell(int row, int col) {
    if (m_bVirtualMode || !m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) {
        return nullptr;
    }
    auto* cell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
    if (!cell) return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    DWORD state = cell->GetState();
    if (col < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (row < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
    cell->SetState(state);
    cell->SetFormat(cell->GetDefaultCell()->GetFormat());
    return cell;
}

void CGridCtrl::DestroyCell(int row, int col) {
    if (row < 0 || row >= static_cast<int>(m_RowData.size()) || !m_RowData[row]) return;
    GridRow& cells = *m_RowData[row];
    if (col < 0 || col >= static_cast<int>(cells.size())) return;
    // Takes the cell out of the selection map. This has to precede the reset, because SetItemState
    // returns early once the slot is empty and the map entry would remain.
    SetItemState(row, col, 0);
    cells[col].reset();
}

// Replaces a cell with one of another class, carrying over the old cell's contents by assignment.
// The new object is made first, so if that fails the old cell is untouched.
BOOL CGridCtrl::SetCellType(int row, int col, const CRuntimeClass* cellClass) {
    if (m_bVirtualMode || !IsValid(row, col) || !cellClass ||
        !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)) || !m_RowData[row]) {
        return FALSE;
    }
    std::unique_ptr<CGridCellBase> cell(static_cast<CGridCellBase*>(cellClass->CreateObject()));
    if (!cell) return FALSE;
    // The old cell is destroyed when the slot is reassigned, so its editor must close while it
    // still exists.
    if (GetEditingCell() == CGridCellId(row, col)) EndEditing();
    std::unique_ptr<CGridCellBase>& slot = (*m_RowData[row])[col];
    if (slot) *cell = *slot;
    cell->SetCoords(row, col);
    slot = std::move(cell);
    return TRUE;
}

// Rows -----------------------------------------------------------------------------

int CGridCtrl::InsertRow(LPCSTR heading, int, int position) {
    if (position < -1 || (position >= 0 && (position < m_nFixedRows || position >= m_nRows))) return -1;
    if (position >= 0) EndEditingFrom(position, 0);
    m_idTopLeftCell.col = -1;
    ClearSelection();
    // The heading goes into column 0, so a grid without columns gets one first.
    if (m_nCols == 0) SetColumnCount(1);

    if (position < 0) position = m_nRows;
    try {
        std::unique_ptr<GridRow> cells(new GridRow(m_nCols));
        for (int col = 0; col < m_nCols; ++col) (*cells)[col].reset(CreateCell(position, col));
        // The height is a placeholder until the heading can be measured. If the row insertion then
        // fails, the height is taken out again so that both vectors stay the same length.
        m_arRowHeights.insert(m_arRowHeights.begin() + position, 0);
        try {
            m_RowData.insert(m_RowData.begin() + position, std::move(cells));
        } catch (const std::bad_alloc&) {
            m_arRowHeights.erase(m_arRowHeights.begin() + position);
            throw;
        }
    } catch (const std::bad_alloc&) {
        AfxOutOfMemoryMessage();
        return -1;
    }
    // Must precede the text and height steps: for an appended row, GetCell would reject the new
    // index under the old count.
    ++m_nRows;

    SetItemText(position, 0, heading);
    const bool hasHeading = heading && *heading;
    m_arRowHeights[position] = static_cast<UINT>(hasHeading ? GetTextExtent(position, 0, heading).cy
                                                            : m_cellFixedRowDef.GetHeight());
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    return position;
}

// Removes the row from both parallel vectors and lowers the count. Deleting one of the fixed rows
// also lowers the number of fixed rows.
BOOL CGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= m_nRows) return FALSE;
    EndEditingFrom(row, 0);
    ClearSelection();
    if (!m_RowData[row]) return FALSE;
    for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    m_RowData.erase(m_RowData.begin() + row);
    m_arRowHeights.erase(m_arRowHeights.begin() + row);
    --m_nRows;
    if (row < m_nFixedRows) --m_nFixedRows;
    m_idTopLeftCell.col = -1;
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    return TRUE;
}

BOOL CGridCtrl::DeleteAllCells() {
    EndEditing();
    ClearSelection();
    m_arColWidths.clear();
    m_arRowHeights.clear();
    for (int row = 0; row < m_nRows; ++row) {
        // The counts are set to zero only after this loop, because DestroyCell needs them to clear
        // the selection entries.
        for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
    }
    m_RowData.clear();
    m_idCurrentCell = CGridCellId();
    m_idTopLeftCell = CGridCellId();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    return TRUE;
}

// Items ----------------------------------------------------------------------------

BOOL CGridCtrl::SetItem(const GridItemRecord* item) {
    if (!item || m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell) return FALSE;
    SetModified(TRUE, item->row, item->col);
    if (item->mask & GVIF_TEXT) cell->SetText(item->strText);
    if (item->mask & GVIF_PARAM) cell->SetData(item->lParam);
    if (item->mask & GVIF_IMAGE) cell->SetImage(item->iImage);
    // Goes through SetItemState rather than the cell itself, so that the selection map follows.
    // nState replaces the whole state and is not merged into it.
    if (item->mask & GVIF_STATE) SetItemState(item->row, item->col, item->nState);
    if (item->mask & GVIF_FORMAT) cell->SetFormat(item->nFormat);
    if (item->mask & GVIF_BKCLR) cell->SetBackClr(item->crBkClr);
    if (item->mask & GVIF_FGCLR) cell->SetTextClr(item->crFgClr);
    if (item->mask & GVIF_FONT) cell->SetFont(&item->lfFont);
    if (item->mask & GVIF_MARGIN) cell->SetMargin(item->nMargin);
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCSTR text, int) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return FALSE;
    cell->SetText(text);
    SetModified(TRUE, row, col);
    return TRUE;
}

// Returns a copy, which stays good in virtual mode after the shared cell is refilled.
CString CGridCtrl::GetItemText(int row, int col) const {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? CString(cell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return FALSE;
    cell->SetData(data);
    return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetData() : 0;
}

// Keeps the selection map in step with GVIS_SELECTED.
BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
    CGridCellBase* cell = GetCell(row, col);
    // Without a cell there is nothing to select: the map must not gain a phantom entry.
    if (!cell) return FALSE;
    const uint64_t key = SelectionKey(row, col);
    const bool inMap = m_SelectedCellMap.count(key) != 0;
    if (inMap && !(state & GVIS_SELECTED)) {
        m_SelectedCellMap.erase(key);
    } else if (!inMap && (state & GVIS_SELECTED)) {
        m_SelectedCellMap[key] = CGridCellId(row, col);
    }
    // In virtual mode the map is the only record of the selection, and GetVirtualCell reads it
    // back from there.
    if (!m_bVirtualMode) cell->SetState(state);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return FALSE;
    cell->SetBackClr(colour);
    return TRUE;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return FALSE;
    cell->SetTextClr(colour);
    return TRUE;
}

// With a row and column it marks or clears one cell; with -1 it sets the flag of the whole grid.
// Marking a cell also marks the grid, but clearing one does not clear the grid.
void CGridCtrl::SetModified(BOOL modified, int row, int col) {
    // A change in the sorted column, or to the whole grid, may break the sorted order, so the
    // column is no longer shown as sorted.
    if (col < 0 || col == m_nSortColumn) SetSortColumn(-1);
    if (row >= 0 && col >= 0) {
        CGridCellBase* cell = GetCell(row, col);
        if (cell && modified) {
            cell->SetState(cell->GetState() | GVIS_MODIFIED);
            m_bModified = TRUE;
        } else if (cell) {
            cell->SetState(cell->GetState() & ~static_cast<DWORD>(GVIS_MODIFIED));
        }
    } else {
        m_bModified = modified;
    }
    // Only an unmodified grid goes on to the sweep, which removes the flag from its cells.
    // SetModified(FALSE, -1, -1) therefore resets them all.
    if (m_bModified) return;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            if (CGridCellBase* cell = GetCell(r, c)) cell->SetState(cell->GetState() & ~static_cast<DWORD>(GVIS_MODIFIED));
        }
    }
}

BOOL CGridCtrl::GetModified(int row, int col) const {
    if (row < 0 || col < 0) return m_bModified;
    CGridCellBase* cell = GetCell(row, col);
    return cell && cell->IsModified();
}

CSize CGridCtrl::GetTextExtent(int row, int col, LPCSTR text) {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetTextExtent(text) : CSize(0, 0);
}

// Modes ----------------------------------------------------------------------------

void CGridCtrl::SetListMode(BOOL listMode) {
    ClearSelection();
    SetSortColumn(-1);
    m_bListMode = listMode;
    m_bFixedRowSelection = FALSE;
    Refresh();
}

void CGridCtrl::SetVirtualMode(BOOL virtualMode) {
    // Stored cells have no use in virtual mode, and a grid leaving it has none. This also sets the
    // row and column counts to 0, so callers must set them after switching.
    DeleteAllCells();
    m_bVirtualMode = virtualMode;
    Refresh();
}

void CGridCtrl::EnableSelection(BOOL enable) {
    ClearSelection();
    m_bEnableSelection = enable;
}

// FALSE only stops Refresh from invalidating the window. TRUE repaints at once, covering changes
// made in the meantime.
void CGridCtrl::SetRedraw(BOOL allow, BOOL resetScrollBars) {
    m_bAllowDraw = allow;
    if (!allow) return;
    if (resetScrollBars) ResetScrollBars();
    Refresh();
}

void CGridCtrl::Refresh() {
    if (IsWindow() && m_bAllowDraw) Invalidate(TRUE);
}

// Returns the position of the cell being edited, or (-1, -1) if neither candidate is editing.
CGridCellId CGridCtrl::GetEditingCell() const {
    // A double click edits the cell under it, which need not be the focus cell.
    for (const CGridCellId& id : {m_idEditingCell, m_idCurrentCell}) {
        const CGridCellBase* cell = GetCell(id.row, id.col);
        if (cell && cell->IsEditing()) return id;
    }
    return CGridCellId();
}

void CGridCtrl::EndEditing() {
    // The editors are the window's children: without it there is none to end.
    if (!IsWindow()) return;
    const CGridCellId editing = GetEditingCell();
    if (CGridCellBase* cell = GetCell(editing.row, editing.col)) cell->EndEdit();
}

// Ends an edit only when its cell is at or beyond both row and col. Passing 0 for one of them
// makes the test depend on the other alone.
void CGridCtrl::EndEditingFrom(int row, int col) {
    const CGridCellId editing = GetEditingCell();
    if (IsValid(editing) && editing.row >= row && editing.col >= col) EndEditing();
}

bool CGridCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_NCPAINT) m_bFramePending = false;
    return CWnd::OnMessage(message, wParam, lParam, result);
}

// Made on first use and then kept by the grid. A memory DC needs no window, so text can be
// measured before Create; null means it could not be made.
CDC* CGridCtrl::GetMeasureDC() {
    if (!m_measureDc.m_hDC) m_measureDc.CreateCompatibleDC(nullptr);
    return m_measureDc.m_hDC ? &m_measureDc : nullptr;
}

void CGridCtrl::OnSetFont(HFONT font, BOOL redraw) {
    CWnd::OnSetFont(font, redraw);
    LOGFONTA logFont = {};
    // A null font leaves the default cells as they are.
    if (!font || !::GetObjectA(font, sizeof logFont, &logFont)) return;
    CGridDefaultCell* cells[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
    for (CGridDefaultCell* cell : cells) cell->SetFont(&logFont);
    Refresh();
}

HFONT CGridCtrl::OnGetFont() {
    CFont* font = m_cellDefault.GetFontObject();
    return font ? static_cast<HFONT>(font->m_hObject) : nullptr;
}

// Moves only those colours that still equal the old system colour; a colour set to something else
// stays. The stored values are updated last because the comparisons need the old ones.
void CGridCtrl::OnSysColorChange() {
    CWnd::OnSysColorChange();
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    CGridDefaultCell* fixed[] = {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
    if (m_cellDefault.GetTextClr() == m_crWindowText) m_cellDefault.SetTextClr(windowText);
    if (m_cellDefault.GetBackClr() == m_crWindowColour) m_cellDefault.SetBackClr(::GetSysColor(COLOR_WINDOW));
    for (CGridDefaultCell* cell : fixed) {
        if (cell->GetTextClr() == m_crWindowText) cell->SetTextClr(windowText);
        if (cell->GetBackClr() == m_cr3DFace) cell->SetBackClr(::GetSysColor(COLOR_3DFACE));
    }
    if (m_crGridBkColour == m_crShadow) m_crGridBkColour = ::GetSysColor(COLOR_3DSHADOW);
    m_crWindowText = windowText;
    m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
    m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
    m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
}

// Virtual mode ---------------------------------------------------------------------

LRESULT CGridCtrl::SendDisplayRequest(GridDisplayRequest* request) {
    if (!IsWindow()) return 0;
    request->hdr.hwndFrom = m_hWnd;
    request->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    request->hdr.code = LVN_GETDISPINFO;
    CWnd* owner = GetOwner();
    if (!owner || !owner->IsWindow()) return 0;
    // SendMessage waits for the owner, so the request is filled in by the time this returns.
    return owner->SendMessage(WM_NOTIFY, request->hdr.idFrom, reinterpret_cast<LPARAM>(request));
}

// Fills the request with the defaults for this position before asking, so the callback or owner
// needs to supply only what differs.
CGridCellBase* CGridCtrl::GetVirtualCell(int row, int col) const {
    // One request and one cell for the whole process, valid until the next call.
    static GridDisplayRequest request;
    static CGridCell cell;
    const CGridCellBase* defaults = GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols);
    GridItemRecord& item = request.item;
    item.row = row;
    item.col = col;
    item.mask = 0xFFFFFFFF;
    item.nFormat = defaults->GetFormat();
    item.iImage = defaults->GetImage();
    item.crBkClr = defaults->GetBackClr();
    item.crFgClr = defaults->GetTextClr();
    item.lParam = defaults->GetData();
    if (const LOGFONTA* font = defaults->GetFont()) item.lfFont = *font;
    item.nMargin = defaults->GetMargin();
    // The request is reused, so without this the text of the previous cell would show wherever the
    // owner supplies none.
    item.strText.Empty();
    item.nState = 0;
    if (m_SelectedCellMap.count(SelectionKey(row, col))) item.nState |= GVIS_SELECTED;
    if (row < m_nFixedRows) item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
    if (col < m_nFixedCols) item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (m_idCurrentCell == CGridCellId(row, col)) item.nState |= GVIS_FOCUSED;

    auto* self = const_cast<CGridCtrl*>(this);
    // A callback takes the place of the notification message; the two are never both used for one
    // cell.
    if (m_pfnCallback) {
        m_pfnCallback(&request, m_lParam);
    } else {
        self->SendDisplayRequest(&request);
    }
    cell.Reset();
    cell.SetGrid(self);
    cell.SetCoords(row, col);
    cell.SetState(item.nState);
    cell.SetText(item.strText);
    cell.SetFormat(item.nFormat);
    cell.SetImage(item.iImage);
    cell.SetBackClr(item.crBkClr);
    cell.SetTextClr(item.crFgClr);
    cell.SetData(item.lParam);
    cell.SetFont(&item.lfFont);
    cell.SetMargin(item.nMargin);
    return &cell;
}

// Sorting --------------------------------------------------------------------------

void CGridCtrl::SetSortColumn(int col) {
    if (col != -1 && (col < 0 || col >= m_nCols)) return;
    if (m_nSortColumn >= 0) RedrawCell(0, m_nSortColumn);
    m_nSortColumn = col;
    if (col >= 0) RedrawCell(0, col);
}

// Compares bytes, so case counts and numbers sort as text: "10" comes before "9" and "Z" before
// "a". A missing cell compares equal to anything.
int CGridCtrl::CompareCellText(const CGridCellBase* a, const CGridCellBase* b, LPARAM) {
    return a && b ? std::strcmp(a->GetText(), b->GetText()) : 0;
}

BOOL CGridCtrl::SortTextItems(int col, BOOL ascending, LPARAM data) {
    return SortItems(m_pfnCompare ? m_pfnCompare : CompareCellText, col, ascending, data);
}

// Sorts the rows below the fixed ones by one column. With fewer than two such rows there is
// nothing to order and the result is FALSE.
BOOL CGridCtrl::SortItems(CompareFunc compare, int col, BOOL ascending, LPARAM data) {
    if (!compare || col < 0 || col >= m_nCols) return FALSE;
    EndEditingFrom(m_nFixedRows, 0);
    SetSortColumn(col);
    m_bAscending = ascending;
    ClearSelection();
    return SortRange(compare, col, ascending, data, m_nFixedRows, m_nRows - 1);
}

// A quicksort on the rows low to high, inclusive. Texts 3, 1, 2 in rows 1 to 3 take pivot "1":
// rows 1 and 2 swap to give 1, 3, 2, then rows 2 to 3 are sorted to give 1, 2, 3. Rows with equal
// texts may change their relative order.
BOOL CGridCtrl::SortRange(CompareFunc compare, int col, BOOL ascending, LPARAM data, int low, int high) {
    if (high <= low) return FALSE;
    // The pivot is held as a cell pointer and not a row number. SwapRows moves whole rows without
    // moving their cells, so it keeps pointing at the same cell.
    const CGridCellBase* pivot = GetCell((low + high) / 2, col);
    const int sign = ascending ? 1 : -1;
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        while (lo < high && sign * compare(GetCell(lo, col), pivot, data) < 0) ++lo;
        while (hi > low && sign * compare(GetCell(hi, col), pivot, data) > 0) --hi;
        if (lo <= hi) {
            // Equal texts are not swapped, but both indexes still advance, which keeps the loop
            // moving on repeated values.
            if (compare(GetCell(lo, col), GetCell(hi, col), data) != 0) SwapRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    // lo and hi have crossed, so the two remaining parts do not overlap and each is smaller than
    // the whole, which ends the recursion.
    if (low < hi) SortRange(compare, col, ascending, data, low, hi);
    if (lo < high) SortRange(compare, col, ascending, data, lo, high);
    return TRUE;
}

// Exchanges the row pointers and heights, then tells the cells their new row, since each cell
// stores its own coordinates.
void CGridCtrl::SwapRows(int a, int b) {
    std::swap(m_RowData[a], m_RowData[b]);
    std::swap(m_arRowHeights[a], m_arRowHeights[b]);
    for (int col = 0; col < m_nCols; ++col) {
        if (CGridCellBase* cell = GetCell(a, col)) cell->SetCoords(a, col);
        if (CGridCellBase* cell = GetCell(b, col)) cell->SetCoords(b, col);
    }
}
