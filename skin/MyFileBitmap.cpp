#include "MyFileBitmap.h"

#include "../engine/Utility.h"
#include "../framework/Handle.h"

#include <olectl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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

// A Windows bitmap file that is not a plain one (compressed, or with an old header) is
// decoded at once, in its own colour depth: the OLE picture loader would hold the whole
// file in memory and then keep a screen-depth copy.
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

// The BITMAPINFO (header, bit-field masks, colour table) of a plain bitmap file held
// in view, with the file's bit offset and row stride; false for anything but an
// uncompressed picture whose rows all lie inside the file.
bool ReadPlainBitmapInfo(const BYTE* view, ULONGLONG fileSize, std::vector<BYTE>& info, DWORD& bitsOffset,
                         DWORD& stride) {
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER header;
    if (fileSize < sizeof file + sizeof header) return false;
    memcpy(&file, view, sizeof file);
    memcpy(&header, view + sizeof file, sizeof header);
    if (file.bfType != 0x4D42 || header.biSize < sizeof header || header.biSize > sizeof(BITMAPV5HEADER) ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT_MIN || header.biPlanes != 1)
        return false;
    const WORD depth = header.biBitCount;
    const bool fields = header.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32);
    if (header.biCompression != BI_RGB && !fields) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    const DWORD masks = fields && header.biSize == sizeof header ? 3 * sizeof(DWORD) : 0;
    DWORD colors = 0;
    if (depth <= 8) colors = header.biClrUsed && header.biClrUsed < (1u << depth) ? header.biClrUsed : 1u << depth;
    const ULONGLONG infoSize = header.biSize + masks + colors * sizeof(RGBQUAD);
    const ULONGLONG rowBytes = (static_cast<ULONGLONG>(header.biWidth) * depth + 31) / 32 * 4;
    const ULONGLONG rows = static_cast<ULONGLONG>(std::abs(header.biHeight));
    if (sizeof file + infoSize > fileSize || file.bfOffBits < sizeof file + infoSize ||
        file.bfOffBits + rowBytes * rows > fileSize)
        return false;
    info.assign(view + sizeof file, view + sizeof file + infoSize);
    BITMAPINFOHEADER& copy = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    copy.biClrUsed = colors;  // a colour table beside true-colour pixels is only a hint: not kept
    bitsOffset = file.bfOffBits;
    stride = static_cast<DWORD>(rowBytes);
    return true;
}

// A private copy of the file in the temporary folder, open for reading; the system
// deletes it with its last handle or mapping, also when the program does not end
// cleanly. A mapping of the skin's own file would keep that file from being saved over
// while the program runs, and so from being reloaded after an edit.
CFileHandle OpenPrivateCopy(const char* path) {
    char folder[MAX_PATH] = {};
    char copy[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH || !GetTempFileNameA(folder, "tss", 0, copy)) return CFileHandle(nullptr);
    CFileHandle file(nullptr);
    if (CopyFileA(path, copy, FALSE))
        file = CFileHandle(CreateFileA(copy, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file.IsValid()) DeleteFileA(copy);
    return file;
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
    m_bitmap.DeleteObject();
    Trace("~CMyFileBitmap()--End", "MyFileBitmap");
}

int CMyFileBitmap::LoadFile(const char* path) {
    SIZE size{Width, Height};
    MappedFile file;
    if (MapBitmapFile(path, file, size)) {
        m_bitmap.DeleteObject();
        m_file = std::move(file);
    } else if (LoadPicture(path, m_bitmap, size)) {
        m_file = MappedFile();
    } else {
        return 1;
    }
    Width = size.cx;
    Height = size.cy;
    return 1;
}

bool CMyFileBitmap::MapBitmapFile(const char* path, MappedFile& mapped, SIZE& size) {
    if (!path || !*path) return false;
    CFileHandle file = OpenPrivateCopy(path);
    LARGE_INTEGER fileSize{};
    if (!file.IsValid() || !GetFileSizeEx(file, &fileSize) || fileSize.QuadPart < 2) return false;
    // The mapping keeps the copy and its contents; the file handle is not needed beside it.
    CHandle section(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!section.IsValid()) return false;
    CMappedView view(MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0));
    if (!view.IsValid() ||
        !ReadPlainBitmapInfo(view.As<BYTE>(), static_cast<ULONGLONG>(fileSize.QuadPart), mapped.info,
                             mapped.bitsOffset, mapped.stride))
        return false;
    mapped.section = std::move(section);
    size.cx = mapped.Info()->bmiHeader.biWidth;
    size.cy = std::abs(mapped.Info()->bmiHeader.biHeight);
    return true;
}

HBITMAP CMyFileBitmap::DecodeRows(int top, int rows) const {
    if (!m_file.IsValid() || rows <= 0) return nullptr;
    CMappedView view(MapViewOfFile(m_file.section, FILE_MAP_READ, 0, 0, 0));
    if (!view.IsValid()) return nullptr;
    std::vector<BYTE> info = m_file.info;
    BITMAPINFOHEADER& header = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header.biHeight = -rows;
    header.biSizeImage = m_file.stride * static_cast<DWORD>(rows);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                       nullptr, 0);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        return nullptr;
    }
    const BYTE* fileBits = view.As<BYTE>() + m_file.bitsOffset;
    for (int row = 0; row < rows; ++row) {
        const int fileRow = m_file.BottomUp() ? Height - 1 - (top + row) : top + row;
        memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(row) * m_file.stride,
               fileBits + static_cast<size_t>(fileRow) * m_file.stride, m_file.stride);
    }
    return section;
}

CBitmap& CMyFileBitmap::GetBitmap() const {
    if (!m_bitmap.GetSafeHandle() && m_file.IsValid()) {
        if (HBITMAP decoded = DecodeRows(0, Height)) m_bitmap.Attach(decoded);
    }
    return m_bitmap;
}

void CMyFileBitmap::DropDecodedCopy() const {
    if (m_file.IsValid()) m_bitmap.DeleteObject();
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
    CSelectObjectGuard select(memory, GetBitmap());
    dc->BitBlt(destination.left, destination.top, destination.right, destination.bottom, &memory, sourceX, sourceY,
               rop);
}

bool CMyFileBitmap::CopyRect(CDC* dc, CBitmap& destination, const RECT& rect) const {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    destination.DeleteObject();
    if (IsEmpty() || !dc || width <= 0 || height <= 0) return false;
    CDC sourceDc, copyDc;
    if (!sourceDc.CreateCompatibleDC(dc) || !copyDc.CreateCompatibleDC(dc) ||
        !destination.CreateCompatibleBitmap(dc, width, height))
        return false;
    // Without a decoded picture only the rows of rect are taken from the file.
    CBitmap rows;
    int top = 0;
    if (!m_bitmap.GetSafeHandle()) {
        top = std::max(0, static_cast<int>(rect.top));
        const int bottom = std::min(Height, static_cast<int>(rect.bottom));
        rows.Attach(DecodeRows(top, bottom - top));
        if (!rows.GetSafeHandle()) return true;
    }
    const CBitmap& source = rows.GetSafeHandle() ? rows : m_bitmap;
    CSelectObjectGuard selectSource(sourceDc, source);
    CSelectObjectGuard selectCopy(copyDc, destination);
    copyDc.BitBlt(0, 0, width, height, &sourceDc, rect.left, rect.top - top, SRCCOPY);
    return true;
}
