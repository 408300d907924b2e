// CGridStatueCell: a status lamp in a cell, always from the program's built-in bitmaps.
// Its item data picks the lamp: 0 grey, 1 green. It has no mouse behaviour.
#pragma once

#include "GridImageCell.h"

class CGridStatueCell : public CGridImageCell {
    DECLARE_DYNCREATE(CGridStatueCell)

public:
    // The lamp has no text: the text stays empty.
    void SetText(LPCSTR) override {}
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
};
