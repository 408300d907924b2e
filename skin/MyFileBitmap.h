// A picture file of the skin decoded into a bitmap that this object owns: the skin's
// sheets and the Welcome picture, and every window's background.
#pragma once

#include "../framework/Dc.h"
#include "../framework/Gdi.h"

class CMyFileBitmap {
public:
    CMyFileBitmap() = default;
    virtual ~CMyFileBitmap();
    CMyFileBitmap(const CMyFileBitmap&) = delete;
    CMyFileBitmap& operator=(const CMyFileBitmap&) = delete;

    // Loads the picture; a file that is missing, unreadable or not a bitmap picture
    // keeps what was loaded before. Returns 1 in every case.
    int LoadFile(const char* path);
    // Decodes the file into bitmap and size, replacing what they held; false (and
    // both unchanged) when the file is not a bitmap picture.
    static bool LoadPicture(const char* path, CBitmap& bitmap, SIZE& size);

    // Copies from (sourceX, sourceY) of the picture to dc: destination.left/top is the
    // destination point, destination.right/bottom the width and height copied.
    void Draw(const RECT& destination, CDC* dc, DWORD rop, int sourceX, int sourceY) const;

    bool IsEmpty() const { return Bitmap.GetSafeHandle() == nullptr; }

    CBitmap Bitmap;
    int Width = 0;
    int Height = 0;
};
