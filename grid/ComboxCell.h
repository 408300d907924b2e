// CComboxCell: a cell drawn as a push button with its text centred on it. A release on
// the small toggle box at its top-left flips a flag that nothing reads yet.
#pragma once

#include "GridImageCell.h"

class CComboxCell : public CGridImageCell {
    DECLARE_DYNCREATE(CComboxCell)

public:
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
    void OnClick(CPoint point) override;

    bool GetToggle() const { return m_bToggle; }

private:
    bool m_bToggle = false;
};
