/*
 * Tracks hover and press against the button's hot area and redraws it, passing the outcome on as
 * item data.
 */
#include "GridBtnCell.h"

#include "framework/Dc.h"

IMPLEMENT_DYNCREATE(CGridBtnCell, CGridImageCell)

BOOL CGridBtnCell::Draw(CDC* dc, int, int, CRect rect, BOOL erase) {
    CGridSavedDC saved(dc);
    COLORREF label = 0;
    if (!DrawBackground(dc, rect, erase, label)) return FALSE;
    DrawSkinFrame(dc, GridImageButton, ButtonFrame(m_bHover, m_bPressed, IsFixed()), 0);
    return TRUE;
}

void CGridBtnCell::OnMouseHover(CPoint point) {
    TrackHover(ActiveRect(GridImageButton).PtInRect(point));
}

void CGridBtnCell::OnClickDown(CPoint point) {
    if (!ActiveRect(GridImageButton).PtInRect(point)) return;
    m_bPressed = true;
    // Clears the last click, so a press that is released outside leaves 0 behind.
    SetData(0);
    Redraw();
}

void CGridBtnCell::OnClick(CPoint point) {
    m_bPressed = false;
    SetData(ActiveRect(GridImageButton).PtInRect(point) ? 1 : 0);
    Redraw();
}
