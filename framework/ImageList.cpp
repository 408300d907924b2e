/*
 * Owns one common-controls image list and forwards calls to it. Create and Attach refuse when a
 * list is already held; adding, removing and drawing fail with -1 or FALSE without one.
 */
#include "ImageList.h"

#include "Dc.h"
#include "Gdi.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Checked before creating, since Attach would refuse the new list and nobody would destroy it.
    if (m_hImageList) return FALSE;
    return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Attach(HIMAGELIST list) {
    if (m_hImageList || !list) return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList() { return m_hImageList ? ::ImageList_Destroy(Detach()) : FALSE; }

// The list copies the pixels, so the caller keeps its bitmaps. A 64-pixel-wide strip in a list of
// 16-pixel images adds four and returns the first one's index.
int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    if (!m_hImageList || !bitmap) return -1;
    return ::ImageList_Add(m_hImageList, *bitmap, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor) {
    if (!m_hImageList || !bitmap) return -1;
    return ::ImageList_AddMasked(m_hImageList, *bitmap, maskColor);
}

int CImageList::Add(HICON icon) {
    if (!m_hImageList || !icon) return -1;
    return ::ImageList_AddIcon(m_hImageList, icon);
}

BOOL CImageList::Remove(int image) { return m_hImageList && ::ImageList_Remove(m_hImageList, image); }

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
    return m_hImageList && info && ::ImageList_GetImageInfo(m_hImageList, image, info);
}

BOOL CImageList::Draw(CDC* dc, int image, POINT point, UINT style) {
    return m_hImageList && dc && ::ImageList_Draw(m_hImageList, image, dc->m_hDC, point.x, point.y, style);
}
