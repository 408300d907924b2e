// CGridRadioCell: a row of radio options in one cell. The options are the cell's text
// split at ";"; the item data is the index of the selected option. The whole row is
// composed off screen (skin strip "Radio", or the built-in images) and reaches the window
// in two block transfers. Hit tests use the layout of the last draw.
#pragma once

#include "GridImageCell.h"

#include <vector>

class CGridRadioCell : public CGridImageCell {
    DECLARE_DYNCREATE(CGridRadioCell)

public:
    // An empty text keeps the options; any other text replaces them, with a zero layout
    // until the next draw.
    void SetText(LPCSTR text) override;
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
    void OnMouseHover(CPoint point) override;
    void OnClickDown(CPoint point) override;
    void OnClick(CPoint point) override;

    int GetOptionCount() const { return static_cast<int>(m_options.size()); }
    const CString& GetOptionLabel(int index) const { return m_options[index].label; }
    // Relative to the cell's top-left, as laid out by the last draw.
    const CRect& GetOptionImageRect(int index) const { return m_options[index].image; }
    const CRect& GetOptionLabelRect(int index) const { return m_options[index].text; }

private:
    struct Option {
        CString label;
        CRect image;
        CRect text;
    };
    class CCanvas;

    // The first option whose hot area holds point, or -1.
    int HitOption(CPoint point) const;
    void ComposeFromSkin(CCanvas& colour, CCanvas& mask, CDC* image, CDC* imageMask, COLORREF label);
    void ComposeBuiltin(CCanvas& colour, CCanvas& mask, COLORREF label);

    std::vector<Option> m_options;
    int m_nHoverOption = -1;
};
