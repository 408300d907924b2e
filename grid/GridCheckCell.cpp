#include "GridCheckCell.h"

#include "framework/Dc.h"
#include "resources/TessarineRes.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridCheckCell, CGridImageCell)

namespace {

// Each row of the built-in bitmaps is 19 pixels of a 20-pixel band.
constexpr int kBuiltinWidth = 34;
constexpr int kBuiltinRow = 19;

CGridBuiltinBitmap g_checkImage(IDB_GRID_CHECK_IMAGE);
CGridBuiltinBitmap g_checkImageDisabled(IDB_GRID_CHECK_IMAGE_DISABLED);
CGridBuiltinBitmap g_checkMask(IDB_GRID_CHECK_MASK);

}  // namespace

int CGridCheckCell::Frame() const {
    if (IsFixed()) return 3;
    return m_bHover ? (m_bPressed ? 2 : 1) : 0;
}

BOOL CGridCheckCell::Draw(CDC* dc, int, int, CRect rect, BOOL erase) {
    CGridSavedDC saved(dc);
    COLORREF label = 0;
    if (!DrawBackground(dc, rect, erase, label)) return FALSE;
    if (!DrawSkinFrame(dc, GridImageCheck, Frame(), static_cast<int>(GetData()))) DrawBuiltin(dc);
    return TRUE;
}

void CGridCheckCell::DrawBuiltin(CDC* dc) {
    CDC* image = (IsFixed() ? g_checkImageDisabled : g_checkImage).Get(dc);
    CDC* mask = g_checkMask.Get(dc);
    const int width = std::min(m_rcLastDrawn.Width(), kBuiltinWidth);
    const int height = std::min(m_rcLastDrawn.Height(), kBuiltinRow);
    DrawThroughBuiltinMask(dc, m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, image, mask, 0,
                           kBuiltinRow * static_cast<int>(GetData()));
}

void CGridCheckCell::OnMouseHover(CPoint point) {
    if (IsFixed()) return;
    const bool inside = ActiveRect(GridImageCheck).PtInRect(point);
    const bool changed = inside != m_bHover;
    m_bHover = inside;
    if (!inside) m_bPressed = false;
    if (changed) Redraw();
}

void CGridCheckCell::OnClickDown(CPoint point) {
    if (IsFixed() || !ActiveRect(GridImageCheck).PtInRect(point)) return;
    m_bPressed = true;
    Redraw();
}

void CGridCheckCell::OnClick(CPoint point) {
    if (IsFixed()) return;
    if (ActiveRect(GridImageCheck).PtInRect(point)) SetData(GetData() == 0 ? 1 : 0);
    Redraw();
}
