/*
 * Supplies the drawing and hover handling that image cells build on. DrawBackground records the
 * cell's rectangle, and the frame drawing and Redraw work from that record, so a draw has to begin
 * with it. Skin frames and built-in images are both drawn in two steps, a mask that clears the
 * shape and then the image, but the two kinds of mask have opposite colours. Built-in bitmaps are
 * loaded once and kept in a memory DC for later draws.
 */
#include "GridImageCell.h"

#include "GridCtrl.h"
#include "framework/Dc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGridImageCell, CGridCell)

namespace {

// GDI leaves out a rectangle's right and bottom edges, so a cell whose last pixel is 29 needs a
// right edge of 30.
CRect GrownRightAndBottom(const CRect& rect) {
    return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

}  // namespace

int CGridImageCell::ImageRoom() const {
    return ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
}

BOOL CGridImageCell::GetTextRect(LPRECT rect) {
    const BOOL result = CGridCell::GetTextRect(rect);
    // With left 10, right 25 and an image room of 21, left stops at 25 and the text rectangle is
    // empty rather than inverted.
    rect->left = std::min(rect->left + ImageRoom(), rect->right);
    return result;
}

CSize CGridImageCell::GetCellExtent(CDC* dc) {
    CSize size = CGridCell::GetCellExtent(dc);
    size.cx += ImageRoom();
    size.cy += ImageRoom();
    return size;
}

int CGridImageCell::ButtonFrame(bool hover, bool pressed, bool fixed) {
    if (hover) return pressed ? 2 : 1;
    return pressed && fixed ? 3 : 0;
}

bool CGridImageCell::DrawBackground(CDC* dc, CRect& rect, BOOL erase, COLORREF& label) {
    // Stored before anything below can shrink rect, so that redraws cover the whole cell.
    m_rcLastDrawn = rect;
    dc->SetBkMode(TRANSPARENT);
    const CGridCellBase* defaultCell = GetDefaultCell();
    if (!defaultCell) return false;
    COLORREF back;
    DrawColours(*defaultCell, label, back, erase);
    // Unlike a text cell, an image cell always takes the skin's look.
    PaintSkinnedBackground(dc, rect, erase, back, label);
    return true;
}

void CGridImageCell::TrackHover(bool inside) {
    const bool changed = inside != m_bHover;
    m_bHover = inside;
    if (!inside) m_bPressed = false;
    if (changed) Redraw();
}

void CGridImageCell::Redraw() const {
    if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return;
    // The rectangle's right and bottom are inside the cell.
    const CRect whole = GrownRightAndBottom(m_rcLastDrawn);
    m_pGrid->InvalidateRect(&whole, TRUE);
}

CRect CGridImageCell::ActiveRect(int kind) const {
    CRect rect;
    if (m_pGrid) m_pGrid->GetCellActiveRect(&rect, kind);
    return rect;
}

CSize CGridImageCell::FrameSize(int kind) const {
    CRect rect;
    if (m_pGrid) m_pGrid->GetCellImageRect(&rect, kind);
    return rect.Size();
}

bool CGridImageCell::DrawSkinFrame(CDC* dc, int kind, int frame, int row) {
    CDC* image = m_pGrid->GetCellImageDC(FALSE, kind);
    CDC* mask = m_pGrid->GetCellImageDC(TRUE, kind);
    if (!image || !mask) return false;
    const CSize size = FrameSize(kind);
    const int width = std::min(m_rcLastDrawn.Width(), static_cast<int>(size.cx));
    const int height = std::min(m_rcLastDrawn.Height(), static_cast<int>(size.cy));
    // Offsets use the full frame size, not the clipped width: frame 2 of a strip with frames 16
    // wide starts at 32 even in a narrower cell.
    const int x = size.cx * frame;
    const int y = size.cy * row;
    // This mask is white around the shape: SRCAND keeps the background there and blackens the
    // shape, and SRCINVERT then puts the image into the black. The image must be black outside the
    // shape.
    dc->BitBlt(m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, mask, x, y, SRCAND);
    dc->BitBlt(m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, image, x, y, SRCINVERT);
    return true;
}

void CGridImageCell::DrawBuiltinRow(CDC* dc, CDC* image, CDC* mask, int width) {
    constexpr int kBuiltinRow = 19;  // of each 20-pixel band
    DrawThroughBuiltinMask(dc, m_rcLastDrawn.left, m_rcLastDrawn.top, std::min(m_rcLastDrawn.Width(), width),
                           std::min(m_rcLastDrawn.Height(), kBuiltinRow), image, mask, 0,
                           kBuiltinRow * static_cast<int>(GetData()));
}

CDC* CGridBuiltinBitmap::Get(CDC* reference) {
    if (!m_loaded) {
        // Set before the attempt, so a failed load is not repeated and later calls return null.
        m_loaded = true;
        if (!m_bitmap.LoadBitmap(m_id) || !m_dc.CreateCompatibleDC(reference)) return nullptr;
        m_dc.SelectObject(&m_bitmap);
    }
    return m_dc.GetSafeHdc() && m_bitmap.GetSafeHandle() ? &m_dc : nullptr;
}

void DrawThroughBuiltinMask(CDC* dc, int x, int y, int width, int height, CDC* image, CDC* mask, int sourceX,
                            int sourceY) {
    // A null from CGridBuiltinBitmap::Get can be passed straight in; nothing is drawn then.
    if (!image || !mask) return;
    dc->BitBlt(x, y, width, height, mask, sourceX, sourceY, GRID_ROP_DSNA);
    dc->BitBlt(x, y, width, height, image, sourceX, sourceY, SRCPAINT);
}
