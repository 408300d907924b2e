/*
 * Draws a status lamp by painting the cell background and then handing the built-in image, its
 * mask and a width of 28 to the inherited DrawBuiltinRow; nothing more is drawn if the background
 * fails.
 */
#include "GridStatueCell.h"

#include "framework/Dc.h"
#include "resources/TessarineRes.h"

IMPLEMENT_DYNCREATE(CGridStatueCell, CGridImageCell)

namespace {

constexpr int kBuiltinWidth = 28;

CGridBuiltinBitmap g_statusImage(IDB_GRID_STATUS_IMAGE);
CGridBuiltinBitmap g_statusMask(IDB_GRID_STATUS_MASK);

}  // namespace

BOOL CGridStatueCell::Draw(CDC* dc, int, int, CRect rect, BOOL erase) {
    CGridSavedDC saved(dc);
    COLORREF label = 0;
    if (!DrawBackground(dc, rect, erase, label)) return FALSE;
    DrawBuiltinRow(dc, g_statusImage.Get(dc), g_statusMask.Get(dc), kBuiltinWidth);
    return TRUE;
}
