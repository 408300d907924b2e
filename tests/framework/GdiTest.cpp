/*
 * Draws through the CDC wrappers and reads pixels, handles and sizes back to see what each call
 * did. The pixel tests share a fixture that selects a fresh white bitmap before each test and
 * takes it out again afterwards, so their coordinates run from 0 to 19. The GdiObjects tests work
 * on regions, fonts and bitmaps without that fixture. Handle ownership matters throughout: a
 * wrapper holds one handle at a time, and an object has to leave its DC before it is destroyed.
 */
#include "framework/Framework.h"

#include <gtest/gtest.h>

namespace {

// A 20 x 20 memory DC with a bitmap selected, for drawing and reading pixels back.
class MemoryDC : public ::testing::Test {
protected:
    void SetUp() override {
        CClientDC screen(nullptr);
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        // Made compatible with the screen, not with the memory DC: a new memory DC holds a 1 x 1
        // monochrome bitmap, and a bitmap modelled on it would have no colours.
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 20));
        previous = dc.SelectObject(&bitmap);
        ASSERT_NE(nullptr, previous);
        dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    }
    // The bitmap member is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    void TearDown() override { dc.SelectObject(previous); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

TEST_F(MemoryDC, FillsAndFramesLandOnTheirPixels) {
    dc.SetBkColor(RGB(9, 9, 9));
    // Right and bottom are exclusive: the fill covers pixels 2 to 5 in both directions, and (6, 6)
    // stays white.
    dc.FillSolidRect(CRect(2, 2, 6, 6), RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(2, 2));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(6, 6));
    EXPECT_EQ(RGB(9, 9, 9), dc.GetBkColor());  // the fill leaves the DC as it was

    // The last column and row are 14. The bottom-right colour takes both shared corners, (14, 10)
    // and (10, 14), so the top edge ends at 13.
    dc.Draw3dRect(CRect(10, 10, 15, 15), RGB(0, 255, 0), RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(10, 10));   // top-left corner
    EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(13, 10));   // top edge
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(14, 10));   // right edge owns its column
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(10, 14));   // bottom edge
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(12, 12));

    CBrush brush(RGB(0, 0, 0));
    // The frame is one pixel wide and lies inside the rectangle, so it takes column 3 and leaves
    // the earlier red at (2, 2).
    dc.FrameRect(CRect(0, 0, 4, 4), &brush);
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(3, 0));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(2, 2));
}

TEST_F(MemoryDC, SelectionGuardPutsPreviousObjectBack) {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    {
        // The guard selects the pen for this block only. The pen is declared outside, so it
        // outlives its own selection.
        CSelectObjectGuard guard(dc, red);
        EXPECT_EQ(red.m_hObject, GetCurrentObject(dc, OBJ_PEN));
        dc.MoveTo(0, 19);
        // LineTo leaves out its end point, so the line covers x from 0 to 9.
        dc.LineTo(10, 19);
    }
    EXPECT_EQ(before, GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 19));

    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(nullptr, old);
    EXPECT_EQ(before, old->m_hObject);
    // Takes the pen out again before its destructor runs, since the DC lives longer than this test
    // body.
    dc.SelectObject(old);
}

TEST(GdiObjects, RegionsCombineAndOwnTheirHandle) {
    CRgn left, right, both;
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(right.CreateRoundRectRgn(20, 0, 30, 10, 4, 4));
    // CombineRgn writes into an existing region, so the target needs a handle first, even an empty
    // rectangle. The object named empty below has none and gets ERROR.
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    // The two parts are separated by the gap from x = 10 to 20, so the result is not a single
    // rectangle, and (15, 5) lies outside it.
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&left, &right, RGN_OR));
    EXPECT_TRUE(both.PtInRegion(5, 5));
    EXPECT_TRUE(both.PtInRegion(CPoint(25, 5)));
    EXPECT_FALSE(both.PtInRegion(15, 5));
    EXPECT_FALSE(both.CreateRectRgn(0, 0, 1, 1));  // one handle per object

    CRgn empty;
    EXPECT_EQ(ERROR, empty.CombineRgn(&left, &right, RGN_OR));
    EXPECT_FALSE(empty.PtInRegion(0, 0));
}

TEST(GdiObjects, WindowRegionGoesToTheSystem) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    CRgn region;
    ASSERT_TRUE(region.CreateEllipticRgn(0, 0, 40, 40));
    // The system owns the region once the window has it. Detach keeps this object's destructor
    // from deleting a handle the window still uses.
    ASSERT_NE(0, wnd.SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE));
    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, wnd.GetWindowRgn(copy));
    EXPECT_TRUE(copy.PtInRegion(20, 20));
    EXPECT_FALSE(copy.PtInRegion(1, 1));
}

TEST(GdiObjects, FontsAndBitmapsReportWhatTheyHold) {
    CFont font;
    // The size is in tenths of a point, so 90 means 9 points. A negative lfHeight asks for that
    // character height, not for a cell height.
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    LOGFONTA info = {};
    ASSERT_TRUE(font.GetLogFont(&info));
    EXPECT_LT(info.lfHeight, 0);
    EXPECT_STREQ("Arial", info.lfFaceName);

    CBitmap bitmap;
    // The failed load leaves the object without a handle, which is why CreateBitmap can still
    // succeed on it.
    EXPECT_FALSE(bitmap.LoadBitmap(4321));
    ASSERT_TRUE(bitmap.CreateBitmap(7, 3, 1, 32, nullptr));
    BITMAP bits = {};
    ASSERT_TRUE(bitmap.GetBitmap(&bits));
    EXPECT_EQ(7, bits.bmWidth);
    EXPECT_EQ(CSize(7, 3), bitmap.GetBitmapDimension());
}

}  // namespace

namespace {

TEST_F(MemoryDC, EdgesFrameControlsAndInversion) {
    CRect edge(0, 0, 10, 10);
    // A sunken edge is two pixels thick, so BF_ADJUST shrinks the rectangle from 0..10 to 2..8 on
    // each axis.
    EXPECT_TRUE(dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(CRect(2, 2, 8, 8), edge);  // BF_ADJUST leaves the inside
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(5, 5));

    CRect button(10, 10, 20, 20);
    EXPECT_TRUE(dc.DrawFrameControl(button, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), dc.GetPixel(15, 15));

    dc.FillSolidRect(0, 10, 10, 10, RGB(255, 0, 0));
    // Only the left half of the red square is inverted: (255, 0, 0) becomes (0, 255, 255) at x =
    // 2, while x = 7 keeps its red.
    dc.InvertRect(CRect(0, 10, 5, 20));
    EXPECT_EQ(RGB(0, 255, 255), dc.GetPixel(2, 15));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(7, 15));
    EXPECT_FALSE(dc.IsPrinting());
}

TEST_F(MemoryDC, WindowOriginShiftsLogicalPoints) {
    EXPECT_EQ(CPoint(0, 0), dc.SetWindowOrg(10, 5));
    EXPECT_EQ(CPoint(10, 5), dc.GetWindowOrg());
    dc.SetPixel(10, 5, RGB(0, 0, 255));  // the logical origin is the device's top-left
    // The origin is reset before reading, so that GetPixel(0, 0) means the device's corner again.
    // Each Set call returns the origin it replaced.
    EXPECT_EQ(CPoint(10, 5), dc.SetWindowOrg(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(0, 0));
    EXPECT_EQ(CPoint(0, 0), dc.SetViewportOrg(3, 3));
    EXPECT_EQ(CPoint(3, 3), dc.GetViewportOrg());
}

TEST_F(MemoryDC, ImageListAddsDrawsAndRemovesMaskedImages) {
    const COLORREF kKey = RGB(255, 0, 255);
    const COLORREF kRed = RGB(200, 0, 0);
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR32 | ILC_MASK, 0, 4));
    EXPECT_FALSE(images.Create(8, 8, ILC_COLOR32, 0, 4));  // one list per object

    // A strip of two 8 x 8 images: the left half of each is red, the right half the key colour.
    CClientDC screen(nullptr);
    CDC stripDc;
    ASSERT_TRUE(stripDc.CreateCompatibleDC(&screen));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&screen, 16, 8));
    {
        // A bitmap can be selected into only one DC at a time, so the block releases the strip
        // before the image list works with it.
        CSelectObjectGuard select(stripDc, strip);
        stripDc.FillSolidRect(0, 0, 16, 8, kKey);
        stripDc.FillSolidRect(0, 0, 4, 8, kRed);
        stripDc.FillSolidRect(8, 0, 4, 8, kRed);
    }
    // Add returns the index of the first new image. The strip is 16 wide and the images 8, so it
    // adds indexes 0 and 1, and the icon below becomes 2.
    EXPECT_EQ(0, images.Add(&strip, kKey));
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(2, images.Add(LoadIconA(nullptr, MAKEINTRESOURCEA(32512))));  // IDI_APPLICATION
    EXPECT_EQ(3, images.GetImageCount());

    IMAGEINFO info = {};
    ASSERT_TRUE(images.GetImageInfo(1, &info));
    EXPECT_EQ(8, info.rcImage.right - info.rcImage.left);
    EXPECT_NE(nullptr, info.hbmMask);
    EXPECT_FALSE(images.GetImageInfo(7, &info));

    ASSERT_TRUE(images.Draw(&dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(kRed, dc.GetPixel(1, 1));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(6, 1));  // the key colour lets the background through
    EXPECT_FALSE(images.Draw(&dc, 9, CPoint(0, 0), ILD_NORMAL));

    HICON icon = images.ExtractIcon(0);
    EXPECT_NE(nullptr, icon);
    // An extracted icon is a separate object that belongs to the caller.
    DestroyIcon(icon);

    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(2, images.GetImageCount());
    // An index of -1 removes all the images but keeps the list itself. Only DeleteImageList ends
    // it, after which Add fails with -1.
    EXPECT_TRUE(images.Remove(-1));
    EXPECT_EQ(0, images.GetImageCount());
    EXPECT_TRUE(images.DeleteImageList());
    EXPECT_EQ(-1, images.Add(&strip, kKey));
}

}  // namespace
