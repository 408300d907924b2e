/*
 * Fills a grid with one fixed header row over data rows, either with texts or blank at given pixel
 * sizes, and keeps a 24-bit DIB section selected in a memory DC. The canvas remembers the bitmap
 * it displaced, so that its destructor can put that one back before deleting its own.
 */
#include "GridTestSupport.h"

#include <string>

void FillList(CGridCtrl& grid, int dataRows, int cols) {
    grid.SetRowCount(1);
    grid.SetColumnCount(cols);
    for (int c = 0; c < cols; ++c) grid.SetItemText(0, c, ("title" + std::to_string(c)).c_str());
    grid.SetFixedRowCount(1);
    for (int r = 0; r < dataRows; ++r) {
        const int row = grid.InsertRow(("row" + std::to_string(r)).c_str(), 1, -1);
        for (int c = 1; c < cols; ++c) grid.SetItemText(row, c, ("cell" + std::to_string(r) + std::to_string(c)).c_str());
    }
}

void FillBlankList(CGridCtrl& grid, int dataRows, int cols, int rowHeight, int colWidth) {
    grid.SetRowCount(dataRows + 1);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    for (int r = 0; r <= dataRows; ++r) grid.SetRowHeight(r, rowHeight);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, colWidth);
}

CCanvas24::CCanvas24(int width, int height, COLORREF fill) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down: the first row of bits is the top line.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_previous = SelectObject(m_dc, m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, fill);
}

// GDI does not delete a bitmap that is still selected into a DC.
CCanvas24::~CCanvas24() {
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
}
