// A picture file of the skin decoded into a bitmap that this object owns: the skin's
// sheets and the Welcome picture, and every window's background.
//
// A plain (uncompressed) Windows bitmap file is not decoded when it is loaded: the
// object keeps a read-only mapping of a private copy of the file (in the temporary
// folder, so the skin's own file stays free) and makes its bitmap from it the first
// time the picture is drawn, so a window that is never shown holds no copy of its
// picture. Pieces cut from a sheet (CopyRect) come straight from the mapped copy, so
// the skin's large button sheets are never held as a whole.
#pragma once

#include "../framework/Dc.h"
#include "../framework/Gdi.h"
#include "../framework/Handle.h"

#include <vector>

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
    // Replaces destination with a bitmap compatible with dc holding rect of the
    // picture; false (destination empty) without a picture or for an empty rect.
    bool CopyRect(CDC* dc, CBitmap& destination, const RECT& rect) const;

    bool IsEmpty() const { return m_bitmap.GetSafeHandle() == nullptr && !m_file.IsValid(); }
    // The decoded picture, made from the mapped file when it is first asked for.
    CBitmap& GetBitmap() const;
    // Gives up the decoded copy of a mapped file, which the next use makes again: for a
    // picture that is shown once. A picture that is not mapped keeps its bitmap.
    void DropDecodedCopy() const;

    int Width = 0;
    int Height = 0;

private:
    // A plain bitmap file, mapped read-only: its header, colour table and bit offset.
    struct MappedFile {
        CHandle section;
        std::vector<BYTE> info;  // BITMAPINFO: header, masks, colour table
        DWORD bitsOffset = 0;
        DWORD stride = 0;
        bool IsValid() const { return section.IsValid(); }
        const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
        bool BottomUp() const { return Info()->bmiHeader.biHeight > 0; }
    };
    static bool MapBitmapFile(const char* path, MappedFile& file, SIZE& size);
    // A DIB section of rows [top, top + rows) of the mapped file, top row first.
    HBITMAP DecodeRows(int top, int rows) const;

    mutable CBitmap m_bitmap;
    MappedFile m_file;
};
