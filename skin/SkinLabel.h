// The static text of the skinned windows, drawn in its own font and colour, opaque or
// over the window's picture, or as a group frame with its text in the top line; and
// CColorPanel, a static filled with one colour.
#pragma once

#include "../framework/Controls.h"
#include "../framework/Gdi.h"

class CSkinLabel : public CStatic {
public:
    explicit CSkinLabel(COLORREF textColor);
    ~CSkinLabel() override;

    // Subclasses the parent's control id and gives it the look of the window's texts.
    BOOL Attach(UINT id, CWnd* parent);
    using CStatic::Attach;
    void SetTextColor(COLORREF color) { m_textColor = color; }
    // Replaces the label's font: built on the parent's font when fromParent is set.
    void SetFont(LPCSTR faceName, int height, int weight, BOOL italic, BOOL underline, BOOL fromParent);
    using CStatic::SetFont;

    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

    // 1: the label paints itself as a group frame; windows set it after attaching.
    int m_frameMode = 0;
    COLORREF m_backColor = 0xCBCBCB;
    COLORREF m_textColor;
    CFont m_font;
    int m_transparent = 1;

protected:
    void OnPaint() override;

private:
    void PaintFrame(CDC& dc);
};

class CColorPanel : public CStatic {
public:
    COLORREF m_fillColor = 0;

protected:
    void OnPaint() override;
};
