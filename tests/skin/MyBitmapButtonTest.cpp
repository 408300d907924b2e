// The image button over a sheet whose frames are solid colours: which frame and row it
// draws for each state, the mask's transparency, and that every button type becomes
// owner-drawn.
#include "skin/MyBitmapButton.h"
#include "skin/SkinDialog.h"

#include "SkinTestRes.h"
#include "SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// Paints every frame of a made-up sheet in its own colour, so that one pixel read back tells which
// frame and row the button chose. Sheets builds the image and the mask, GiveStrip hands them to a
// button subclassed on a dialog, messages and setters change the button's state, and Drawn renders
// it on a fresh canvas. The tests then compare the colour with FrameColor for the expected state.
const int W = 12;  // the button's client size
const int H = 8;
// Away from the origin, so a button that ignored the strip's offset would read the wrong pixels.
// Two rows end at (53, 19), inside the 64 by 32 sheet.
const POINT StripAt = {5, 3};  // where the strip lies in the sheet
const COLORREF Background = RGB(10, 200, 30);

// Row r, frame f of the strip is filled with FrameColor(r, f); in the mask the left
// third of every frame is white (transparent) and the image black there.
COLORREF FrameColor(int row, int frame) { return RGB(40 + 50 * frame, 100 + 100 * row, 250 - 20 * frame); }

struct Sheets {
    // The yellow around the strip is no frame's colour, so reading outside the strip shows up as a
    // mismatch.
    CMemoryCanvas image{64, 32, RGB(255, 255, 0)};
    CMemoryCanvas mask{64, 32, RGB(255, 255, 255)};

    Sheets() {
        for (int row = 0; row < 2; ++row) {
            for (int frame = 0; frame < 4; ++frame) {
                // Row 1, frame 2 starts at x = 5 + 2 * 12 = 29 and y = 3 + 8 = 11.
                int x = StripAt.x + frame * W, y = StripAt.y + row * H;
                image.Fill(x, y, W, H, FrameColor(row, frame));
                // Columns 0 to 3 of the frame are the transparent part and 4 to 11 the opaque one;
                // Drawn reads column 1 for the first and column 10 for the second.
                image.Fill(x, y, W / 3, H, RGB(0, 0, 0));
                mask.Fill(x + W / 3, y, W - W / 3, H, RGB(0, 0, 0));
            }
        }
        // A bitmap is selected into one context at a time: the button needs them free.
        image.ReleaseBitmap();
        mask.ReleaseBitmap();
    }
    RECT Strip(int rows) const { return RECT{StripAt.x, StripAt.y, StripAt.x + 4 * W, StripAt.y + rows * H}; }
};

class CTestDialog : public CSkinDialog {
public:
    CTestDialog() : CSkinDialog(IDD_SKIN_TEST, TestHost()) {}
};

class MyBitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dialog.Create(IDD_SKIN_TEST, TestHost()));
        ASSERT_TRUE(m_button.SubclassDlgItem(IDC_PUSH, &m_dialog));
        // Makes the client area exactly one frame, so an x of W or more in MoveMouse lies outside
        // the button.
        m_button.MoveWindow(0, 0, W, H);
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // Draws the button's current frame on a canvas of the background colour and returns
    // the colour of an opaque pixel; transparent says what the mask let through.
    COLORREF Drawn(bool pressed, COLORREF* transparent = nullptr) {
        CMemoryCanvas canvas(W, H, Background);
        m_button.DrawFrame(&canvas.Dc(), RECT{0, 0, W, H}, pressed);
        if (transparent) *transparent = canvas.Pixel(1, H / 2);
        return canvas.Pixel(W - 2, H / 2);
    }

    // Passing false for masked only skips SetMask; a mask given earlier stays, so a test has to do
    // its unmasked checks first.
    void GiveStrip(Sheets& sheets, int rows, bool masked) {
        m_button.SetImage(&sheets.image.Bitmap(), sheets.Strip(rows));
        if (masked) m_button.SetMask(&sheets.mask.Bitmap(), sheets.Strip(rows));
    }

    // The button's answer to an owner-draw request with action and state, drawn on canvas.
    void DrawItem(CMemoryCanvas& canvas, UINT action, UINT state) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = m_button.m_hWnd;
        item.hDC = canvas.Dc().GetSafeHdc();
        item.rcItem = RECT{0, 0, W, H};
        m_button.DrawItem(&item);
    }

    // SendMessage returns after the button has handled the move, so hover and capture can be
    // checked at once.
    void MoveMouse(int x, int y, UINT flags = 0) { m_button.SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(x, y)); }

    CTestDialog m_dialog;
    CMyBitmapButton m_button;
};

TEST_F(MyBitmapButtonTest, EachStateDrawsItsFrame) {
    Sheets sheets;
    GiveStrip(sheets, 1, false);
    EXPECT_EQ(FrameColor(0, 0), Drawn(false));
    EXPECT_EQ(FrameColor(0, 0), Drawn(true)) << "a press without hover shows the normal frame";

    MoveMouse(3, 3);
    EXPECT_TRUE(m_button.IsHovering());
    EXPECT_EQ(m_button.m_hWnd, GetCapture());
    EXPECT_EQ(FrameColor(0, 1), Drawn(false));
    EXPECT_EQ(FrameColor(0, 2), Drawn(true));

    // x is 17 on a 12 pixel wide button. Capture is what brings moves from outside the window, and
    // it has to be given up once the mouse has left.
    MoveMouse(W + 5, 3);
    EXPECT_FALSE(m_button.IsHovering());
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(FrameColor(0, 0), Drawn(false));

    m_button.SetDisabled(1);
    EXPECT_FALSE(m_button.IsWindowEnabled());
    // A disabled button stays on frame 3 whatever the mouse or the press says.
    MoveMouse(3, 3);
    EXPECT_EQ(FrameColor(0, 3), Drawn(false));
    EXPECT_EQ(FrameColor(0, 3), Drawn(true));
    m_button.SetDisabled(0);
    EXPECT_TRUE(m_button.IsWindowEnabled());
}

TEST_F(MyBitmapButtonTest, APressedButtonKeepsTheCaptureWhileTheMouseIsOutside) {
    Sheets sheets;
    GiveStrip(sheets, 1, false);
    MoveMouse(3, 3);
    // The left button flag marks a press still in progress: hover ends but the capture stays. The
    // next move without the flag releases it.
    MoveMouse(W + 5, 3, MK_LBUTTON);
    EXPECT_FALSE(m_button.IsHovering());
    EXPECT_EQ(m_button.m_hWnd, GetCapture());
    MoveMouse(W + 6, 3);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MyBitmapButtonTest, ATwoStateButtonShowsTheSecondRowInStateZero) {
    Sheets sheets;
    GiveStrip(sheets, 2, false);
    m_button.SetToggle();
    // The rows run against the state's number: state 0 uses row 1 and state 1 uses row 0.
    // Disabling changes the frame within the current row.
    EXPECT_EQ(FrameColor(1, 0), Drawn(false));
    m_button.SetState(1);
    EXPECT_EQ(FrameColor(0, 0), Drawn(false));
    m_button.SetDisabled(1);
    EXPECT_EQ(FrameColor(0, 3), Drawn(false));
    m_button.SetState(0);
    EXPECT_EQ(FrameColor(1, 3), Drawn(false));
}

TEST_F(MyBitmapButtonTest, TheMaskLetsTheBackgroundShowWhereItIsWhite) {
    Sheets sheets;
    GiveStrip(sheets, 1, false);
    COLORREF through = 0;
    Drawn(false, &through);
    EXPECT_EQ(RGB(0, 0, 0), through) << "without a mask the frame is copied opaque";
    // The answer to the erase message follows the mask: zero while the frame covers everything,
    // nonzero once a mask leaves parts open.
    EXPECT_FALSE(m_button.SendMessage(WM_ERASEBKGND, 0, 0));

    GiveStrip(sheets, 1, true);
    EXPECT_EQ(FrameColor(0, 0), Drawn(false, &through));
    EXPECT_EQ(Background, through);
    EXPECT_TRUE(m_button.SendMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(MyBitmapButtonTest, MissingPicturesAndEmptyStripsDrawNothing) {
    CBitmap noPicture;
    Sheets sheets;
    // An empty rectangle, one whose edges are swapped, and one with a negative width.
    const RECT strips[] = {{0, 0, 0, 0}, {10, 10, 5, 5}, {0, 0, -40, 8}};
    m_button.SetImage(&noPicture, sheets.Strip(1));
    EXPECT_EQ(Background, Drawn(false));
    for (const RECT& strip : strips) {
        m_button.SetImage(&sheets.image.Bitmap(), strip);
        EXPECT_EQ(Background, Drawn(false));
    }
    // The casts pick between the two overloads; a bare nullptr would be ambiguous.
    m_button.SetImage(static_cast<CBitmap*>(nullptr), sheets.Strip(1));
    m_button.SetImage(static_cast<const CMyFileBitmap*>(nullptr), sheets.Strip(1));
    EXPECT_EQ(Background, Drawn(false));
}

TEST_F(MyBitmapButtonTest, KeyboardFocusShowsTheHoverFrameWhenAsked) {
    Sheets sheets;
    GiveStrip(sheets, 1, false);
    m_button.SetHoverOnFocus(1);
    m_button.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(FrameColor(0, 1), Drawn(false));
    MoveMouse(3, 3);
    MoveMouse(W + 5, 3);
    EXPECT_TRUE(m_button.IsHovering()) << "a focused button keeps its hover frame";
    // The mouse is already outside, so losing the focus removes the last reason for the hover
    // frame.
    m_button.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(FrameColor(0, 0), Drawn(false));
}

// The cue is a frame of alternating black and white pixels two pixels inside the edge,
// over the transparent part of the picture as over the rest.
TEST_F(MyBitmapButtonTest, TheFocusedButtonShowsWhereTheFocusIs) {
    Sheets sheets;
    GiveStrip(sheets, 1, true);
    enum Drawn { Cue, NoCue, Nothing };
    const struct {
        UINT action;
        UINT state;
        Drawn drawn;
    } cases[] = {
        {ODA_DRAWENTIRE, 0, NoCue},
        {ODA_DRAWENTIRE, ODS_FOCUS, Cue},
        {ODA_SELECT, ODS_FOCUS | ODS_SELECTED, Cue},
        // The system hides focus cues until the user works the window with the keyboard.
        {ODA_DRAWENTIRE, ODS_FOCUS | ODS_NOFOCUSRECT, NoCue},
        // A change of focus alone: the button repaints itself whole afterwards.
        {ODA_FOCUS, ODS_FOCUS, Nothing},
    };
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.state);
        CMemoryCanvas canvas(W, H, Background);
        // Twice: a transparent button draws over what it drew before.
        DrawItem(canvas, c.action, c.state);
        DrawItem(canvas, c.action, c.state);
        const COLORREF transparent[] = {canvas.Pixel(2, 2), canvas.Pixel(3, 2)};
        const COLORREF opaque[] = {canvas.Pixel(W - 4, 2), canvas.Pixel(W - 3, 2)};
        switch (c.drawn) {
        case Cue:
            for (const COLORREF* pair : {transparent, opaque}) {
                EXPECT_TRUE((pair[0] == black && pair[1] == white) || (pair[0] == white && pair[1] == black))
                    << std::hex << pair[0] << " " << pair[1];
            }
            EXPECT_EQ(FrameColor(0, 0), canvas.Pixel(W - 2, H / 2)) << "inside the cue the picture shows";
            break;
        case NoCue:
            EXPECT_EQ(Background, transparent[0]);
            EXPECT_EQ(FrameColor(0, 0), opaque[1]);
            break;
        case Nothing:
            EXPECT_EQ(Background, transparent[0]);
            EXPECT_EQ(Background, opaque[1]);
            break;
        }
    }
}

TEST(MyBitmapButtonStyleTest, EveryButtonTypeBecomesOwnerDrawn) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SKIN_TEST, TestHost()));
    const int ids[] = {IDC_PUSH, IDC_DEFPUSH, IDC_CHECK, IDC_AUTOCHECK, IDC_RADIO, IDC_AUTORADIO, IDC_3STATE,
                       IDC_AUTO3STATE};
    CMyBitmapButton buttons[sizeof ids / sizeof ids[0]];
    for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
        SCOPED_TRACE(ids[i]);
        ASSERT_TRUE(buttons[i].SubclassDlgItem(ids[i], &dialog));
        // The type is a number in the low style bits, not a set of flags, so it is masked out and
        // compared whole.
        EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), buttons[i].GetStyle() & BS_TYPEMASK);
        EXPECT_TRUE(buttons[i].GetStyle() & WS_VISIBLE);
    }
    // Ends the subclassed windows while the button objects still exist; those are destroyed before
    // the dialog object.
    dialog.DestroyWindow();
}

}  // namespace
