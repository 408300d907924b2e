/*
 * Paints the cell as a push button with its text, and on a click flips a flag when the point falls
 * in the top-left box.
 */
#include "ComboxCell.h"

#include "framework/Dc.h"

IMPLEMENT_DYNCREATE(CComboxCell, CGridImageCell)

BOOL CComboxCell::Draw(CDC* dc, int, int, CRect rect, BOOL) {
    m_rcLastDrawn = rect;
    dc->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH);
    const CString text = GetText();
    if (text.IsEmpty()) return TRUE;
    COLORREF colour = GetTextClr();
    // The stored colour may be the marker for "use the default", which is no drawable colour, so
    // it is resolved before painting.
    if (colour == GridColorDefault) {
        const CGridCellBase* defaultCell = GetDefaultCell();
        colour = defaultCell ? defaultCell->GetTextClr() : ::GetSysColor(COLOR_WINDOWTEXT);
    }
    const COLORREF previous = dc->SetTextColor(colour);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previous);
    return TRUE;
}

void CComboxCell::OnClick(CPoint point) {
    const int side = ::GetSystemMetrics(SM_CXHSCROLL);
    const int margin = static_cast<int>(GetMargin());
    // With margin 3 and a 17 pixel scroll bar the box takes points 3 to 19 both ways.
    const CRect box(margin, margin, margin + side, margin + side);
    if (box.PtInRect(point)) m_bToggle = !m_bToggle;
}
