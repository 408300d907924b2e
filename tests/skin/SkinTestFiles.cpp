/*
 * Builds small image files byte by byte for tests and reads back single pixels from GDI bitmaps.
 * Both writers assemble the whole file in a string through the little-endian helpers, share one
 * info header routine, and hand the result to WriteFileText.
 */
#include "SkinTestFiles.h"

#include "../support/WholeFile.h"

namespace {

void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutInfoHeader(std::string& out, int width, int height, int bits, unsigned imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    Put32(out, static_cast<unsigned>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

}  // namespace

BmpPixels SolidPixels(int width, int height, COLORREF color) {
    return BmpPixels{width, height, std::vector<COLORREF>(static_cast<size_t>(width) * height, color)};
}

void WriteBmpFile(const std::string& path, const BmpPixels& picture) {
    // Rows are padded to a multiple of four bytes: width 5 gives 15 colour bytes and a stride of
    // 16.
    int stride = (picture.width * 3 + 3) & ~3;
    unsigned imageSize = static_cast<unsigned>(stride * picture.height);
    std::string out = "BM";
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, picture.width, picture.height, 24, imageSize);
    // A positive height in the header means bottom-up rows, so the last picture row goes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            COLORREF color = picture.At(x, y);
            out.push_back(static_cast<char>(GetBValue(color)));
            out.push_back(static_cast<char>(GetGValue(color)));
            out.push_back(static_cast<char>(GetRValue(color)));
        }
        out.append(static_cast<size_t>(stride - picture.width * 3), '\0');
    }
    WriteFileText(path, out);
}

void WriteIconFile(const std::string& path) {
    const int size = 16;
    // 1024 bytes of 32-bit pixels plus a 1-bit mask whose 2-byte rows pad to 4, 64 bytes in all.
    unsigned imageSize = size * size * 4 + size * 4;
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(static_cast<char>(size));
    out.push_back(static_cast<char>(size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 40 + imageSize);
    Put32(out, 22);
    // Icon headers give double height because the colour rows and mask rows are counted together.
    PutInfoHeader(out, size, size * 2, 32, imageSize);
    // Stored as C0 80 20 FF, that is blue, green, red, alpha: opaque.
    for (int i = 0; i < size * size; ++i) Put32(out, 0xFF2080C0);
    out.append(size * 4, '\0');
    WriteFileText(path, out);
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    COLORREF color = GetPixel(memory, x, y);
    // Deselect the caller's bitmap before deleting the DC, so it can be selected elsewhere or
    // deleted afterwards.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return color;
}
