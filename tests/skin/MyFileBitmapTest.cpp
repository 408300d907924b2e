// Picture files decoded into an owned bitmap: loading, replacing, keeping the old
// picture when a load fails, and drawing part of it.
#include "skin/MyFileBitmap.h"

#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "SkinTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// The colour of pixel (x, y) of the pattern every file form below holds.
COLORREF Pattern(int x, int y) { return (x / 3 + y / 2) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

// A bitmap file of the pattern in one of the forms a skin may use: its depth, its row
// order, its header kind and where its pixels start.
struct BmpForm {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    WORD depth;
    bool topDown;
    bool coreHeader;  // the old 12-byte header, which is decoded at once
    DWORD gap;        // bytes between the colour table and the pixels
};

// Lays out the file header, the info or core header, the colour table, the gap and then the rows.
// The buffer starts as zeros, so the gap, the row padding and black monochrome pixels need no
// writing.
std::vector<char> BmpFileOf(const BmpForm& form, int width, int height) {
    const DWORD headerSize = form.coreHeader ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
    // A depth of 1 gives 2 colours and 8 gives 256; deeper pixels hold their colour themselves and
    // need no table.
    const DWORD colors = form.depth <= 8 ? 1u << form.depth : 0;
    // The old header goes with three-byte table entries, the newer one with four-byte entries.
    const DWORD entry = form.coreHeader ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    // Rows are padded to whole 32-bit units. For 37 pixels at 24 bits, 888 + 31 = 919 bits make 28
    // units, or 112 bytes; at 1 bit, 68 / 32 gives 2 units, or 8 bytes.
    const DWORD stride = (width * form.depth + 31) / 32 * 4;
    const DWORD offset = sizeof(BITMAPFILEHEADER) + headerSize + colors * entry + form.gap;
    std::vector<char> file(offset + stride * height);
    // 0x4D42 is stored low byte first and so reads as the letters BM. The headers are copied in
    // with memcpy because the second one starts at byte 14, which is not aligned for its fields.
    BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(file.size()), 0, 0, offset};
    memcpy(file.data(), &fileHeader, sizeof fileHeader);
    char* header = file.data() + sizeof fileHeader;
    if (form.coreHeader) {
        BITMAPCOREHEADER core{sizeof core, static_cast<WORD>(width), static_cast<WORD>(height), 1, form.depth};
        memcpy(header, &core, sizeof core);
    } else {
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = width;
        // A negative height marks rows stored from the top down. The old header has an unsigned
        // height and cannot express this.
        info.biHeight = form.topDown ? -height : height;
        info.biPlanes = 1;
        info.biBitCount = form.depth;
        memcpy(header, &info, sizeof info);
    }
    // Palette entry 0 black, the last white; the rest a colour no pixel uses.
    for (DWORD i = 0; i < colors; ++i) {
        const BYTE level = i == colors - 1 ? 255 : (i == 0 ? 0 : 90);
        // Three equal bytes make a grey, so the channel order does not matter; the fourth byte of
        // a longer entry stays zero.
        memset(header + headerSize + i * entry, level, 3);
    }
    for (int y = 0; y < height; ++y) {
        // Files normally store the bottom row first: of 23 rows, picture row 0 is then stored as
        // row 22.
        char* row = file.data() + offset + stride * (form.topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const bool white = Pattern(x, y) == RGB(255, 255, 255);
            if (form.depth == 1) {
                // The leftmost pixel is the highest bit: pixel 10 is in byte 1 under 0x80 >> 2,
                // which is 0x20.
                if (white) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            } else if (form.depth == 8) {
                row[x] = static_cast<char>(white ? colors - 1 : 0);
            } else {
                // Covers 24 and 32 bits; the step between pixels is 3 or 4 bytes, and a fourth
                // byte is left at zero.
                memset(row + x * (form.depth / 8), white ? 0xFF : 0, 3);
            }
        }
    }
    return file;
}

class PictureFormTest : public ::testing::TestWithParam<BmpForm> {
protected:
    CTestFolder m_folder;
};

// Strips are cut from the file without decoding the whole picture, and a picture is
// decoded only when it is drawn: either way every pixel is the file's.
TEST_P(PictureFormTest, CutsAndDrawsShowThePixelsOfTheFile) {
    // 37 is no multiple of 4 or 8, so rows carry padding and the last monochrome byte is only
    // partly used.
    const int width = 37, height = 23;
    const std::vector<char> bytes = BmpFileOf(GetParam(), width, height);
    const std::string path = m_folder.NewFile("bmp");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CMyFileBitmap picture;
    picture.LoadFile(path.c_str());
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(width, picture.Width);
    EXPECT_EQ(height, picture.Height);

    CDC screen;
    // GetDC must be paired with ReleaseDC, while a CDC deletes what it still holds when destroyed.
    // The handle is therefore detached again below before it is released.
    screen.Attach(GetDC(nullptr));
    // The whole picture, a part that starts in the middle of a monochrome byte, and the bottom
    // right corner. They are cut before the Draw below, so drawing has not yet touched the
    // picture.
    const RECT strips[] = {{0, 0, width, height}, {5, 3, 17, 9}, {30, 20, 37, 23}};
    for (const RECT& strip : strips) {
        CBitmap cut;
        ASSERT_TRUE(picture.CopyRect(&screen, cut, strip));
        for (int y = 0; y < strip.bottom - strip.top; ++y)
            for (int x = 0; x < strip.right - strip.left; ++x)
                ASSERT_EQ(Pattern(strip.left + x, strip.top + y), PixelOf(cut, x, y)) << x << "," << y;
    }
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, width, height));
    ReleaseDC(nullptr, screen.Detach());
    {
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        // The guard ends with this block and frees the canvas, since a bitmap can be selected into
        // only one context at a time and PixelOf reads it afterwards.
        CSelectObjectGuard select(memory, canvas);
        picture.Draw(RECT{0, 0, width, height}, &memory, SRCCOPY, 0, 0);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(Pattern(x, y), PixelOf(canvas, x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(BitmapFileForms, PictureFormTest,
                         ::testing::Values(BmpForm{"TrueColour", 24, false, false, 0},
                                           BmpForm{"TrueColourTopDown", 24, true, false, 0},
                                           BmpForm{"TrueColourWithAGap", 24, false, false, 6},
                                           BmpForm{"ThirtyTwoBits", 32, false, false, 0},
                                           BmpForm{"Palette", 8, false, false, 0},
                                           BmpForm{"Monochrome", 1, false, false, 0},
                                           BmpForm{"MonochromeTopDown", 1, true, false, 0},
                                           BmpForm{"OldHeader", 24, false, true, 0}),
                         [](const ::testing::TestParamInfo<BmpForm>& info) { return std::string(info.param.name); });

class MyFileBitmapTest : public ::testing::Test {
protected:
    // Writes a new one-colour file on each call and returns its path, so pictures made in one test
    // do not overwrite each other.
    std::string Picture(int width, int height, COLORREF color) {
        std::string path = m_folder.NewFile("bmp");
        WriteBmpFile(path, SolidPixels(width, height, color));
        return path;
    }

    CTestFolder m_folder;
};

TEST_F(MyFileBitmapTest, ALoadedPictureIsOwnedAndOutlivesTheDecoder) {
    CMyFileBitmap picture;
    EXPECT_EQ(1, picture.LoadFile(Picture(30, 20, RGB(200, 10, 60)).c_str()));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(30, picture.Width);
    EXPECT_EQ(20, picture.Height);
    BITMAP info{};
    ASSERT_NE(0, picture.GetBitmap().GetBitmap(&info));
    EXPECT_EQ(30, info.bmWidth);
    // The last pixel of the picture; reading it shows that the far corner was loaded too.
    EXPECT_EQ(RGB(200, 10, 60), PixelOf(picture.GetBitmap(), 29, 19));
}

TEST_F(MyFileBitmapTest, APictureLoadsWhileAnotherReaderHasItOpen) {
    const std::string path = Picture(12, 10, RGB(10, 200, 60));
    // The reader shares reading only, so a loader asking for write access, or refusing to share
    // reading itself, could not open the file.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    CMyFileBitmap picture;
    picture.LoadFile(path.c_str());
    CloseHandle(reader);
    EXPECT_EQ(12, picture.Width);
}

// Files in folder whose names begin with prefix.
int FilesIn(const std::string& folder, const char* prefix) {
    WIN32_FIND_DATAA found;
    // The prefix is appended directly, so the folder has to end with a separator.
    HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    // The successful first search has already found one file, hence counting before asking for the
    // next.
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// The temporary folder of this process is a test folder of its own while the object lives.
class TemporaryFolder {
public:
    // TMP is the first variable Windows looks at for the temporary folder. If it is not set,
    // m_saved stays empty and the destructor removes the variable instead of restoring it.
    explicit TemporaryFolder(const std::string& path) {
        GetEnvironmentVariableA("TMP", m_saved, sizeof m_saved);
        SetEnvironmentVariableA("TMP", path.c_str());
    }
    ~TemporaryFolder() { SetEnvironmentVariableA("TMP", *m_saved ? m_saved : nullptr); }

private:
    char m_saved[MAX_PATH] = {};
};

// A skin author may save over a picture while the program runs (and then reload the
// skin): the loaded picture is unchanged by that, and its private copy goes with it.
TEST_F(MyFileBitmapTest, ALoadedPictureLeavesItsFileFreeAndKeepsWhatItLoaded) {
    CTestFolder temporary;
    // Declared after the folder, so the variable is restored before that folder object is
    // destroyed.
    TemporaryFolder scope(temporary.Path());
    const std::string path = Picture(16, 8, RGB(200, 10, 60));
    {
        CMyFileBitmap picture;
        picture.LoadFile(path.c_str());
        // The loaded picture has exactly one private file, recognised by this prefix in the
        // redirected temporary folder.
        EXPECT_EQ(1, FilesIn(temporary.Path(), "tss"));

        // Share mode 0 makes the open fail if anyone else still has the file open, so success
        // shows that the picture does not hold it. CREATE_ALWAYS also empties the file.
        HANDLE rewrite = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, rewrite) << GetLastError();
        // Closed first, because the exclusive handle would keep WriteBmpFile from opening the
        // file.
        CloseHandle(rewrite);
        WriteBmpFile(path, SolidPixels(4, 4, RGB(0, 128, 255)));

        EXPECT_EQ(16, picture.Width);
        EXPECT_EQ(8, picture.Height);
        // The file now holds a 4 by 4 picture in another colour, so pixel (15, 7) can only come
        // from what was loaded before.
        EXPECT_EQ(RGB(200, 10, 60), PixelOf(picture.GetBitmap(), 15, 7));
        CMyFileBitmap reloaded;
        reloaded.LoadFile(path.c_str());
        EXPECT_EQ(4, reloaded.Width);
    }
    // Both pictures were destroyed at the end of the block, and their private files must be gone
    // with them.
    EXPECT_EQ(0, FilesIn(temporary.Path(), "tss"));
}

TEST_F(MyFileBitmapTest, ASecondPictureReplacesTheFirst) {
    CMyFileBitmap picture;
    picture.LoadFile(Picture(30, 20, RGB(200, 10, 60)).c_str());
    // Narrower and taller than the first, so a width or height left over from the old picture
    // would be noticed.
    picture.LoadFile(Picture(8, 40, RGB(0, 128, 255)).c_str());
    EXPECT_EQ(8, picture.Width);
    EXPECT_EQ(40, picture.Height);
    EXPECT_EQ(RGB(0, 128, 255), PixelOf(picture.GetBitmap(), 0, 0));
}

TEST_F(MyFileBitmapTest, AFailedLoadKeepsWhatWasThere) {
    std::string text = m_folder.NewFile("bmp");
    WriteFileText(text, "not a picture");
    std::string icon = m_folder.NewFile("ico");
    WriteIconFile(icon);
    std::string empty = m_folder.NewFile("bmp");
    WriteFileText(empty, "");
    // A missing file, plain text, an icon, an empty file, a folder and an empty path: each must
    // fail in the same harmless way.
    const std::string failures[] = {m_folder.File("missing.bmp"), text, icon, empty, m_folder.Path(), ""};

    for (const std::string& path : failures) {
        SCOPED_TRACE(path);
        CMyFileBitmap fresh;
        // LoadFile returns 1 even when nothing was loaded; callers learn of a failure from
        // IsEmpty, and only if the object was empty before.
        EXPECT_EQ(1, fresh.LoadFile(path.c_str()));
        EXPECT_TRUE(fresh.IsEmpty());
        EXPECT_EQ(0, fresh.Width);
        EXPECT_EQ(0, fresh.Height);

        CMyFileBitmap loaded;
        loaded.LoadFile(Picture(12, 6, RGB(1, 2, 3)).c_str());
        // Here the failure leaves size and pixels of the earlier picture in place, so IsEmpty
        // stays false.
        EXPECT_EQ(1, loaded.LoadFile(path.c_str()));
        ASSERT_FALSE(loaded.IsEmpty());
        EXPECT_EQ(12, loaded.Width);
        EXPECT_EQ(6, loaded.Height);
        EXPECT_EQ(RGB(1, 2, 3), PixelOf(loaded.GetBitmap(), 11, 5));
    }
}

TEST_F(MyFileBitmapTest, DrawCopiesTheRectangleSizeFromTheSourcePoint) {
    // Blue, with everything from (50, 20) to the bottom right turned red, so a colour tells which
    // part of the source was drawn.
    BmpPixels pixels = SolidPixels(200, 100, RGB(0, 0, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (x >= 50 && y >= 20) pixels.pixels[y * 200 + x] = RGB(255, 0, 0);
    std::string path = m_folder.NewFile("bmp");
    WriteBmpFile(path, pixels);
    CMyFileBitmap picture;
    picture.LoadFile(path.c_str());

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap target;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 160, 80));
    ReleaseDC(nullptr, screen.Detach());
    // Declared after the context and the bitmap and so destroyed before them, which deselects the
    // bitmap while both still exist.
    CSelectObjectGuard select(memory, target);
    memory.FillSolidRect(0, 0, 160, 80, RGB(255, 255, 255));

    // Copies 100 by 50 pixels from the source's corner, though the picture is 200 by 100. Target
    // (99, 49) is the last pixel inside and is red; (100, 20) would be red too if the width were
    // ignored, but stays white.
    picture.Draw(RECT{0, 0, 100, 50}, &memory, SRCCOPY, 0, 0);
    EXPECT_EQ(RGB(0, 0, 255), memory.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(99, 49));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(100, 20));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(20, 50));

    // A page shows the part of its host's picture that lies under it.
    memory.FillSolidRect(0, 0, 160, 80, RGB(255, 255, 255));
    // The last two fields of the rectangle are a width and a height, not the far corner: starting
    // at 10 with size 20, pixels 10 to 29 are drawn and 30 is untouched. The source starts at (50,
    // 20), where red begins.
    picture.Draw(RECT{10, 10, 20, 20}, &memory, SRCCOPY, 50, 20);
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(10, 10));
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(29, 29));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(30, 30));
}

TEST_F(MyFileBitmapTest, AnEmptyPictureDrawsNothing) {
    CMyFileBitmap picture;
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    picture.Draw(RECT{0, 0, 10, 10}, &memory, SRCCOPY, 0, 0);
    // An empty picture accepts a null context as well, so the call has to return before using it.
    picture.Draw(RECT{0, 0, 10, 10}, nullptr, SRCCOPY, 0, 0);
}

}  // namespace
