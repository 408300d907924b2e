/*
 * Draws and operates a row of radio buttons held in a single cell. SetText splits the text into
 * options, and Draw lays them out while composing two canvases, one of colours and one mask, which
 * it then combines with the window. The rectangles stored during that pass are what HitOption
 * tests for the mouse handlers, so drawing has to come before meaningful hit tests. Hover and
 * press only change the look; OnClick writes the chosen index to the item data, which the next
 * draw reads back as the selection.
 */
#include "GridRadioCell.h"

#include "GridCtrl.h"
#include "framework/Dc.h"
#include "resources/TessarineRes.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridRadioCell, CGridImageCell)

namespace {

constexpr int kCanvasWidth = 400;
constexpr int kCanvasHeight = 20;
// The built-in layout: 15 x 15 buttons 2 pixels from the top, labels one pixel lower.
constexpr int kBuiltinButton = 15;
constexpr COLORREF kDisabledLabel = RGB(200, 200, 200);

CGridBuiltinBitmap g_radioImage(IDB_GRID_RADIO_IMAGE);
CGridBuiltinBitmap g_radioImageDisabled(IDB_GRID_RADIO_IMAGE_DISABLED);
CGridBuiltinBitmap g_radioMask(IDB_GRID_RADIO_MASK);

}  // namespace

// A 400 x 20 memory canvas holding a fresh copy of a built-in bitmap, with the cell's font.
class CGridRadioCell::CCanvas {
public:
    CCanvas(CDC* target, UINT bitmapId, CFont* font) {
        // On failure nothing has been selected and both previous handles stay null, so the
        // destructor has nothing to restore. Callers must check Ready before using the DC.
        if (!m_bitmap.LoadBitmap(bitmapId) || !m_dc.CreateCompatibleDC(target)) return;
        m_previousBitmap = ::SelectObject(m_dc, m_bitmap);
        if (font && font->GetSafeHandle()) m_previousFont = ::SelectObject(m_dc, *font);
        m_dc.SetBkMode(TRANSPARENT);
        m_ready = true;
    }
    ~CCanvas() {
        // The font belongs to the cell and the bitmap to this object; neither can be deleted
        // properly while still selected into the DC.
        if (m_previousFont) ::SelectObject(m_dc, m_previousFont);
        if (m_previousBitmap) ::SelectObject(m_dc, m_previousBitmap);
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    bool Ready() const { return m_ready; }
    CDC& dc() { return m_dc; }

private:
    CBitmap m_bitmap;  // declared first: the DC lets go of it before it is deleted
    CDC m_dc;
    HGDIOBJ m_previousBitmap = nullptr;
    HGDIOBJ m_previousFont = nullptr;
    bool m_ready = false;
};

void CGridRadioCell::SetText(LPCSTR text) {
    CGridImageCell::SetText(text);
    if (!text || !*text) return;
    m_options.clear();
    const CString all(text);
    int start = 0;
    // Empty pieces count as options, which keeps the indexes in step with the separators: "A;;B"
    // gives "A", an empty label and "B", so B is index 2.
    for (;;) {
        const int separator = all.Find(';', start);
        const int end = separator < 0 ? all.GetLength() : separator;
        m_options.push_back(Option{all.Mid(start, end - start), CRect(), CRect()});
        if (separator < 0) break;
        start = separator + 1;
    }
}

BOOL CGridRadioCell::Draw(CDC* dc, int, int, CRect rect, BOOL erase) {
    CGridSavedDC saved(dc);
    COLORREF label = 0;
    if (!DrawBackground(dc, rect, erase, label)) return FALSE;

    CDC* image = m_pGrid->GetCellImageDC(FALSE, GridImageRadio);
    CDC* imageMask = m_pGrid->GetCellImageDC(TRUE, GridImageRadio);
    // Image and mask are needed together; if either is absent the built-in pictures are used, with
    // their own layout and raster operations.
    const bool skinned = image && imageMask;
    CFont* font = GetFontObject();
    CCanvas colour(dc, IDB_GRID_RADIO_CANVAS, font);
    CCanvas mask(dc, skinned ? IDB_GRID_RADIO_MASK_CANVAS : IDB_GRID_RADIO_CANVAS, font);
    // The background is already painted, so the cell is left without options but still counts as
    // drawn.
    if (!colour.Ready() || !mask.Ready()) return TRUE;
    if (skinned)
        ComposeFromSkin(colour, mask, image, imageMask, label);
    else
        ComposeBuiltin(colour, mask, label);

    // Both copies stop at the canvas edge: a cell 500 wide gets 400 pixels of options, and
    // whatever lies beyond shows only the background.
    const int width = std::min(static_cast<int>(m_rcLastDrawn.Width()), kCanvasWidth);
    const int height = std::min(static_cast<int>(m_rcLastDrawn.Height()), kCanvasHeight);
    // The mask first blackens the pixels the options will cover, then the colours are merged into
    // them. The skin mask is black where something is drawn and uses AND followed by XOR; the
    // built-in mask is white there and uses AND NOT followed by OR. Swapping one operation without
    // its mask would spoil the picture.
    dc->BitBlt(m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, &mask.dc(), 0, 0,
               skinned ? SRCAND : GRID_ROP_DSNA);
    dc->BitBlt(m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, &colour.dc(), 0, 0,
               skinned ? SRCINVERT : SRCPAINT);
    return TRUE;
}

void CGridRadioCell::ComposeFromSkin(CCanvas& colour, CCanvas& mask, CDC* image, CDC* imageMask,
                                     COLORREF label) {
    const CSize frame = FrameSize(GridImageRadio);
    colour.dc().SetTextColor(IsFixed() ? kDisabledLabel : label);
    // Mask text must be black here, so that the AND step clears the letters' pixels before the
    // coloured text is XORed in.
    mask.dc().SetTextColor(RGB(0, 0, 0));
    const int hoverFrame = ButtonFrame(m_bHover, m_bPressed, IsFixed());
    const LPARAM selected = GetData();
    int x = 0;
    for (size_t i = 0; i < m_options.size(); ++i) {
        Option& option = m_options[i];
        const CSize text = colour.dc().GetTextExtent(option.label);
        // Options follow each other without gaps. With a frame 13 wide and a first label 20 wide,
        // the button spans 0 to 13, the label 13 to 33, and the next button starts at 33.
        option.image = CRect(x, 0, x + frame.cx, frame.cy);
        option.text = CRect(x + frame.cx, 1, x + frame.cx + text.cx, text.cy + 1);
        x += frame.cx + text.cx;

        int source = 0;
        // Selection takes precedence over hover. An item data value outside the option range
        // matches no index, so no button appears selected.
        if (static_cast<LPARAM>(i) == selected)
            source = 3 * frame.cx;
        else if (static_cast<int>(i) == m_nHoverOption)
            source = hoverFrame * frame.cx;
        const CRect& at = option.image;
        mask.dc().BitBlt(at.left, at.top, at.Width(), at.Height(), imageMask, source, 0, SRCCOPY);
        mask.dc().TextOut(option.text.left, option.text.top, option.label);
        colour.dc().BitBlt(at.left, at.top, at.Width(), at.Height(), image, source, 0, SRCCOPY);
        colour.dc().TextOut(option.text.left, option.text.top, option.label);
    }
}

void CGridRadioCell::ComposeBuiltin(CCanvas& colour, CCanvas& mask, COLORREF label) {
    CDC* image = (IsFixed() ? g_radioImageDisabled : g_radioImage).Get(&colour.dc());
    CDC* imageMask = g_radioMask.Get(&colour.dc());
    colour.dc().SetTextColor(IsFixed() ? kDisabledLabel : label);
    // White is what the AND NOT step clears, the opposite of the skin mask.
    mask.dc().SetTextColor(RGB(255, 255, 255));
    const LPARAM selected = GetData();
    int x = 2;
    for (size_t i = 0; i < m_options.size(); ++i) {
        Option& option = m_options[i];
        const CSize text = colour.dc().GetTextExtent(option.label);
        // With labels 20 and 14 wide, the first button spans 2 to 17 and its label 22 to 42; the
        // second button spans 47 to 62 and its label 67 to 81.
        option.image = CRect(x, 2, x + kBuiltinButton, 2 + kBuiltinButton);
        x += kBuiltinButton + 5;
        option.text = CRect(x, 3, x + text.cx, 18);
        x += text.cx + 5;

        const int source = static_cast<LPARAM>(i) == selected ? kBuiltinButton : 0;
        const CRect& at = option.image;
        if (imageMask) mask.dc().BitBlt(at.left, at.top, at.Width(), at.Height(), imageMask, source, 0, SRCCOPY);
        mask.dc().TextOut(option.text.left, option.text.top, option.label);
        if (image) colour.dc().BitBlt(at.left, at.top, at.Width(), at.Height(), image, source, 0, SRCCOPY);
        colour.dc().TextOut(option.text.left, option.text.top, option.label);
    }
}

int CGridRadioCell::HitOption(CPoint point) const {
    const CRect active = ActiveRect(GridImageRadio);
    for (size_t i = 0; i < m_options.size(); ++i) {
        CRect hot = active;
        // The active area is shifted by the button's position from the last draw, so point has to
        // be relative to the cell, as those rectangles are.
        hot.OffsetRect(m_options[i].image.TopLeft());
        if (hot.PtInRect(point)) return static_cast<int>(i);
    }
    return -1;
}

void CGridRadioCell::OnMouseHover(CPoint point) {
    const int option = HitOption(point);
    const bool wasHover = m_bHover;
    if (option >= 0) {
        m_nHoverOption = option;
        m_bHover = true;
        if (!wasHover) Redraw();
    } else {
        m_bHover = false;
        // Leaving the buttons also drops the pressed look, so it does not return with the next
        // hover.
        m_bPressed = false;
        if (wasHover) Redraw();
    }
}

void CGridRadioCell::OnClickDown(CPoint point) {
    if (HitOption(point) < 0) return;
    m_bPressed = true;
    Redraw();
}

void CGridRadioCell::OnClick(CPoint point) {
    // A fixed cell still shows hover and press states but never changes its selection.
    if (IsFixed()) return;
    const int option = HitOption(point);
    if (option < 0) return;
    SetData(option);
    Redraw();
}
