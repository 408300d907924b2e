#include "GridStatueCell.h"

#include "framework/Dc.h"
#include "resources/TessarineRes.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridStatueCell, CGridImageCell)

namespace {

constexpr int kBuiltinWidth = 28;
constexpr int kBuiltinRow = 19;

CGridBuiltinBitmap g_statusImage(IDB_GRID_STATUS_IMAGE);
CGridBuiltinBitmap g_statusMask(IDB_GRID_STATUS_MASK);

}  // namespace

BOOL CGridStatueCell::Draw(CDC* dc, int, int, CRect rect, BOOL erase) {
    CGridSavedDC saved(dc);
    COLORREF label = 0;
    if (!DrawBackground(dc, rect, erase, label)) return FALSE;
    const int width = std::min(m_rcLastDrawn.Width(), kBuiltinWidth);
    const int height = std::min(m_rcLastDrawn.Height(), kBuiltinRow);
    DrawThroughBuiltinMask(dc, m_rcLastDrawn.left, m_rcLastDrawn.top, width, height, g_statusImage.Get(dc),
                           g_statusMask.Get(dc), 0, kBuiltinRow * static_cast<int>(GetData()));
    return TRUE;
}
