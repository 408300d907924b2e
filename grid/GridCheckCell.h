// CGridCheckCell: a check box in a cell. Its item data (0 or 1) picks the image row; a
// click in the hot area toggles it. A fixed cell is disabled: it shows its disabled frame
// and ignores the mouse. Without skin images it draws the program's built-in check box.
#pragma once

#include "GridImageCell.h"

class CGridCheckCell : public CGridImageCell {
    DECLARE_DYNCREATE(CGridCheckCell)

public:
    // The check box has no text: the text stays empty.
    void SetText(LPCSTR) override {}
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
    void OnMouseHover(CPoint point) override;
    void OnClickDown(CPoint point) override;
    void OnClick(CPoint point) override;

private:
    int Frame() const;
    void DrawBuiltin(CDC* dc);
};
