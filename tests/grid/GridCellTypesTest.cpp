// The skinned cell types: their frames from the mouse, drawn from a colour-coded sheet
// (each frame one colour) or from the built-in bitmaps, and read by pixel.
#include "GridOwner.h"
#include "GridTestSupport.h"

#include "grid/GridBtnCell.h"
#include "grid/GridCheckCell.h"
#include "grid/GridRadioCell.h"
#include "grid/GridStatueCell.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// The test sheet is 4 by 2 of these frames, 64 by 32 pixels. The probes at (2, 2) fall well inside
// the first frame of a cell drawn at (0, 0).
constexpr int kFrame = 16;
// Frame n of row r of the test sheet; the mask is black (opaque) all over.
COLORREF FrameColour(int frame, int row = 0) {
    // Red carries the frame and green the row, so one pixel tells both: frame 2 of row 0 is
    // RGB(140, 10, 90), of row 1 RGB(140, 200, 90). RGB keeps eight bits per channel, so frame 4
    // (red 240) is the last before red wraps.
    return RGB(40 + 50 * frame, row ? 200 : 10, 90);
}
// Differs from white and from each frame colour, so a pixel in this colour can be nothing but the
// selection background.
const COLORREF kSelection = RGB(10, 120, 230);
const COLORREF kBack = RGB(255, 255, 255);

// The active rectangles equal the image rectangles, 16 by 16 from the cell's corner. That puts the
// fixture's inside point (4, 4) in the hot area and its outside point (30, 4) beyond it. Fields
// not set here stay zero.
GridSkinBlock TestSkin() {
    GridSkinBlock skin = {};
    skin.Cell_Sel_Color = kSelection;
    skin.Cell_Sel_Text_Color = RGB(0, 0, 0);
    skin.Check = skin.Shut = skin.Radio = RECT{0, 0, kFrame, kFrame};
    skin.Check_Active = skin.Shut_Active = skin.Radio_Active = RECT{0, 0, kFrame, kFrame};
    return skin;
}

// A sheet of four frames in two rows, and its mask.
class CTestSheet {
public:
    CTestSheet() : image(4 * kFrame, 2 * kFrame, RGB(0, 0, 0)), mask(4 * kFrame, 2 * kFrame, RGB(0, 0, 0)) {
        for (int row = 0; row < 2; ++row) {
            for (int frame = 0; frame < 4; ++frame)
                image.Fill(frame * kFrame, row * kFrame, kFrame, kFrame, FrameColour(frame, row));
        }
        // Painting has to be finished before this. GDI lets a bitmap be selected into one device
        // context at a time, and the cells draw from these bitmaps later.
        image.ReleaseBitmap();
        mask.ReleaseBitmap();
    }
    CMemoryCanvas image;
    CMemoryCanvas mask;
};

// The grid gets the address of the skin member, not a copy made by the fixture, so the member is
// declared before the owner and outlives it. A test that wants the coloured frames calls UseSheet
// for its image kind; without that call the cells fall back on what they draw by themselves.
class GridCellTypes : public ::testing::Test {
protected:
    void SetUp() override {
        owner.grid.SetSkinBlock(&skin);
    }
    void UseSheet(int kind) {
        const RECT strip = {0, 0, 4 * kFrame, 2 * kFrame};
        owner.grid.SetCellImage(&sheet.image.Bitmap(), strip, kind);
        owner.grid.SetCellMask(&sheet.mask.Bitmap(), strip, kind);
    }
    // The temporary Cell serves just to name the runtime class. The cast is unchecked and relies
    // on SetCellType having put a cell of that class at the position, so the pointer should be
    // fetched again after another change of type.
    template <class Cell>
    Cell* Make(int row = 1, int col = 1) {
        owner.grid.SetCellType(row, col, Cell().GetRuntimeClass());
        return static_cast<Cell*>(owner.grid.GetCell(row, col));
    }
    // Draws the cell on a fresh white canvas at (0, 0) and returns the colour at (x, y).
    COLORREF DrawnAt(CGridCellBase* cell, int x, int y, int width = 40, int height = 20) {
        // The canvas is two pixels larger each way than the nominal size, which leaves room to
        // probe beyond the cell. A new canvas for each call also means that no pixel can be left
        // over from an earlier state.
        CCanvas24 canvas(width + 2, height + 2, kBack);
        cell->Draw(&canvas.Dc(), 1, 1, CRect(0, 0, width - 1, height - 1), TRUE);
        return canvas.Pixel(x, y);
    }

    GridSkinBlock skin = TestSkin();
    CGridOwner owner;
    CTestSheet sheet;
    // Still within the default 40-pixel drawing width, so it tests leaving the hot area rather
    // than leaving the cell.
    const CPoint inside{4, 4};
    const CPoint outside{30, 4};
};

// ---------------------------------------------------------------------------- button
TEST_F(GridCellTypes, ButtonFramesFollowHoverPressAndRelease) {
    UseSheet(GridImageButton);
    CGridBtnCell* button = Make<CGridBtnCell>();
    EXPECT_EQ(FrameColour(0), DrawnAt(button, 2, 2));
    button->OnMouseHover(inside);
    EXPECT_EQ(FrameColour(1), DrawnAt(button, 2, 2)) << "hot";
    button->OnClickDown(inside);
    EXPECT_EQ(FrameColour(2), DrawnAt(button, 2, 2)) << "pressed";
    // Pressing changes the frame but not the value; the value is set on release.
    EXPECT_EQ(0, button->GetData());
    button->OnClick(inside);
    EXPECT_EQ(1, button->GetData()) << "a click";
    EXPECT_EQ(FrameColour(1), DrawnAt(button, 2, 2));
}

TEST_F(GridCellTypes, ButtonReleasedOutsideIsNoClick) {
    UseSheet(GridImageButton);
    CGridBtnCell* button = Make<CGridBtnCell>();
    button->OnMouseHover(inside);
    button->OnClickDown(inside);
    // The drag off the button comes before the release, in the order a real mouse would report it.
    button->OnMouseHover(outside);
    button->OnClick(outside);
    EXPECT_EQ(0, button->GetData());
    EXPECT_EQ(FrameColour(0), DrawnAt(button, 2, 2));
}

TEST_F(GridCellTypes, ButtonWithoutImagesShowsItsBackgroundAndStillClicks) {
    CGridBtnCell* button = Make<CGridBtnCell>();
    button->SetText("Shut");
    EXPECT_STREQ("", button->GetText());
    // Without an image, a white pixel could mean that nothing was drawn. Selecting the cell gives
    // its background a colour the canvas does not have.
    owner.grid.SetItemState(1, 1, owner.grid.GetItemState(1, 1) | GVIS_SELECTED);
    EXPECT_EQ(kSelection, DrawnAt(button, 2, 2));
    button->OnClickDown(inside);
    button->OnClick(inside);
    EXPECT_EQ(1, button->GetData());
}

TEST_F(GridCellTypes, AFrameLargerThanTheCellIsClippedAtItsTopLeft) {
    UseSheet(GridImageButton);
    CGridBtnCell* button = Make<CGridBtnCell>();
    EXPECT_EQ(FrameColour(0), DrawnAt(button, 0, 0, 10, 8));
    // The canvas is 12 by 10 here, so x = 11 is its last column. An unclipped 16-pixel frame would
    // cover it.
    EXPECT_EQ(kBack, DrawnAt(button, 11, 2, 10, 8)) << "never drawn past the cell";
}

// The pointer leaving the grid takes the hover frame of the cell it was over with it.
TEST_F(GridCellTypes, AHoverFrameGoesWhenThePointerLeavesTheGrid) {
    // Grid coordinates: one column and one row precede cell (1, 1), so this is the point (4, 4)
    // inside it.
    const CPoint over(CGridOwner::kColWidth + 4, CGridOwner::kRowHeight + 4);  // inside the hot area of (1, 1)
    const struct {
        int kind;
        const CRuntimeClass* type;
    } cases[] = {{GridImageButton, RUNTIME_CLASS(CGridBtnCell)}, {GridImageCheck, RUNTIME_CLASS(CGridCheckCell)}};
    for (const auto& c : cases) {
        UseSheet(c.kind);
        // The second round replaces the button with a check box at the same position, so the cell
        // is looked up anew after the change.
        owner.grid.SetCellType(1, 1, c.type);
        CGridCellBase* cell = owner.grid.GetCell(1, 1);
        owner.Move(over);
        EXPECT_EQ(FrameColour(1), DrawnAt(cell, 2, 2)) << c.kind << ": hot";
        owner.grid.SendMessage(WM_MOUSELEAVE);
        EXPECT_EQ(FrameColour(0), DrawnAt(cell, 2, 2)) << c.kind << ": left";
    }
}

TEST_F(GridCellTypes, AHoverFrameGoesWhenTheRealPointerLeavesTheGrid) {
    UseSheet(GridImageButton);
    CGridBtnCell* button = Make<CGridBtnCell>();
    const CPoint over(CGridOwner::kColWidth + 4, CGridOwner::kRowHeight + 4);
    owner.Move(over);  // a move the pointer did not make: the system may drop a watch asked for now
    // SetCursorPos takes screen coordinates, while the point is relative to the grid's client
    // area.
    CPoint screen = over;
    owner.grid.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // The real pointer's messages arrive through the queue at a time the test cannot fix, so it
    // pumps and redraws until the colour fits or the wait runs out.
    const auto frameIs = [&](int frame) {
        return PumpUntil([&] { return DrawnAt(button, 2, 2) == FrameColour(frame); }, 5000);
    };
    // Must stop the test on failure: if the hot frame never showed, the later wait for frame 0
    // would succeed at once and prove nothing.
    ASSERT_TRUE(frameIs(1));
    PumpPending();
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    EXPECT_TRUE(frameIs(0)) << "the grid hears that the pointer left";
}

// ---------------------------------------------------------------------------- check box
TEST_F(GridCellTypes, CheckFramesAndRowsFromItsValue) {
    UseSheet(GridImageCheck);
    CGridCheckCell* check = Make<CGridCheckCell>();
    check->SetText("ignored");
    EXPECT_STREQ("", check->GetText());
    EXPECT_EQ(FrameColour(0, 0), DrawnAt(check, 2, 2));
    check->OnMouseHover(inside);
    check->OnClickDown(inside);
    EXPECT_EQ(FrameColour(2, 0), DrawnAt(check, 2, 2));
    check->OnClick(inside);
    EXPECT_EQ(1, check->GetData()) << "toggled";
    // The value picks the row and the mouse state picks the frame, so the toggle moves the pixel
    // from RGB(140, 10, 90) to RGB(140, 200, 90).
    EXPECT_EQ(FrameColour(2, 1), DrawnAt(check, 2, 2)) << "keeps its pressed frame until the mouse leaves";
    check->OnMouseHover(outside);
    EXPECT_EQ(FrameColour(0, 1), DrawnAt(check, 2, 2));
    // 7 shows that the toggle tests for zero rather than flipping a bit or subtracting from 1,
    // which would give 6 or -6. This click also has no press before it.
    check->SetData(7);
    check->OnClick(inside);
    EXPECT_EQ(0, check->GetData()) << "any value but 0 becomes 0";
}

TEST_F(GridCellTypes, AFixedCheckIsDisabled) {
    UseSheet(GridImageCheck);
    CGridCheckCell* check = Make<CGridCheckCell>();
    // The flag is combined with the present state so that the other state bits survive. Frame 3
    // then wins over the hover and the press that follow.
    owner.grid.SetItemState(1, 1, owner.grid.GetItemState(1, 1) | GVIS_FIXED);
    check->OnMouseHover(inside);
    check->OnClickDown(inside);
    check->OnClick(inside);
    EXPECT_EQ(0, check->GetData());
    EXPECT_EQ(FrameColour(3, 0), DrawnAt(check, 2, 2));
}

TEST_F(GridCellTypes, BuiltInCheckBoxTickedForZeroAndEmptyForOne) {
    CGridCheckCell* check = Make<CGridCheckCell>();
    // Where the built-in box lands in the default 40 by 20 cell. The mask's outline lies one pixel
    // outside it, at (4, 2), and the tick is probed at (11, 8).
    const int boxLeft = 5, boxTop = 3;
    EXPECT_EQ(RGB(128, 128, 128), DrawnAt(check, boxLeft, boxTop)) << "the border";
    EXPECT_EQ(RGB(0, 0, 0), DrawnAt(check, boxLeft - 1, boxTop - 1)) << "the mask's outline";
    EXPECT_EQ(kBack, DrawnAt(check, boxLeft - 2, boxTop)) << "outside the mask";
    EXPECT_EQ(RGB(0, 160, 0), DrawnAt(check, boxLeft + 6, boxTop + 5)) << "the tick";
    check->SetData(1);
    EXPECT_EQ(RGB(128, 128, 128), DrawnAt(check, boxLeft, boxTop)) << "the same place";
    EXPECT_EQ(RGB(255, 255, 255), DrawnAt(check, boxLeft + 6, boxTop + 5)) << "no tick";
    owner.grid.SetItemState(1, 1, owner.grid.GetItemState(1, 1) | GVIS_FIXED);
    EXPECT_EQ(RGB(192, 192, 192), DrawnAt(check, boxLeft + 6, boxTop + 5)) << "the disabled box";
}

// ---------------------------------------------------------------------------- status lamp
TEST_F(GridCellTypes, StatusLampGreyOrGreenWithItsTopFivePixelsDown) {
    CGridStatueCell* lamp = Make<CGridStatueCell>();
    lamp->SetText("ignored");
    EXPECT_STREQ("", lamp->GetText());
    // Column 17 is read downwards: background at y = 2, black outline at 4, fill from 5 on.
    EXPECT_EQ(RGB(128, 128, 128), DrawnAt(lamp, 17, 5));
    lamp->SetData(1);
    EXPECT_EQ(RGB(0, 200, 0), DrawnAt(lamp, 17, 5));
    EXPECT_EQ(RGB(0, 200, 0), DrawnAt(lamp, 17, 8));
    EXPECT_EQ(RGB(0, 0, 0), DrawnAt(lamp, 17, 4)) << "outlined";
    EXPECT_EQ(kBack, DrawnAt(lamp, 17, 2));
}

// ---------------------------------------------------------------------------- background
TEST_F(GridCellTypes, SelectionColourFromTheSkinOrTheSystem) {
    CGridStatueCell* lamp = Make<CGridStatueCell>();
    owner.grid.SetItemState(1, 1, owner.grid.GetItemState(1, 1) | GVIS_SELECTED);
    EXPECT_EQ(kSelection, DrawnAt(lamp, 2, 2));
    // Changes the fixture's skin directly, and the next draw picks it up. Zero stands for "not
    // set", so a skin cannot ask for black as its selection colour.
    skin.Cell_Sel_Color = 0;
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), DrawnAt(lamp, 2, 2));
}

TEST_F(GridCellTypes, TextRectangleLeavesRoomForTheImage) {
    CGridCheckCell* check = Make<CGridCheckCell>();
    // With a scroll bar width of 17 and a margin of 3, for example, the room is 23. The narrow
    // rectangle is then 11 wide, less than the image needs, and its left edge must stop at its
    // right edge.
    const int room = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(check->GetMargin());
    CRect wide(0, 0, 100, 20);
    check->GetTextRect(&wide);
    EXPECT_EQ(room, wide.left);
    CRect narrow(0, 0, room / 2, 20);
    check->GetTextRect(&narrow);
    EXPECT_EQ(narrow.right, narrow.left) << "empty, never inside out";
}

// ---------------------------------------------------------------------------- radio
TEST_F(GridCellTypes, RadioSplitsItsTextIntoOptions) {
    CGridRadioCell* radio = Make<CGridRadioCell>();
    struct Case {
        const char* text;
        std::vector<const char*> labels;
    };
    // The order of the cases matters. Empty parts count as options, so "a;" gives two. Empty text
    // is stored as text but leaves the previous options in place, so the last case expects the
    // labels of "a;".
    for (const Case& c : {Case{"Pass;Block;Ask", {"Pass", "Block", "Ask"}}, Case{"a;;b", {"a", "", "b"}},
                          Case{"a;", {"a", ""}}, Case{"", {"a", ""}}}) {
        radio->SetText(c.text);
        EXPECT_STREQ(c.text, radio->GetText());
        ASSERT_EQ(static_cast<int>(c.labels.size()), radio->GetOptionCount()) << c.text;
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_STREQ(c.labels[i], radio->GetOptionLabel(static_cast<int>(i)));
    }
}

TEST_F(GridCellTypes, RadioClickBeforeTheFirstDrawSelectsTheFirstOption) {
    CGridRadioCell* radio = Make<CGridRadioCell>();
    radio->SetText("Pass;Block;Ask");
    // Starts away from 0, so that the click's result cannot be mistaken for the initial value.
    radio->SetData(2);
    radio->OnClick(CPoint(1, 1));
    EXPECT_EQ(0, radio->GetData()) << "every hot area lies at the top-left until a draw lays them out";
}

TEST_F(GridCellTypes, RadioSkinFramesSelectedAndHot) {
    UseSheet(GridImageRadio);
    CGridRadioCell* radio = Make<CGridRadioCell>();
    radio->SetText("Pass;Block;Ask");
    radio->SetData(1);
    // Draws before asking for the rectangle, because drawing is what lays the options out. The
    // cell is drawn at (0, 0), so the rectangle's coordinates are also the canvas's.
    const auto optionPixel = [&](int option) {
        CCanvas24 canvas(300, 22, kBack);
        radio->Draw(&canvas.Dc(), 1, 1, CRect(0, 0, 299, 19), TRUE);
        const CRect& at = radio->GetOptionImageRect(option);
        return canvas.Pixel(at.left + 2, at.top + 2);
    };
    EXPECT_EQ(FrameColour(0), optionPixel(0));
    // For a radio, frame 3 is the selected look; for a check box it is the disabled one.
    EXPECT_EQ(FrameColour(3), optionPixel(1)) << "the selected option";
    EXPECT_EQ(FrameColour(0), optionPixel(2));
    EXPECT_GT(radio->GetOptionImageRect(2).left, radio->GetOptionImageRect(1).left);

    const CPoint ask = radio->GetOptionImageRect(2).TopLeft() + CSize(3, 3);
    radio->OnMouseHover(ask);
    EXPECT_EQ(FrameColour(1), optionPixel(2)) << "hot";
    radio->OnClickDown(ask);
    EXPECT_EQ(FrameColour(2), optionPixel(2)) << "pressed";
    radio->OnClick(ask);
    EXPECT_EQ(2, radio->GetData());
    EXPECT_EQ(FrameColour(3), optionPixel(2));
    EXPECT_EQ(FrameColour(0), optionPixel(1));

    // The values just past either end of the options 0 to 2 select none of them.
    for (LPARAM none : {LPARAM(3), LPARAM(-1)}) {
        radio->SetData(none);
        // Below the drawn cell, whose bottom is 19, so that no option stays hot from the earlier
        // steps.
        radio->OnMouseHover(CPoint(299, 30));
        for (int option = 0; option < 3; ++option) EXPECT_EQ(FrameColour(0), optionPixel(option)) << none;
    }
}

TEST_F(GridCellTypes, RadioBuiltInImagesAndTheFixedLook) {
    CGridRadioCell* radio = Make<CGridRadioCell>();
    radio->SetText("Pass;Block;Ask");
    radio->SetData(1);
    const auto centre = [&](int option) {
        CCanvas24 canvas(300, 30, kBack);
        radio->Draw(&canvas.Dc(), 1, 1, CRect(0, 0, 299, 29), TRUE);
        const CRect& at = radio->GetOptionImageRect(option);
        return canvas.Pixel(at.left + 7, at.top + 7);
    };
    EXPECT_EQ(RGB(220, 0, 0), centre(1)) << "the red dot";
    EXPECT_EQ(RGB(255, 255, 255), centre(0));
    EXPECT_EQ(2, radio->GetOptionImageRect(0).left);
    EXPECT_EQ(2, radio->GetOptionImageRect(0).top);

    owner.grid.SetItemState(1, 1, owner.grid.GetItemState(1, 1) | GVIS_FIXED);
    EXPECT_EQ(RGB(0, 0, 0), centre(1)) << "the disabled ring's centre";
    EXPECT_EQ(RGB(212, 212, 212), centre(0)) << "the disabled disc";
    radio->OnClick(radio->GetOptionImageRect(2).TopLeft() + CSize(3, 3));
    EXPECT_EQ(1, radio->GetData()) << "a fixed radio does not change";

    // The cell is still fixed here and 29 pixels high, so the probe at (9, 25) lies inside the
    // cell, under the first option's image.
    CCanvas24 tall(300, 32, kBack);
    radio->Draw(&tall.Dc(), 1, 1, CRect(0, 0, 299, 29), TRUE);
    EXPECT_EQ(kBack, tall.Pixel(radio->GetOptionImageRect(0).left + 7, 25)) << "below the 20-pixel canvas";
}

}  // namespace
