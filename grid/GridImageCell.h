// CGridImageCell: what the grid's image cell types share (the button, check box, status
// lamp and radio cells, and the push-button face of CComboxCell): the rectangle of the
// last draw, which the mouse handlers and redraw requests use, the background painted
// with the skin's selection colours, the image frames, and a text rectangle that leaves
// room for the image.
#pragma once

#include "GridCtrl.h"

// Raster operation "destination AND NOT source": clears where a built-in mask is white.
constexpr DWORD GRID_ROP_DSNA = 0x00220326;

class CGridImageCell : public CGridCell {
    DECLARE_DYNAMIC(CGridImageCell)

public:
    // Left edge moved right past the image, never beyond the right edge.
    BOOL GetTextRect(LPRECT rect) override;
    // The base extent with room for the image in both directions.
    CSize GetCellExtent(CDC* dc) override;

    const CRect& GetLastDrawnRect() const { return m_rcLastDrawn; }

    // The frame of a button-like image from the hover and pressed flags: 0 normal,
    // 1 hover, 2 pressed, 3 disabled (pressed without hover on a fixed cell only).
    static int ButtonFrame(bool hover, bool pressed, bool fixed);

protected:
    CGridImageCell() = default;

    // The background under the image. Stores rect as the last drawn rectangle; false
    // without a default cell. rect may shrink around a focus frame; label is the colour
    // a label on the cell takes.
    bool DrawBackground(CDC* dc, CRect& rect, BOOL erase, COLORREF& label);
    // The hover flag from whether the mouse is inside the hot area; leaving it also ends a
    // press. Redraws when the flag changes.
    void TrackHover(bool inside);
    // Invalidates the last drawn rectangle in the grid window, with erasing.
    void Redraw() const;
    // The hot area of kind relative to the cell's top-left; empty without a skin.
    CRect ActiveRect(int kind) const;
    // The size of one frame of kind's skin strip; empty without a skin.
    CSize FrameSize(int kind) const;
    // Draws frame (x) of row (y) of the skin strip of kind at the cell's top-left, clipped
    // to the cell; false when the grid holds no image or mask of kind.
    bool DrawSkinFrame(CDC* dc, int kind, int frame, int row);
    // Draws the row the item data picks of a built-in image (rows of 19 pixels, width
    // pixels wide) at the cell's top-left, clipped to the cell.
    void DrawBuiltinRow(CDC* dc, CDC* image, CDC* mask, int width);

    CRect m_rcLastDrawn;
    bool m_bHover = false;
    bool m_bPressed = false;

private:
    // The room the image takes beside a text: a scroll-bar arrow's width and two margins.
    int ImageRoom() const;
};

// A built-in bitmap of the program, loaded on first use into a memory DC that lives for
// the whole run and is shared by every grid of the program.
class CGridBuiltinBitmap {
public:
    explicit CGridBuiltinBitmap(UINT id) : m_id(id) {}
    CGridBuiltinBitmap(const CGridBuiltinBitmap&) = delete;
    CGridBuiltinBitmap& operator=(const CGridBuiltinBitmap&) = delete;

    // The DC holding the bitmap, made compatible with reference on the first call; null
    // when the bitmap cannot be loaded.
    CDC* Get(CDC* reference);

private:
    UINT m_id;
    bool m_loaded = false;
    CBitmap m_bitmap;  // declared first: the DC lets go of it before it is deleted
    CDC m_dc;
};

// Draws an image through a built-in mask, which is white where the image shows: the mask
// with DSna, then the image with SRCPAINT, both from (sourceX, sourceY).
void DrawThroughBuiltinMask(CDC* dc, int x, int y, int width, int height, CDC* image, CDC* mask, int sourceX,
                            int sourceY);

// Saves a DC's state and restores it when it goes out of scope.
class CGridSavedDC {
public:
    explicit CGridSavedDC(CDC* dc) : m_dc(dc), m_saved(dc->SaveDC()) {}
    ~CGridSavedDC() { m_dc->RestoreDC(m_saved); }
    CGridSavedDC(const CGridSavedDC&) = delete;
    CGridSavedDC& operator=(const CGridSavedDC&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};
