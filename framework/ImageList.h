// CImageList: owner of a common-controls image list (ImageList_*), as MFC's.
#pragma once

#include "Platform.h"
#include "RuntimeClass.h"
#include "Types.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // flags: ILC_COLOR32 | ILC_MASK and the like; grow is how many images the list adds
    // room for at a time. FALSE when a list is held already or none could be made.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);  // takes ownership
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // Each returns the new image's index, or -1.
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(CBitmap* bitmap, COLORREF maskColor);  // pixels of maskColor become transparent
    int Add(HICON icon);
    BOOL Remove(int image);  // -1 removes every image
    int GetImageCount() const { return m_hImageList ? ::ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL GetImageInfo(int image, IMAGEINFO* info) const;
    COLORREF SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
    // style: ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK, ILD_SELECTED and so on.
    BOOL Draw(CDC* dc, int image, POINT point, UINT style);
    // A new icon of the image, which the caller destroys; null on failure.
    HICON ExtractIcon(int image) const { return ::ImageList_GetIcon(m_hImageList, image, ILD_NORMAL); }
};
