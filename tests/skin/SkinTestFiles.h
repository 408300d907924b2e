// Scratch folders and files for the skin tests: INI texts and solid-colour pictures.
#pragma once

#include "framework/Framework.h"

#include <string>
#include <vector>

// A new empty folder under the temporary folder, removed with what it holds.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }
    // A file name never used before in this folder (the profile functions cache files
    // by name, so each case gets its own).
    std::string NewFile(const std::string& extension);

private:
    std::string m_path;
    int m_counter = 0;
};

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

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
