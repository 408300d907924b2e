// The skinned cells' image cache: strips cut from the skin sheets, replaced with the skin.
#include "GridTestSupport.h"

#include "tests/views/DefaultSkin.h"
#include "resources/TessarineRes.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// The pixels are compared exactly, and the sheet is made compatible with the screen, so the
// display must have enough colour depth to hold these values unrounded.
constexpr COLORREF kLeft = RGB(200, 0, 0);
constexpr COLORREF kRight = RGB(0, 200, 0);
constexpr COLORREF kDot = RGB(0, 0, 200);

// A sheet whose left half is red and right half green, with a blue dot at (60, 5).
class GridImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The grid's window must exist first, since the screen DC below is taken from it.
        ASSERT_TRUE(grid.Create(CRect(0, 0, 100, 100), TestHost(), IDC_GRID));
        CClientDC screen(&grid);
        // Made from the screen's DC: a bitmap compatible with a fresh memory DC would be
        // monochrome and lose the three colours.
        sheet.CreateCompatibleBitmap(&screen, 100, 40);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        // Takes the sheet out of the DC again when SetUp ends, before the DC itself goes. A bitmap
        // can be selected into only one DC at a time, so the grid could not read it otherwise.
        CSelectObjectGuard selected(dc, sheet);
        dc.FillSolidRect(0, 0, 50, 40, kLeft);
        dc.FillSolidRect(50, 0, 50, 40, kRight);
        dc.SetPixel(60, 5, kDot);
    }
    // Answers null for a slot that has no DC. The handle also tells whether a slot still holds the
    // same bitmap as before.
    static HGDIOBJ BitmapOf(CDC* dc) { return dc ? GetCurrentObject(*dc, OBJ_BITMAP) : nullptr; }
    // A handle that is no bitmap leaves the zeroed structure alone and gives a size of 0 by 0.
    static CSize SizeOf(HGDIOBJ bitmap) {
        BITMAP info = {};
        GetObjectA(bitmap, sizeof info, &info);
        return CSize(info.bmWidth, info.bmHeight);
    }

    CGridCtrl grid;
    CBitmap sheet;
};

TEST_F(GridImages, StripsAreCutFromTheSheet) {
    // Image and mask come from different halves of the sheet, so mixing up the two slots would
    // show in the colours.
    grid.SetCellImage(&sheet, CRect(50, 0, 80, 20), GridImageCheck);
    grid.SetCellMask(&sheet, CRect(0, 0, 30, 20), GridImageCheck);
    // The first argument picks the slot: 0 is the image, 1 the mask.
    CDC* image = grid.GetCellImageDC(0, GridImageCheck);
    CDC* mask = grid.GetCellImageDC(1, GridImageCheck);
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(CSize(30, 20), SizeOf(BitmapOf(image)));
    EXPECT_EQ(kRight, image->GetPixel(0, 0));
    // The dot at x = 60 on the sheet lies at 60 - 50 = 10 in a strip that starts at 50; the height
    // is unchanged.
    EXPECT_EQ(kDot, image->GetPixel(10, 5));
    // (29, 19) is the last pixel of the 30 by 20 strip, so the cut reaches its far corner.
    EXPECT_EQ(kLeft, mask->GetPixel(29, 19));
    // Kinds never set have nothing.
    EXPECT_EQ(nullptr, grid.GetCellImageDC(0, GridImageButton));
    EXPECT_EQ(nullptr, grid.GetCellImageDC(1, GridImageRadio));
}

TEST_F(GridImages, OtherKindsStoreNothing) {
    grid.SetCellImage(&sheet, CRect(0, 0, 10, 10), GridImageRadio);
    CDC* before = grid.GetCellImageDC(0, GridImageRadio);
    const HGDIOBJ bitmap = BitmapOf(before);
    // The kinds are 0 to 2, so 3 and -1 lie just outside on either side and must be ignored.
    grid.SetCellImage(&sheet, CRect(0, 0, 10, 10), 3);
    grid.SetCellMask(&sheet, CRect(0, 0, 10, 10), -1);
    EXPECT_EQ(nullptr, grid.GetCellImageDC(0, 3));
    EXPECT_EQ(nullptr, grid.GetCellImageDC(1, -1));
    // The same handle as before shows that the ignored calls did not replace the one strip that
    // was set.
    EXPECT_EQ(bitmap, BitmapOf(grid.GetCellImageDC(0, GridImageRadio)));
    // Nor may they have landed in a neighbouring slot: kinds 0 and 1 were never set and must still
    // be empty.
    for (int kind = 0; kind < 2; ++kind) {
        EXPECT_EQ(nullptr, grid.GetCellImageDC(0, kind));
        EXPECT_EQ(nullptr, grid.GetCellImageDC(1, kind));
    }
}

TEST_F(GridImages, ASheetWithoutAPictureLeavesAnEmptySlot) {
    // No bitmap was ever created in this object, so there is nothing to cut. The slot still gets a
    // DC, which a cell can use without a null check.
    CBitmap empty;
    grid.SetCellImage(&empty, CRect(0, 0, 10, 10), GridImageButton);
    CDC* slot = grid.GetCellImageDC(0, GridImageButton);
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(CSize(1, 1), SizeOf(BitmapOf(slot)));  // only the DC's own stock bitmap
}

// Every skin change replaces the strips; the ones it replaces are freed.
TEST_F(GridImages, ReplacingTheSkinFreesTheOldStrips) {
    // The handles of the round before, twelve of them: three kinds, image and mask, a DC and a
    // bitmap for each. It is empty in the first round, so the check for freed handles starts with
    // the second.
    std::vector<HGDIOBJ> previous;
    for (int round = 0; round < 3; ++round) {
        std::vector<HGDIOBJ> current;
        for (int kind = 0; kind < 3; ++kind) {
            grid.SetCellImage(&sheet, CRect(50, 0, 80, 20), kind);
            // The mask is cut from the lower half of the sheet and is also 30 by 20, so one size
            // check serves both slots.
            grid.SetCellMask(&sheet, CRect(0, 20, 30, 40), kind);
            for (int mask = 0; mask < 2; ++mask) {
                CDC* dc = grid.GetCellImageDC(mask, kind);
                ASSERT_NE(nullptr, dc);
                // GetObjectType answers 0 for a dead handle, so this shows the DC alive now, as
                // the check after the loops shows the old ones dead.
                EXPECT_EQ(DWORD(OBJ_MEMDC), GetObjectType(*dc));
                EXPECT_EQ(CSize(30, 20), SizeOf(BitmapOf(dc)));
                current.push_back(dc->m_hDC);
                current.push_back(BitmapOf(dc));
            }
        }
        // One DC and one bitmap per slot stay alive: the replaced ones are gone.
        for (HGDIOBJ object : previous) EXPECT_EQ(0u, GetObjectType(object)) << "round " << round;
        previous = current;
    }
}

// A source makes its kind's pair once, when a cell first asks for either; a later source
// or a strip cut at once takes the kind over.
TEST_F(GridImages, ASourceMakesItsImagesWhenFirstAskedFor) {
    int made = 0;
    // Builds a source that makes two white bitmaps of the rectangle's size. The rectangle is
    // copied into it, because the one passed in is a temporary that is gone when a cell asks; the
    // counter is shared by reference, so all sources count together.
    auto source = [&](const RECT& rect) {
        return [&, rect](CDC* reference, CBitmap& image, CBitmap& mask) {
            ++made;
            for (CBitmap* bitmap : {&image, &mask}) {
                bitmap->CreateCompatibleBitmap(reference, rect.right - rect.left, rect.bottom - rect.top);
                CDC dc;
                dc.CreateCompatibleDC(reference);
                CSelectObjectGuard selected(dc, *bitmap);
                // WHITENESS fills without reading a source, so no source DC is needed.
                dc.BitBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, nullptr, 0, 0, WHITENESS);
            }
        };
    };
    grid.SetCellImageSource(GridImageCheck, source(CRect(0, 0, 12, 9)));
    EXPECT_EQ(0, made) << "nothing is made before a cell asks";
    CDC* image = grid.GetCellImageDC(0, GridImageCheck);
    CDC* mask = grid.GetCellImageDC(1, GridImageCheck);
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, mask);
    // Image and mask were asked for separately, yet the source ran once, since one run fills both.
    EXPECT_EQ(1, made);
    EXPECT_EQ(CSize(12, 9), SizeOf(BitmapOf(image)));
    EXPECT_EQ(CSize(12, 9), SizeOf(BitmapOf(mask)));
    EXPECT_EQ(nullptr, grid.GetCellImageDC(0, GridImageRadio)) << "other kinds stay empty";

    // A new source must drop the 12 by 9 pair already made, or the next question would get the old
    // size.
    grid.SetCellImageSource(GridImageCheck, source(CRect(0, 0, 20, 4)));
    EXPECT_EQ(CSize(20, 4), SizeOf(BitmapOf(grid.GetCellImageDC(0, GridImageCheck))));
    EXPECT_EQ(2, made);

    // Nobody asks for this third source before the strip takes its place, so it must never run and
    // the count stays at 2.
    grid.SetCellImageSource(GridImageCheck, source(CRect(0, 0, 5, 5)));
    grid.SetCellImage(&sheet, CRect(50, 0, 80, 20), GridImageCheck);
    EXPECT_EQ(CSize(30, 20), SizeOf(BitmapOf(grid.GetCellImageDC(0, GridImageCheck))));
    EXPECT_EQ(2, made) << "the strip cut at once replaced the waiting source";
}

TEST_F(GridImages, FrameAndHotRectanglesComeFromTheSkinBlock) {
    // The caller's rectangle is the fallback: without a skin block the same pointer comes back,
    // null included.
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(nullptr, grid.GetCellImageRect(nullptr, GridImageCheck));
    EXPECT_EQ(&rect, grid.GetCellImageRect(&rect, GridImageCheck));
    EXPECT_EQ(CRect(1, 2, 3, 4), rect);  // no skin block: unchanged

    GridSkinBlock skin = {};
    skin.Check = {0, 0, 35, 20};
    skin.Shut = {0, 0, 40, 16};
    skin.Radio = {0, 0, 15, 15};
    skin.Check_Active = {4, 2, 26, 15};
    skin.Shut_Active = {1, 1, 39, 15};
    skin.Radio_Active = {0, 0, 14, 14};
    grid.SetSkinBlock(&skin);
    // Each kind is paired with its own frame and hot rectangle, all six different, so an answer
    // taken from the wrong field cannot match.
    const struct {
        int kind;
        RECT frame, active;
    } cases[] = {{GridImageCheck, skin.Check, skin.Check_Active},
                 {GridImageButton, skin.Shut, skin.Shut_Active},
                 {GridImageRadio, skin.Radio, skin.Radio_Active}};
    for (const auto& c : cases) {
        EXPECT_EQ(CRect(c.frame), *grid.GetCellImageRect(&rect, c.kind)) << c.kind;
        EXPECT_EQ(CRect(c.active), *grid.GetCellActiveRect(&rect, c.kind)) << c.kind;
    }
    // New values, so that a rectangle left from the cases above cannot pass for the answer. Kind 3
    // has none in the skin block, so the caller's comes back.
    rect.SetRect(7, 7, 8, 8);
    EXPECT_EQ(CRect(7, 7, 8, 8), *grid.GetCellImageRect(&rect, 3));
}

// The shipped skin's strips, cut as the views cut them.
TEST_F(GridImages, DefaultSkinStrips) {
    CSkinData& skin = DefaultSkin();
    const GridButtonBlock& strips = skin.Images.Grid_Cell;
    const struct {
        int kind;
        RECT strip;
    } kinds[] = {{GridImageCheck, strips.Check}, {GridImageButton, strips.Shut}, {GridImageRadio, strips.Radio}};
    CClientDC screen(&grid);
    CDC sheetDc;
    sheetDc.CreateCompatibleDC(&screen);
    for (const auto& k : kinds) {
        const CRect strip(k.strip);
        // An empty strip would leave no pixels to compare.
        ASSERT_FALSE(strip.IsRectEmpty()) << k.kind;
        grid.SetCellImage(&skin.Buttons.GetBitmap(), strip, k.kind);
        // The mask sheet is laid out like the picture sheet, so the same strip is cut from both.
        grid.SetCellMask(&skin.ButtonsMask.GetBitmap(), strip, k.kind);
        CDC* image = grid.GetCellImageDC(0, k.kind);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(strip.Size(), SizeOf(BitmapOf(image))) << k.kind;
        // Selected only after the cut and let go at the end of each round: the sheet can be in one
        // DC at a time, and the grid needs it for cutting.
        CSelectObjectGuard selected(sheetDc, skin.Buttons.GetBitmap());
        // The corner and the middle are compared, each moved by the strip's place on the sheet; a
        // strip of 30 by 20 is looked at in (0, 0) and (15, 10).
        for (const CPoint p : {CPoint(0, 0), CPoint(strip.Width() / 2, strip.Height() / 2)}) {
            EXPECT_EQ(sheetDc.GetPixel(strip.left + p.x, strip.top + p.y), image->GetPixel(p.x, p.y)) << k.kind;
        }
    }
}

}  // namespace
