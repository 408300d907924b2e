// The skinned cells' image cache and the row lookup by item data.
#include "GridCtrl.h"

// The old bitmap goes back into the DC first, because a bitmap cannot be deleted while it is
// selected; only then do the DC and the slot's own bitmap go.
void CGridCtrl::CImageSlot::Free() {
    if (m_previous) ::SelectObject(m_dc.m_hDC, m_previous);
    m_previous = nullptr;
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
}

// Takes the bitmap over from strip, which is left empty. An empty strip is accepted too: the slot
// then has a DC without a picture. False means that no DC could be made, and strip still holds its
// bitmap.
bool CGridCtrl::CImageSlot::Fill(CDC* reference, CBitmap& strip) {
    Free();
    if (!m_dc.CreateCompatibleDC(reference)) return false;
    m_bitmap.Attach(strip.Detach());
    if (m_bitmap.m_hObject) m_previous = ::SelectObject(m_dc.m_hDC, m_bitmap.m_hObject);
    return true;
}

namespace {

// A copy of rect of the sheet in a bitmap compatible with reference; empty when the
// sheet holds no picture.
void CutStrip(CDC& reference, CBitmap* sheet, const RECT& rect, CBitmap& strip) {
    if (!sheet || !sheet->m_hObject) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!strip.CreateCompatibleBitmap(&reference, width, height)) return;
    CDC source, target;
    if (!source.CreateCompatibleDC(&reference) || !target.CreateCompatibleDC(&reference)) return;
    // Declared after the two DCs, so the guards end first and take the bitmaps out again while the
    // DCs still exist.
    CSelectObjectGuard sourceBitmap(source, *sheet);
    CSelectObjectGuard targetBitmap(target, strip);
    target.StretchBlt(0, 0, width, height, &source, rect.left, rect.top, width, height, SRCCOPY);
}

bool IsImageKind(int kind) { return kind >= GridImageCheck && kind <= GridImageRadio; }

}  // namespace

// Each kind owns two neighbouring slots, the image at kind * 2 and the mask right after it, so
// kind 1 uses slots 2 and 3. A waiting image source is dropped, or its first use would replace
// this picture.
void CGridCtrl::SetCellImage(CBitmap* sheet, const RECT& rect, int kind) {
    CClientDC reference(this);
    CBitmap strip;
    CutStrip(reference, sheet, rect, strip);
    if (!IsImageKind(kind)) return;
    m_ImageSources[kind] = nullptr;
    m_ImageCache[kind * 2].Fill(&reference, strip);
}

void CGridCtrl::SetCellMask(CBitmap* sheet, const RECT& rect, int kind) {
    CClientDC reference(this);
    CBitmap strip;
    CutStrip(reference, sheet, rect, strip);
    if (!IsImageKind(kind)) return;
    m_ImageSources[kind] = nullptr;
    m_ImageCache[kind * 2 + 1].Fill(&reference, strip);
}

// Only stores the source and empties both slots; the pictures are made when GetCellImageDC first
// asks for them.
void CGridCtrl::SetCellImageSource(int kind, CellImageSource source) {
    if (!IsImageKind(kind)) return;
    m_ImageCache[kind * 2].Free();
    m_ImageCache[kind * 2 + 1].Free();
    m_ImageSources[kind] = std::move(source);
}

void CGridCtrl::MakeCellImages(int kind) {
    // The source leaves the member before it is called, so it runs once even if it asks for this
    // kind again. The caller has checked kind and that a source is set.
    const CellImageSource source = std::move(m_ImageSources[kind]);
    m_ImageSources[kind] = nullptr;
    CClientDC reference(this);
    CBitmap image, mask;
    source(&reference, image, mask);
    m_ImageCache[kind * 2].Fill(&reference, image);
    m_ImageCache[kind * 2 + 1].Fill(&reference, mask);
}

CDC* CGridCtrl::GetCellImageDC(int mask, int kind) const {
    if (!IsImageKind(kind)) return nullptr;
    // Drawing asks through a const grid; making the images once does not change what
    // the grid shows.
    CGridCtrl& grid = const_cast<CGridCtrl&>(*this);
    if (grid.m_ImageSources[kind]) grid.MakeCellImages(kind);
    return grid.m_ImageCache[kind * 2 + (mask ? 1 : 0)].Get();
}

LPRECT CGridCtrl::GetCellImageRect(LPRECT rect, int kind) const {
    if (!rect || !m_pSkinBlock || !IsImageKind(kind)) return rect;
    // Indexed by kind, so the entries must stay in the order of the image kinds.
    const RECT* frames[] = {&m_pSkinBlock->Check, &m_pSkinBlock->Shut, &m_pSkinBlock->Radio};
    *rect = *frames[kind];
    return rect;
}

LPRECT CGridCtrl::GetCellActiveRect(LPRECT rect, int kind) const {
    if (!rect || !m_pSkinBlock || !IsImageKind(kind)) return rect;
    const RECT* areas[] = {&m_pSkinBlock->Check_Active, &m_pSkinBlock->Shut_Active, &m_pSkinBlock->Radio_Active};
    *rect = *areas[kind];
    return rect;
}

// Row 0 is never searched. The first row whose cells in columns 0 and 1 hold both values wins, and
// a missing cell ends the search with -1.
int CGridCtrl::FindRowByData(LPARAM first, LPARAM second) const {
    if (m_nCols < 2 || m_nRows <= 1) return -1;
    for (int row = 1; row < m_nRows; ++row) {
        CGridCellBase* a = GetCell(row, 0);
        CGridCellBase* b = GetCell(row, 1);
        if (!a || !b) return -1;
        if (a->GetData() == first && b->GetData() == second) return row;
    }
    return -1;
}
