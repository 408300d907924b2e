// Picture files for the skin tests: solid-colour bitmaps and an icon.
#pragma once

#include "framework/Framework.h"

#include <string>
#include <vector>

// A 24-bit bottom-up BMP file; pixel(x, y) gives each pixel's colour.
struct BmpPixels {
    int width;
    int height;
    std::vector<COLORREF> pixels;  // row by row from the top
    COLORREF At(int x, int y) const { return pixels[y * width + x]; }
};
BmpPixels SolidPixels(int width, int height, COLORREF color);
void WriteBmpFile(const std::string& path, const BmpPixels& picture);
// A 16 x 16 icon file: a picture the loader decodes that is not a bitmap.
void WriteIconFile(const std::string& path);

// The colour of a pixel of a bitmap, read through a memory context.
COLORREF PixelOf(HBITMAP bitmap, int x, int y);
