/*
 * Copies the screen through GDI into a memory buffer laid out as a complete BMP file, so saving is
 * a plain write of those bytes. SaveScreenShot asks SettledScreen, which repeats CaptureScreen
 * until the picture stops changing or the time is up. An empty buffer means failure all along this
 * path, and nothing is written then.
 */
#include "ScreenShot.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include "../../framework/Platform.h"

#include <cstring>
#include <vector>

std::string ShotFolder(const std::string& area) {
    const std::string shots = BuildFolder() + "..\\shots\\";
    CreateDirectoryA(shots.c_str(), nullptr);
    const std::string folder = shots + area + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A bottom-up 24-bit DIB: file header, info header, pixels.
std::vector<BYTE> CaptureScreen() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rows of a DIB are padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes, which
    // rounds up to 4100 per row.
    info.biSizeImage = ((width * 3 + 3) & ~3u) * height;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<BYTE> bytes(file.bfSize);
    memcpy(bytes.data(), &file, sizeof file);
    memcpy(bytes.data() + sizeof file, &info, sizeof info);

    HDC screen = GetDC(nullptr);
    if (!screen) return {};
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool read = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);
    // GetDIBits returns the number of rows it copied; fewer than the full height counts as a
    // failed capture.
    read = read && GetDIBits(memory, bitmap, 0, height, bytes.data() + file.bfOffBits,
                             reinterpret_cast<BITMAPINFO*>(bytes.data() + sizeof file), DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return read ? bytes : std::vector<BYTE>{};
}

namespace {

const DWORD kSettleStepMs = 150;
const DWORD kSettleLimitMs = 3000;

} // namespace

std::vector<BYTE> SettledScreen() {
    // Windows of other processes paint when their turn comes: take the screen once two
    // captures in a row agree, or the last one when it keeps moving (a meter, a rise).
    std::vector<BYTE> shot = CaptureScreen();
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around to 0.
    while (GetTickCount() - start < kSettleLimitMs) {
        Sleep(kSettleStepMs);
        std::vector<BYTE> next = CaptureScreen();
        const bool settled = next == shot;
        // The swap comes before the test, so shot holds the newest capture however the loop ends.
        // Two failed captures are equal as well, which ends the loop early with an empty result.
        shot.swap(next);
        if (settled) break;
    }
    return shot;
}

bool SaveScreenShot(const std::string& path) {
    const std::vector<BYTE> shot = SettledScreen();
    return !shot.empty() && WriteFileBytes(path, shot);
}
