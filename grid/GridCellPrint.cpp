// A cell on paper: its colours only when the grid prints in colour, no selection or focus.
#include "GridCtrl.h"

#include "framework/ImageList.h"

namespace {

// The grey a colour turns into on a printer of two colours.
COLORREF AsGrey(COLORREF colour) {
    const int grey = static_cast<int>(GetRValue(colour) * 0.3 + GetGValue(colour) * 0.59 + GetBValue(colour) * 0.11);
    return RGB(grey, grey, grey);
}

void Line(CDC* dc, COLORREF colour, POINT from, POINT to) {
    CPen pen(PS_SOLID, 0, colour);
    CSelectObjectGuard select(*dc, pen);
    dc->MoveTo(from);
    dc->LineTo(to);
}

}  // namespace

BOOL CGridCellBase::PrintCell(CDC* dc, int, int, CRect rect) {
    CGridCtrl* grid = GetGrid();
    const CGridCellBase* defaultCell = GetDefaultCell();
    if (!grid || !dc || !defaultCell) return FALSE;
    if (rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    if (grid->GetShadedPrintOut()) {
        const bool ownBack = GetBackClr() != GridColorDefault;
        const COLORREF back = ownBack ? GetBackClr() : defaultCell->GetBackClr();
        COLORREF text = GetTextClr() != GridColorDefault ? GetTextClr() : defaultCell->GetTextClr();
        // Two colours: a cell without a back colour of its own keeps white paper.
        if (dc->GetDeviceCaps(NUMCOLORS) == 2 && !ownBack) text = AsGrey(text);
        if (ownBack) {
            CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
            dc->FillSolidRect(&fill, back);
        }
        dc->SetTextColor(text);
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }

    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        Line(dc, ::GetSysColor(COLOR_3DHIGHLIGHT), CPoint(rect.right, rect.top), CPoint(rect.left, rect.top));
        Line(dc, ::GetSysColor(COLOR_3DHIGHLIGHT), CPoint(rect.left, rect.top), CPoint(rect.left, rect.bottom));
        Line(dc, ::GetSysColor(COLOR_3DDKSHADOW), CPoint(rect.right, rect.top), CPoint(rect.right, rect.bottom));
        Line(dc, ::GetSysColor(COLOR_3DDKSHADOW), CPoint(rect.right, rect.bottom), CPoint(rect.left - 1, rect.bottom));
        rect.DeflateRect(1, 1);
    }

    const int margin = static_cast<int>(GetMargin());
    rect.left += margin;
    rect.right -= margin;
    CSize image;
    if (GetImageSize(image)) {
        if (rect.left + image.cx <= rect.right + 2 * margin && rect.top + image.cy <= rect.bottom + 2 * margin)
            grid->GetImageList()->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
        rect.left += image.cx + margin;
    }
    const UINT format = GetFormat();
    dc->DrawText(GetText(), -1, &rect, (format == static_cast<UINT>(-1) ? 0 : format) | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}
