// CGridBtnCell: a push button in a cell, drawn from the skin's "Shut" strip. A release
// inside the button's hot area leaves item data 1 (a click) for the owner's NM_CLICK.
#pragma once

#include "GridImageCell.h"

class CGridBtnCell : public CGridImageCell {
    DECLARE_DYNCREATE(CGridBtnCell)

public:
    // The text is kept but never drawn, shown or handed out.
    LPCSTR GetText() const override { return ""; }
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
    void OnMouseHover(CPoint point) override;
    void OnClickDown(CPoint point) override;
    void OnClick(CPoint point) override;
};
