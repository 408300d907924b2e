#include "MyFileBitmap.h"

#include "../engine/Utility.h"
#include "../framework/Handle.h"

#include <olectl.h>

#include <cstdlib>

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
class CComRelease {
public:
    ~CComRelease() {
        if (m_pointer) m_pointer->Release();
    }
    T** operator&() { return &m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    T* m_pointer = nullptr;
};

// A stream over the whole file in movable global memory; the stream frees the memory.
bool OpenFileStream(const char* path, IStream** stream, DWORD& size) {
    // Other programs (a second skinned program, a viewer) may be reading the same picture.
    CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size == 0) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* bytes = GlobalLock(memory);
    DWORD read = 0;
    bool complete = bytes && ReadFile(file, bytes, size, &read, nullptr) && read == size;
    if (bytes) GlobalUnlock(memory);
    if (!complete || FAILED(CreateStreamOnHGlobal(memory, TRUE, stream))) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

// A Windows bitmap file is mapped as it is, in its own colour depth: the OLE picture
// loader would hold the whole file in memory and then keep a screen-depth copy, several
// times the file's size for a skin's large sheets.
HBITMAP LoadBitmapFile(const char* path) {
    CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char mark[2] = {};
    DWORD read = 0;
    if (!file.IsValid() || !ReadFile(file, mark, sizeof mark, &read, nullptr) || read != sizeof mark ||
        mark[0] != 'B' || mark[1] != 'M')
        return nullptr;
    file.Close();
    return static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

bool TakeBitmap(HBITMAP loaded, CBitmap& bitmap, SIZE& size) {
    BITMAP info{};
    if (!loaded || !GetObjectA(loaded, sizeof info, &info)) {
        if (loaded) DeleteObject(loaded);
        return false;
    }
    bitmap.DeleteObject();
    bitmap.Attach(loaded);
    size.cx = info.bmWidth;
    size.cy = std::abs(info.bmHeight);
    return true;
}

}  // namespace

CMyFileBitmap::~CMyFileBitmap() {
    Trace("~CMyFileBitmap()--Start", "MyFileBitmap");
    Bitmap.DeleteObject();
    Trace("~CMyFileBitmap()--End", "MyFileBitmap");
}

int CMyFileBitmap::LoadFile(const char* path) {
    SIZE size{Width, Height};
    if (LoadPicture(path, Bitmap, size)) {
        Width = size.cx;
        Height = size.cy;
    }
    return 1;
}

bool CMyFileBitmap::LoadPicture(const char* path, CBitmap& bitmap, SIZE& size) {
    if (!path || !*path) return false;
    if (HBITMAP loaded = LoadBitmapFile(path)) return TakeBitmap(loaded, bitmap, size);
    CComRelease<IStream> stream;
    DWORD fileSize = 0;
    if (!OpenFileStream(path, &stream, fileSize)) return false;
    CComRelease<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.operator->(), static_cast<LONG>(fileSize), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture))) || !picture) {
        return false;
    }
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle))) {
        return false;
    }
    // The picture object destroys its bitmap when it is released: keep a copy.
    return TakeBitmap(static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)),
                                                     IMAGE_BITMAP, 0, 0, 0)),
                      bitmap, size);
}

void CMyFileBitmap::Draw(const RECT& destination, CDC* dc, DWORD rop, int sourceX, int sourceY) const {
    CDC memory;
    if (IsEmpty() || !dc || !memory.CreateCompatibleDC(dc)) return;
    CSelectObjectGuard select(memory, Bitmap);
    dc->BitBlt(destination.left, destination.top, destination.right, destination.bottom, &memory, sourceX, sourceY,
               rop);
}
