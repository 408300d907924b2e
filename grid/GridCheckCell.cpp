/*
 * Shows a two-state cell as one picture out of a sheet, with Frame choosing the state's picture
 * and the item data the row. The mouse handlers test the point against the active area and change
 * the hover flag, the pressed flag or the data, which the next Draw reads.
 */
#include "GridCheckCell.h"

#include "framework/Dc.h"
#include "resources/TessarineRes.h"

IMPLEMENT_DYNCREATE(CGridCheckCell, CGridImageCell)

namespace {

constexpr int kBuiltinWidth = 34;

CGridBuiltinBitmap g_checkImage(IDB_GRID_CHECK_IMAGE);
CGridBuiltinBitmap g_checkImageDisabled(IDB_GRID_CHECK_IMAGE_DISABLED);
CGridBuiltinBitmap g_checkMask(IDB_GRID_CHECK_MASK);

}  // namespace

int CGridCheckCell::Frame() const {
    if (IsFixed()) return 3;
    // A press shows only while m_bHover is set: pressed without hover still gives frame 0, pressed
    // with hover gives 2.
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
    DrawBuiltinRow(dc, (IsFixed() ? g_checkImageDisabled : g_checkImage).Get(dc), g_checkMask.Get(dc),
                   kBuiltinWidth);
}

void CGridCheckCell::OnMouseHover(CPoint point) {
    if (IsFixed()) return;
    TrackHover(ActiveRect(GridImageCheck).PtInRect(point));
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
