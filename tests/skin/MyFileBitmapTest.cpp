// Picture files decoded into an owned bitmap: loading, replacing, keeping the old
// picture when a load fails, and drawing part of it.
#include "skin/MyFileBitmap.h"

#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "SkinTestFiles.h"

#include <gtest/gtest.h>

namespace {

class MyFileBitmapTest : public ::testing::Test {
protected:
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
    ASSERT_NE(0, picture.Bitmap.GetBitmap(&info));
    EXPECT_EQ(30, info.bmWidth);
    EXPECT_EQ(RGB(200, 10, 60), PixelOf(picture.Bitmap, 29, 19));
}

TEST_F(MyFileBitmapTest, APictureLoadsWhileAnotherReaderHasItOpen) {
    const std::string path = Picture(12, 10, RGB(10, 200, 60));
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    CMyFileBitmap picture;
    picture.LoadFile(path.c_str());
    CloseHandle(reader);
    EXPECT_EQ(12, picture.Width);
}

TEST_F(MyFileBitmapTest, ASecondPictureReplacesTheFirst) {
    CMyFileBitmap picture;
    picture.LoadFile(Picture(30, 20, RGB(200, 10, 60)).c_str());
    picture.LoadFile(Picture(8, 40, RGB(0, 128, 255)).c_str());
    EXPECT_EQ(8, picture.Width);
    EXPECT_EQ(40, picture.Height);
    EXPECT_EQ(RGB(0, 128, 255), PixelOf(picture.Bitmap, 0, 0));
}

TEST_F(MyFileBitmapTest, AFailedLoadKeepsWhatWasThere) {
    std::string text = m_folder.NewFile("bmp");
    WriteFileText(text, "not a picture");
    std::string icon = m_folder.NewFile("ico");
    WriteIconFile(icon);
    std::string empty = m_folder.NewFile("bmp");
    WriteFileText(empty, "");
    const std::string failures[] = {m_folder.File("missing.bmp"), text, icon, empty, m_folder.Path(), ""};

    for (const std::string& path : failures) {
        SCOPED_TRACE(path);
        CMyFileBitmap fresh;
        EXPECT_EQ(1, fresh.LoadFile(path.c_str()));
        EXPECT_TRUE(fresh.IsEmpty());
        EXPECT_EQ(0, fresh.Width);
        EXPECT_EQ(0, fresh.Height);

        CMyFileBitmap loaded;
        loaded.LoadFile(Picture(12, 6, RGB(1, 2, 3)).c_str());
        EXPECT_EQ(1, loaded.LoadFile(path.c_str()));
        ASSERT_FALSE(loaded.IsEmpty());
        EXPECT_EQ(12, loaded.Width);
        EXPECT_EQ(6, loaded.Height);
        EXPECT_EQ(RGB(1, 2, 3), PixelOf(loaded.Bitmap, 11, 5));
    }
}

TEST_F(MyFileBitmapTest, DrawCopiesTheRectangleSizeFromTheSourcePoint) {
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
    CSelectObjectGuard select(memory, target);
    memory.FillSolidRect(0, 0, 160, 80, RGB(255, 255, 255));

    picture.Draw(RECT{0, 0, 100, 50}, &memory, SRCCOPY, 0, 0);
    EXPECT_EQ(RGB(0, 0, 255), memory.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(99, 49));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(100, 20));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(20, 50));

    // A page shows the part of its host's picture that lies under it.
    memory.FillSolidRect(0, 0, 160, 80, RGB(255, 255, 255));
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
    picture.Draw(RECT{0, 0, 10, 10}, nullptr, SRCCOPY, 0, 0);
}

}  // namespace
