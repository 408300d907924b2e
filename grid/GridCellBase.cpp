/*
 * Draws and measures cells from what the virtual getters return, so a derived class changes the
 * result by answering differently. Draw works inwards on its own copy of the rectangle:
 * background, header edges, margin, image, sort arrow, then the text in what is left.
 * GetCellExtent starts from GetTextExtent and adds the image. Unset attributes come from the
 * grid's default cell, so Draw returns FALSE for a cell without a grid.
 */
#include "GridCellBase.h"

#include "GridCtrl.h"
#include "framework/Dc.h"
#include "framework/ImageList.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

namespace {

COLORREF SkinColour(COLORREF skinValue, int systemColour) {
    // Zero stands for a colour the skin leaves unset, and callers also pass it when there is no
    // skin block.
    return skinValue ? skinValue : ::GetSysColor(systemColour);
}

void FillWith(CDC* dc, const CRect& rect, COLORREF colour) {
    CBrush brush;
    if (brush.CreateSolidBrush(colour)) dc->FillRect(rect, &brush);
}

void FrameWith(CDC* dc, const CRect& rect, COLORREF colour) {
    CBrush brush;
    if (brush.CreateSolidBrush(colour)) dc->FrameRect(rect, &brush);
}

}  // namespace

CGridCellBase* CGridCellBase::GetDefaultCell() const {
    CGridCtrl* grid = GetGrid();
    return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& other) {
    if (this == &other) return *this;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    // A font taken from the default cell is passed on as null, so the copy keeps following its
    // default cell instead of holding on to the present font.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    return *this;
}

bool CGridCellBase::GetImageSize(CSize& size) const {
    CGridCtrl* grid = GetGrid();
    if (!grid || GetImage() < 0 || !grid->GetImageList()) return false;
    IMAGEINFO info = {};
    if (!grid->GetImageList()->GetImageInfo(GetImage(), &info)) return false;
    // Both ends are counted: a rectangle from 0 to 16 measures 17.
    size = CSize(info.rcImage.right - info.rcImage.left + 1, info.rcImage.bottom - info.rcImage.top + 1);
    return true;
}

void CGridCellBase::DrawColours(const CGridCellBase& defaultCell, COLORREF& text, COLORREF& back,
                                BOOL& erase) const {
    text = GetTextClr() == GridColorDefault ? defaultCell.GetTextClr() : GetTextClr();
    back = defaultCell.GetBackClr();
    if (GetBackClr() != GridColorDefault) {
        back = GetBackClr();
        erase = TRUE;
    }
}

void CGridCellBase::PaintSkinnedBackground(CDC* dc, CRect& rect, BOOL erase, COLORREF back, COLORREF& text) {
    CGridCtrl* grid = GetGrid();
    const GridSkinBlock* skin = grid->GetSkinBlock();
    const COLORREF selection = SkinColour(skin ? skin->Cell_Sel_Color : 0, COLOR_HIGHLIGHT);
    const COLORREF selectionText = SkinColour(skin ? skin->Cell_Sel_Text_Color : 0, COLOR_HIGHLIGHTTEXT);
    if (IsFocused() || IsDropHighlighted()) {
        if (IsSelected()) {
            back = selection;
            text = selectionText;
            erase = TRUE;
        }
        const bool gridLines = grid->GetGridLines() != GVL_NONE;
        // The cell includes its right and bottom edges but a fill leaves them out, so the
        // rectangle grows by one: a right edge of 29 becomes 30, and pixel 29 is painted. With
        // grid lines it shrinks again before the frame is drawn, which keeps the frame off the
        // last column and row. The caller gets the rectangle back unchanged either way.
        rect.right++;
        rect.bottom++;
        if (erase) FillWith(dc, rect, back);
        if (gridLines) {
            rect.right--;
            rect.bottom--;
        }
        if (grid->GetFrameFocusCell()) FrameWith(dc, rect, text);
        if (!gridLines) {
            rect.right--;
            rect.bottom--;
        }
    } else if (IsSelected()) {
        // Filled even when erase is off, since the selection colour must replace what was there.
        FillWith(dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), selection);
        text = selectionText;
    } else if (erase) {
        FillWith(dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), back);
    }
}

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
    CGridCtrl* grid = GetGrid();
    CGridCellBase* defaultCell = GetDefaultCell();
    // These checks come before SaveDC, so an early return leaves no saved state behind.
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0 || !defaultCell) return FALSE;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    COLORREF textColour, backColour;
    DrawColours(*defaultCell, textColour, backColour, erase);

    const bool gridLines = grid->GetGridLines() != GVL_NONE;
    if (grid->GetSkinnedDraw()) {
        PaintSkinnedBackground(dc, rect, erase, backColour, textColour);
        dc->SetTextColor(textColour);
        if (IsFocused() || IsDropHighlighted()) {
            rect.top++;
            rect.right--;
            rect.bottom--;
        }
    }

    if (IsFixed() && gridLines) {
        const CGridCellId focus = grid->GetFocusCell();
        const bool onFocusLine =
            grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col);
        CPen darkShadow(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
        // Declared after the pens, the guard is destroyed first and puts the old pen back before
        // they go.
        CSelectObjectGuard pen(dc->m_hDC, darkShadow.m_hObject);
        if (onFocusLine && !grid->GetSkinnedDraw()) {
            rect.right++;
            rect.bottom++;
            dc->DrawEdge(rect, BDR_SUNKENINNER, BF_RECT);
        } else {
            if (!onFocusLine && !grid->GetSkinnedDraw()) {
                dc->SelectObject(&highlight);
                dc->MoveTo(rect.right, rect.top);
                dc->LineTo(rect.left, rect.top);
                dc->LineTo(rect.left, rect.bottom);
                dc->SelectObject(&darkShadow);
            }
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.right, rect.bottom);
            // LineTo leaves out its end point, so the line aims at left - 1 to paint the pixel at
            // left.
            dc->LineTo(rect.left - 1, rect.bottom);
        }
        rect.DeflateRect(1, 1);
    }

    // When printing, the text keeps the font already selected in the DC.
    if (!dc->IsPrinting() && GetFontObject()) dc->SelectObject(GetFontObject());

    const int margin = static_cast<int>(GetMargin());
    rect.DeflateRect(margin, 0);

    CSize image;
    // rect has already lost its margins here. With margin 3, a cell from 0 to 20 is now 3 to 17;
    // an image 16 wide ends at 19, within the limit of 23, and is drawn.
    if (GetImageSize(image) && rect.left + image.cx <= rect.right + 2 * margin &&
        rect.top + image.cy <= rect.bottom + 2 * margin) {
        grid->GetImageList()->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }

    // Comes before the text because it shortens rect, which keeps the header's text clear of the
    // arrow.
    if (row == 0 && col == grid->GetSortColumn()) DrawSortArrow(dc, rect);

    GetTextRect(rect);
    dc->DrawText(GetText(), -1, rect, GetFormat() | DT_NOPREFIX);

    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT rect) {
    CSize image;
    // With margin 3 and an image 17 wide the text starts 20 further right.
    if (GetImageSize(image)) rect->left += static_cast<int>(GetMargin()) + image.cx;
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCSTR text, CDC* dc) {
    CGridCtrl* grid = GetGrid();
    CGridCellBase* defaultCell = GetDefaultCell();
    // The cast relies on the grid's default cells being CGridDefaultCell objects.
    auto* defaults = static_cast<CGridDefaultCell*>(defaultCell);
    const CSize defaultSize = defaults ? CSize(defaults->GetWidth(), defaults->GetHeight()) : CSize();
    const bool hasText = text && *text;

    // Texts measure alike in every screen DC: the grid keeps one for measuring rather than
    // taking one of its window for each text.
    if (!dc && hasText && grid && grid->GetSafeHwnd()) dc = grid->GetMeasureDC();
    if (!dc || !hasText) return defaultSize;

    CFont* font = GetFontObject();
    CSelectObjectGuard selected(dc->m_hDC, font ? font->m_hObject : nullptr);
    CSize size;
    const DWORD format = GetFormat();
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        // The widest line between newlines sets the wrapping width, and DT_CALCRECT then finds the
        // height without drawing. For "ab\ncd" the lines start at 0 and 3, and a start of 6 ends
        // the loop.
        int widest = 0;
        CString all(text);
        for (int start = 0; start <= all.GetLength();) {
            int end = all.Find('\n', start);
            if (end < 0) end = all.GetLength();
            widest = std::max<int>(widest, dc->GetTextExtent(all.Mid(start, end - start)).cx);
            start = end + 1;
        }
        CRect calculated(0, 0, widest + 1, 0);
        dc->DrawText(text, -1, calculated, format | DT_CALCRECT);
        size = calculated.Size();
    } else {
        size = dc->GetTextExtent(text, lstrlenA(text));
    }
    TEXTMETRICA metrics = {};
    dc->GetTextMetrics(&metrics);
    size.cx += metrics.tmOverhang;

    const int margin = static_cast<int>(GetMargin());
    // A text of 50 by 16 with margin 3 becomes 62 by 22.
    size.cx += 4 * margin;
    size.cy += 2 * margin;
    const LOGFONTA* logFont = GetFont();
    // Escapement counts tenths of a degree, so these texts are turned by a quarter. The sides
    // change places and the new height is widened too: 62 by 22 becomes 22 by 74.
    if (logFont && (logFont->lfEscapement == 900 || logFont->lfEscapement == -900)) {
        std::swap(size.cx, size.cy);
        size.cy += 4 * margin;
    }
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc) {
    CSize size = GetTextExtent(GetText(), dc);
    CSize image;
    if (GetImageSize(image)) {
        // Image and text stand side by side, so their widths add up while the taller one sets the
        // height.
        size.cx += image.cx;
        size.cy = std::max(size.cy, image.cy);
    }
    return size;
}

// Refuses to edit; a cell type with an editor overrides this.
BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

BOOL CGridCellBase::ValidateEdit(LPCSTR) { return TRUE; }

void CGridCellBase::OnMouseHover(CPoint) {}
void CGridCellBase::OnClick(CPoint) {}
void CGridCellBase::OnClickDown(CPoint) {}
void CGridCellBase::OnRClick(CPoint) {}
void CGridCellBase::OnDblClick(CPoint) {}

BOOL CGridCellBase::OnSetCursor() {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}
