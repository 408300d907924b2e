#include "SkinTestFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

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

CScratchFolder::CScratchFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    char name[64];
    std::snprintf(name, sizeof name, "tess-skin-%lu-%d\\", GetCurrentProcessId(), ++serial);
    m_path = std::string(temp) + name;
    RemoveTree(m_path);
    CreateDirectoryA(m_path.c_str(), nullptr);
}

CScratchFolder::~CScratchFolder() {
    // The profile functions keep files cached; flush so that nothing is written after removal.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    RemoveTree(m_path);
}

std::string CScratchFolder::NewFile(const std::string& extension) {
    char name[32];
    std::snprintf(name, sizeof name, "file%d.%s", ++m_counter, extension.c_str());
    return m_path + name;
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::string& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

BmpPixels SolidPixels(int width, int height, COLORREF color) {
    return BmpPixels{width, height, std::vector<COLORREF>(static_cast<size_t>(width) * height, color)};
}

void WriteBmpFile(const std::string& path, const BmpPixels& picture) {
    int stride = (picture.width * 3 + 3) & ~3;
    unsigned imageSize = static_cast<unsigned>(stride * picture.height);
    std::string out = "BM";
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, picture.width, picture.height, 24, imageSize);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            COLORREF color = picture.At(x, y);
            out.push_back(static_cast<char>(GetBValue(color)));
            out.push_back(static_cast<char>(GetGValue(color)));
            out.push_back(static_cast<char>(GetRValue(color)));
        }
        out.append(static_cast<size_t>(stride - picture.width * 3), '\0');
    }
    WriteTextFile(path, out);
}

void WriteIconFile(const std::string& path) {
    const int size = 16;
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
    PutInfoHeader(out, size, size * 2, 32, imageSize);
    for (int i = 0; i < size * size; ++i) Put32(out, 0xFF2080C0);
    out.append(size * 4, '\0');
    WriteTextFile(path, out);
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    COLORREF color = GetPixel(memory, x, y);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return color;
}
