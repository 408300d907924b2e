// The grid's header clicks, its drag image and printing. No list of the program sorts on
// a header click, starts a drag or prints, but the grid offers them.
#include "GridCtrl.h"

#include "framework/ImageList.h"
#include "framework/LateBound.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

#include <commdlg.h>
#include <ctime>

// ---------------------------------------------------------------------------- header clicks
void CGridCtrl::OnFixedRowClick(CGridCellId& cell) {
    if (!IsValid(cell)) return;
    if (m_bSortOnClick) {
        CWaitCursor wait;
        // A click on the column already sorted by flips the order, and another column starts
        // ascending: with m_nSortColumn 2 ascending, clicking 2 sorts descending and clicking 3
        // sorts ascending.
        const BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
        SortTextItems(cell.col, ascending);
        Invalidate();
    }
    if (m_bFixedColumnSelection) {
        // The mode must be set before OnSelecting, which switches on it. A click over the fixed
        // columns selects the whole grid instead of one column.
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
    }
}

void CGridCtrl::OnFixedColumnClick(CGridCellId& cell) {
    if (!IsValid(cell) || !m_bFixedRowSelection) return;
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

// Draws the current cell into a bitmap and returns it as a one-image list that the caller must
// delete. The result is null when there is no DC, no cell or cell rectangle, or a GDI step fails.
// The hot spot is written on success alone, as the image's bottom-right corner.
CImageList* CGridCtrl::CreateDragImage(CPoint* hotSpot) {
    CDC* screen = GetDC();
    if (!screen) return nullptr;
    CRect rect;
    CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
    CImageList* list = nullptr;
    if (cell && GetCellRect(m_idCurrentCell, &rect)) {
        rect.OffsetRect(-rect.left, -rect.top);
        CDC memory;
        CBitmap bitmap;
        if (memory.CreateCompatibleDC(screen) && bitmap.CreateCompatibleBitmap(screen, rect.Width(), rect.Height())) {
            {
                // The inner scope takes the bitmap out of the memory DC before Add, which needs a
                // bitmap that is not selected into a DC.
                CSelectObjectGuard select(memory, bitmap);
                cell->Draw(&memory, m_idCurrentCell.row, m_idCurrentCell.col, rect, FALSE);
            }
            list = new CImageList;
            if (!list->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1) ||
                list->Add(&bitmap, GetDefaultCell(FALSE, FALSE)->GetBackClr()) < 0) {
                delete list;
                list = nullptr;
            } else if (hotSpot) {
                *hotSpot = CPoint(rect.Width(), rect.Height());
            }
        }
    }
    ReleaseDC(screen);
    return list;
}

// ---------------------------------------------------------------------------- printing
namespace {

const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

void OffsetWindowOrg(CDC* dc, int dx, int dy) {
    ::OffsetWindowOrgEx(dc->m_hDC, dx, dy, nullptr);
}

// The title of the nearest window around the grid that has one.
CString OwnerTitle(CWnd* grid) {
    // For a popup window GetParent returns the owner, so the climb can go on past a dialog that
    // holds the grid. Windows with an empty title are passed over, and a title longer than 255
    // characters is cut.
    for (HWND window = ::GetParent(grid->GetSafeHwnd()); window; window = ::GetParent(window)) {
        char title[256] = {};
        if (::GetWindowTextA(window, title, sizeof(title)) > 0) return title;
    }
    return CString();
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

}  // namespace

void CGridCtrl::Print() {
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_hWnd;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    static const auto printDialog = AfxLateBound<decltype(&::PrintDlgA)>("comdlg32.dll", "PrintDlgA");
    if (!printDialog || !printDialog(&dialog) || !dialog.hDC) return;
    // PrintDlg allocates these two blocks because the structure came in with null handles, and the
    // caller has to free them. The returned DC already carries the chosen settings.
    if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);

    CDC printer;
    printer.Attach(dialog.hDC);
    printer.m_bPrinting = TRUE;
    const CString title = OwnerTitle(this);
    DOCINFOA document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = title.IsEmpty() ? "Grid" : title.GetString();
    if (::StartDocA(printer, &document) <= 0) return;
    CGridPrintInfo info;
    info.m_rectDraw = CRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
    // Must run before the loop: it lays out the pages and sets m_nMaxPage, which the loop and the
    // footer read.
    OnBeginPrinting(&printer, &info);
    for (info.m_nCurPage = 1; info.m_nCurPage <= info.m_nMaxPage; ++info.m_nCurPage) {
        // A page that fails ends the loop, but OnEndPrinting and EndDoc still run, so the font is
        // dropped and the document closed.
        if (::StartPage(printer) <= 0) break;
        OnPrint(&printer, &info);
        if (::EndPage(printer) <= 0) break;
    }
    OnEndPrinting(&printer, &info);
    ::EndDoc(printer);
}

void CGridCtrl::OnBeginPrinting(CDC* dc, CGridPrintInfo* info) {
    m_PrinterFont.DeleteObject();
    m_PrinterFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                             CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    {
        CSelectObjectGuard select(*dc, m_PrinterFont);
        const CSize alphabet = dc->GetTextExtent(kAlphabet, 52);
        // Margins, header, footer and gap are counted in these character units, so the size must
        // be known before the page is laid out below.
        m_CharSize = CSize(alphabet.cx / 52, alphabet.cy);
    }

    // The page is the grid's whole width plus the side margins, scaled onto the paper.
    m_PaperSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    // A grid 800 wide with margins of 4 + 4 characters, each 6 wide, gives 848 units. On paper of
    // 4800 by 6400 dots the height becomes 848 * 6400 / 4800 = 1131, so both axes scale by the
    // same factor and cells keep their proportions.
    m_LogicalPageSize.cx = GetVirtualWidth() + (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    m_LogicalPageSize.cy = m_PaperSize.cx > 0 ? MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx) : 0;
    // What remains for data rows after the column headings, header, footer, margins and two gaps,
    // one under the header and one above the footer.
    m_nPageHeight = m_LogicalPageSize.cy - GetFixedRowHeight() -
                    (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap + m_nTopMargin + m_nBottomMargin) * m_CharSize.cy;
    m_nPageWidth = m_LogicalPageSize.cx;

    // A row taller than a page gets a page of its own.
    m_nNumPages = 1;
    int filled = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        const int height = GetRowHeight(row);
        // With rows 20 high and a page height of 50, the third row would reach 60 and opens page
        // 2, so seven rows take four pages. OnPrint and PrintRowButtons repeat this test; if one
        // of the three differs, rows are lost or printed twice at the breaks.
        if (filled > 0 && filled + height > m_nPageHeight) {
            ++m_nNumPages;
            filled = 0;
        }
        filled += height;
    }
    info->m_nMaxPage = static_cast<UINT>(m_nNumPages);
}

void CGridCtrl::OnPrint(CDC* dc, CGridPrintInfo* info) {
    const int saved = dc->SaveDC();
    ::SetMapMode(dc->m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc->m_hDC, m_LogicalPageSize.cx, m_LogicalPageSize.cy, nullptr);
    ::SetViewportExtEx(dc->m_hDC, m_PaperSize.cx, m_PaperSize.cy, nullptr);
    // A negative window origin moves logical (0, 0) right and down by the margins. The offsets
    // below move it further down, so the header, headings and rows can each draw from y = 0.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, -m_nTopMargin * m_CharSize.cy);
    CSelectObjectGuard font(*dc, m_PrinterFont);

    info->m_rectDraw = CRect(0, 0, GetVirtualWidth(), m_nHeaderHeight * m_CharSize.cy);
    PrintHeader(dc, info);
    OffsetWindowOrg(dc, 0, -(m_nHeaderHeight + m_nGap) * m_CharSize.cy);

    info->m_rectDraw = CRect(0, 0, GetVirtualWidth(), GetFixedRowHeight());
    PrintColumnHeadings(dc, info);
    OffsetWindowOrg(dc, 0, -GetFixedRowHeight());

    // The rows of this page: pages break where the next row would not fit.
    int page = 1;
    int filled = 0;
    m_nCurrPrintRow = m_nFixedRows;
    // Replays the page breaks to find where this page starts. With one fixed row, rows 20 high and
    // a page height of 50, page 2 is found so: rows 1 and 2 fill 40, row 3 breaks, and
    // m_nCurrPrintRow becomes 3. For page 1 the loop body does not run and the first data row
    // stands.
    for (int row = m_nFixedRows; row < m_nRows && page < static_cast<int>(info->m_nCurPage); ++row) {
        const int height = GetRowHeight(row);
        if (filled > 0 && filled + height > m_nPageHeight) {
            ++page;
            filled = 0;
            m_nCurrPrintRow = row;
        }
        filled += height;
        if (page < static_cast<int>(info->m_nCurPage)) m_nCurrPrintRow = row + 1;
    }
    info->m_rectDraw = CRect(0, 0, GetVirtualWidth(), m_nPageHeight);
    PrintRowButtons(dc, info);

    // The footer is placed from the bottom of the page, not after the last row. With a page 1000
    // high, a footer of 2, a bottom margin of 1 and characters 10 high, the origin is -970, so the
    // footer covers 970 to 990.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx,
                     -m_LogicalPageSize.cy + (m_nFooterHeight + m_nBottomMargin) * m_CharSize.cy);
    info->m_rectDraw = CRect(0, 0, GetVirtualWidth(), m_nFooterHeight * m_CharSize.cy);
    PrintFooter(dc, info);
    dc->RestoreDC(saved);
}

void CGridCtrl::PrintColumnHeadings(CDC* dc, CGridPrintInfo*) {
    int y = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0) continue;
        int x = 0;
        for (int col = 0; col < m_nCols; ++col) {
            const int width = GetColumnWidth(col);
            if (width <= 0) continue;
            if (CGridCellBase* cell = GetCell(row, col))
                cell->PrintCell(dc, row, col, CRect(x, y, x + width - 1, y + height - 1));
            x += width;
        }
        y += height;
    }
}

void CGridCtrl::PrintRowButtons(CDC* dc, CGridPrintInfo*) {
    // Width 0 gives a pen one device pixel wide whatever the mapping, so the scaling onto the
    // paper does not thicken the grid lines.
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CSelectObjectGuard select(*dc, pen);
    int y = 0;
    for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
        const int height = GetRowHeight(row);
        // Tested before hidden rows are skipped, because the page count also tests them: a hidden
        // row after an oversized one opens a new page there and must stop this page too.
        if (y > 0 && y + height > m_nPageHeight) break;
        if (height <= 0) continue;
        int x = 0;
        for (int col = 0; col < m_nCols; ++col) {
            const int width = GetColumnWidth(col);
            if (width <= 0) continue;
            // Right and bottom are the last units inside the cell: a column 50 wide at x = 0 spans
            // 0 to 49, and the next starts at 50.
            const CRect rect(x, y, x + width - 1, y + height - 1);
            if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(dc, row, col, rect);
            // LineTo leaves out its end point, so the line runs one unit further to cover the
            // corner.
            if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) DrawLine(dc, rect.left, rect.bottom, rect.right + 1, rect.bottom);
            if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) DrawLine(dc, rect.right, rect.top, rect.right, rect.bottom + 1);
            x += width;
        }
        y += height;
    }
}

void CGridCtrl::MakeBoldPrinterFont(CFont& font) const {
    LOGFONTA bold = {};
    m_PrinterFont.GetLogFont(&bold);
    bold.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&bold);
}

void CGridCtrl::PrintHeader(CDC* dc, CGridPrintInfo* info) {
    // Declared before the guard, so the guard puts the old font back before this one is destroyed.
    // MakeBoldPrinterFont copies m_PrinterFont, which exists between OnBeginPrinting and
    // OnEndPrinting.
    CFont font;
    MakeBoldPrinterFont(font);
    CSelectObjectGuard select(*dc, font);
    dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    dc->DrawText(OwnerTitle(this), &rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) dc->DrawText(app->m_pszAppName, -1, &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    DrawLine(dc, rect.left, rect.bottom, rect.right, rect.bottom);
}

void CGridCtrl::PrintFooter(CDC* dc, CGridPrintInfo* info) {
    CFont font;
    MakeBoldPrinterFont(font);
    CSelectObjectGuard select(*dc, font);
    dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    DrawLine(dc, rect.left, rect.top, rect.right, rect.top);
    CString page;
    page.Format("Page %u of %u", info->m_nCurPage, info->m_nMaxPage);
    dc->DrawText(page, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    char now[128] = {};
    const time_t clock = time(nullptr);
    if (const tm* local = localtime(&clock)) strftime(now, sizeof(now), "%c", local);
    dc->DrawText(now, -1, &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
}

void CGridCtrl::OnEndPrinting(CDC*, CGridPrintInfo*) {
    m_PrinterFont.DeleteObject();
}
