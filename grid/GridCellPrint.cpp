// A cell on paper (its colours only when the grid prints in colour, no selection or focus),
// and the header's sort arrow.
#include "GridCtrl.h"

#include "framework/ImageList.h"

namespace {

// The grey a colour turns into on a printer of two colours.
COLORREF AsGrey(COLORREF colour) {
    // The weights add up to 1, so the result stays within a byte, and the cast drops the fraction:
    // pure red gives 76.5 and so 76.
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
    // All refusals come before SaveDC, so a FALSE result leaves the DC as it was.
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
            // A fill leaves out the right and bottom edge of its rectangle. One pixel more makes a
            // cell from 0 to 50 cover column 50 as well, where the right frame line is drawn.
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
        // LineTo does not draw its end point, so the line aims at left - 1 to include the corner
        // pixel.
        Line(dc, ::GetSysColor(COLOR_3DDKSHADOW), CPoint(rect.right, rect.bottom), CPoint(rect.left - 1, rect.bottom));
        // Keeps the image and the text off the frame lines just drawn.
        rect.DeflateRect(1, 1);
    }

    const int margin = static_cast<int>(GetMargin());
    rect.left += margin;
    rect.right -= margin;
    CSize image;
    if (GetImageSize(image)) {
        if (rect.left + image.cx <= rect.right + 2 * margin && rect.top + image.cy <= rect.bottom + 2 * margin)
            grid->GetImageList()->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
        // The text moves past the image's width even when the image was too large to be drawn.
        rect.left += image.cx + margin;
    }
    const UINT format = GetFormat();
    // A format of -1 means none is set; passed on as it is, it would switch on every DrawText
    // flag. DT_NOPREFIX prints an ampersand as itself.
    dc->DrawText(GetText(), -1, &rect, (format == static_cast<UINT>(-1) ? 0 : format) | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}

void CGridCellBase::DrawSortArrow(CDC* dc, CRect& rect) {
    int size = dc->GetTextExtent("M", 1).cy - 4;
    if (size >= rect.Height()) size = rect.Height() - 4;
    const LOGFONTA* font = GetFont();
    // Escapement counts tenths of a degree, so 900 is text running upward.
    const bool vertical = font && font->lfEscapement == 900;
    const int margin = static_cast<int>(GetMargin());
    // With no room for the arrow, nothing is drawn and rect keeps its width.
    if (size <= 0 || rect.left + size >= rect.right + 2 * margin) return;

    // The arrow's box stands 2 pixels above the bottom, at the right edge, or centred for vertical
    // text. With right 100, bottom 20 and size 12 it starts at (88, 6).
    const int base = rect.bottom - size - 2;
    const int left = vertical ? (rect.right - size + rect.left) / 2 : rect.right - size;
    const COLORREF light = ::GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    // Ascending points up, descending down. The light outline lies one pixel right and down, and
    // the shadow outline is drawn over it.
    if (GetGrid()->GetSortAscending()) {
        Line(dc, light, CPoint(left + 1, base + size + 1), CPoint(left + size / 2 + 1, base + 1));
        Line(dc, light, CPoint(left + size / 2 + 1, base + 1), CPoint(left + size + 1, base + size + 1));
        Line(dc, light, CPoint(left + size + 1, base + size + 1), CPoint(left + 1, base + size + 1));
        Line(dc, shadow, CPoint(left, base + size), CPoint(left + size / 2, base));
        Line(dc, shadow, CPoint(left + size / 2, base), CPoint(left + size, base + size));
        Line(dc, shadow, CPoint(left + size, base + size), CPoint(left, base + size));
    } else {
        Line(dc, light, CPoint(left + 1, base + 1), CPoint(left + size / 2 + 1, base + size + 1));
        Line(dc, light, CPoint(left + size / 2 + 1, base + size + 1), CPoint(left + size + 1, base + 1));
        Line(dc, light, CPoint(left + size + 1, base + 1), CPoint(left + 1, base + 1));
        Line(dc, shadow, CPoint(left, base), CPoint(left + size / 2, base + size));
        Line(dc, shadow, CPoint(left + size / 2, base + size), CPoint(left + size, base));
        Line(dc, shadow, CPoint(left + size, base), CPoint(left, base));
    }
    // rect belongs to the caller: narrowing it keeps the heading text clear of the arrow.
    if (!vertical) rect.right -= size;
}
