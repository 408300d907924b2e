#include "MyFileBitmap.h"

#include "../engine/Utility.h"
#include "../framework/Handle.h"

#include <olectl.h>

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
    HBITMAP copy = static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    BITMAP info{};
    if (!copy || !GetObjectA(copy, sizeof info, &info)) {
        if (copy) DeleteObject(copy);
        return false;
    }
    bitmap.DeleteObject();
    bitmap.Attach(copy);
    size.cx = info.bmWidth;
    size.cy = info.bmHeight;
    return true;
}

void CMyFileBitmap::Draw(const RECT& destination, CDC* dc, DWORD rop, int sourceX, int sourceY) const {
    CDC memory;
    if (IsEmpty() || !dc || !memory.CreateCompatibleDC(dc)) return;
    CSelectObjectGuard select(memory, Bitmap);
    dc->BitBlt(destination.left, destination.top, destination.right, destination.bottom, &memory, sourceX, sourceY,
               rop);
}
