// What the grid tests share: lists filled as the views fill them, and a 24-bit canvas.
#pragma once

#include "framework/Dc.h"
#include "framework/Gdi.h"
#include "grid/GridCtrl.h"

// A header row of titles "title0"... and dataRows rows of texts, as the views build them.
void FillList(CGridCtrl& grid, int dataRows, int cols = 3);
// The same with empty texts, for looking at pixels.
void FillBlankList(CGridCtrl& grid, int dataRows, int cols, int rowHeight, int colWidth);

// A 24-bit memory DC of its own size, filled with one colour.
class CCanvas24 {
public:
    CCanvas24(int width, int height, COLORREF fill);
    ~CCanvas24();
    CCanvas24(const CCanvas24&) = delete;
    CCanvas24& operator=(const CCanvas24&) = delete;
    CDC& Dc() { return m_dc; }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};
