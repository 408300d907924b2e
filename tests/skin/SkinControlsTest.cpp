// Skinned labels, the colour panel, the hyperlink and the splash window, driven
// through real windows.
#include "skin/HyperLink.h"
#include "skin/SkinData.h"
#include "skin/SkinDialog.h"
#include "skin/SkinLabel.h"
#include "skin/SplashWnd.h"

#include "../support/TestFolder.h"
#include "SkinTestFiles.h"
#include "SkinTestRes.h"
#include "SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// The base constructor gets the same template and parent that the fixture later passes to Create;
// constructing the object alone opens no window for the tests.
class CTestDialog : public CSkinDialog {
public:
    CTestDialog() : CSkinDialog(IDD_SKIN_TEST, TestHost()) {}
};

// Each test gets a fresh dialog to host its controls. Control objects are locals of the test body,
// so they are gone before TearDown destroys the dialog window.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(IDD_SKIN_TEST, TestHost())); }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // What the label sets up on a context for its text.
    struct TextLook {
        COLORREF text, back;
        int mode;
        HBRUSH brush;
    };
    // Asks the control for its colours directly, without painting. The colours and mode are read
    // back from the context after CtlColor has set them; the brush is its return value. The canvas
    // can be tiny because no pixel of it is looked at.
    TextLook LookOf(CWnd& control) {
        CMemoryCanvas canvas(4, 4, 0);
        HBRUSH brush = control.CtlColor(&canvas.Dc(), CTLCOLOR_STATIC);
        return TextLook{canvas.Dc().GetTextColor(), canvas.Dc().GetBkColor(), GetBkMode(canvas.Dc()), brush};
    }

    CTestDialog m_dialog;
};

TEST_F(ControlsTest, AnAttachedLabelIsDarkGreyOnItsBackgroundUntilRecoloured) {
    // This red must not show up below: attaching to an existing control replaces the constructor's
    // colour, while a label made with Create keeps it.
    CSkinLabel label(RGB(255, 0, 0));
    ASSERT_TRUE(label.Attach(IDC_LABEL, &m_dialog));
    TextLook look = LookOf(label);
    EXPECT_EQ(RGB(21, 21, 21), look.text);
    // All three bytes are equal, so the blue-green-red order of a COLORREF makes no difference
    // here.
    EXPECT_EQ(0xEAEAEAu, look.back);
    EXPECT_EQ(OPAQUE, look.mode);
    EXPECT_EQ(GetStockObject(NULL_BRUSH), look.brush) << "the label never paints around its text";
    LOGFONTA font{};
    label.m_font.GetLogFont(&font);
    // A negative height asks for 12 pixels of character height, without the internal leading that
    // a positive cell height would include.
    EXPECT_EQ(-12, font.lfHeight);
    EXPECT_STREQ("Arial", font.lfFaceName);

    label.SetTextColor(0);
    EXPECT_EQ(0u, LookOf(label).text);
}

// The counterpart of the attached label: Create leaves the background transparent and the
// constructor's text colour in force.
TEST_F(ControlsTest, ANewLabelIsTransparent) {
    CSkinLabel label(RGB(1, 2, 3));
    ASSERT_TRUE(label.Create("caption", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 16), &m_dialog));
    TextLook look = LookOf(label);
    EXPECT_EQ(TRANSPARENT, look.mode);
    EXPECT_EQ(RGB(1, 2, 3), look.text);
}

TEST_F(ControlsTest, AFrameLabelLeavesAGapForItsTextInTheTopLine) {
    CSkinLabel label(0);
    ASSERT_TRUE(label.Attach(IDC_LABEL, &m_dialog));
    // The size fixes the pixels probed below: the right edge is column 99 and the bottom edge is
    // row 49.
    label.MoveWindow(0, 0, 100, 50);
    label.SetWindowText("Info");
    label.m_frameMode = 1;
    label.ShowWindow(SW_SHOW);
    // The painting has to be finished before the pixels are read back from the window.
    label.RedrawWindow();
    CClientDC dc(&label);
    const COLORREF black = RGB(0, 0, 0);
    // 12-pixel font: character width 7, line at y 6, gap from x 14 to x 42.
    EXPECT_EQ(black, dc.GetPixel(0, 6));
    // The four letters of "Info" at 7 pixels each make the gap 28 wide, from 14 to 42. Columns 13
    // and 43 lie just outside it and must still carry the line.
    EXPECT_EQ(black, dc.GetPixel(13, 6));
    EXPECT_NE(black, dc.GetPixel(17, 6));
    EXPECT_EQ(black, dc.GetPixel(43, 6));
    EXPECT_EQ(black, dc.GetPixel(99, 6));
    EXPECT_EQ(black, dc.GetPixel(0, 30));
    EXPECT_EQ(black, dc.GetPixel(99, 30));
    EXPECT_EQ(black, dc.GetPixel(50, 49));
    // The frame is only an outline, so its middle stays unpainted by the black pen.
    EXPECT_NE(black, dc.GetPixel(50, 30));

    // Without a text the gap closes.
    label.SetWindowText("");
    label.RedrawWindow();
    EXPECT_EQ(black, dc.GetPixel(17, 6));
    EXPECT_EQ(black, dc.GetPixel(30, 6));
}

TEST_F(ControlsTest, AColourPanelFillsItself) {
    CColorPanel panel;
    panel.m_fillColor = RGB(12, 140, 200);
    // The rectangle is 40 by 20 pixels, so (0, 0) and (39, 19) are its opposite corners.
    ASSERT_TRUE(panel.Create("", WS_CHILD | WS_VISIBLE, CRect(150, 90, 190, 110), &m_dialog));
    panel.RedrawWindow();
    CClientDC dc(&panel);
    EXPECT_EQ(RGB(12, 140, 200), dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(12, 140, 200), dc.GetPixel(39, 19));
}

TEST_F(ControlsTest, ALinkTakesItsAddressFromItsTextOrShowsItsAddress) {
    CHyperLink fromText, fromAddress;
    ASSERT_TRUE(fromText.SubclassDlgItem(IDC_LINK_TEXT, &m_dialog));
    EXPECT_STREQ("C:\\no such folder\\no such file.txt", fromText.GetURL());
    // The address is set before the control is attached, because attaching is when an empty text
    // gets filled from the address.
    fromAddress.SetURL("http://example.invalid/");
    ASSERT_TRUE(fromAddress.SubclassDlgItem(IDC_LINK_EMPTY, &m_dialog));
    EXPECT_STREQ("http://example.invalid/", fromAddress.GetWindowText());
    // Without SS_NOTIFY a static control sends its parent no click notification, and the link
    // could not be clicked.
    EXPECT_TRUE(fromAddress.GetStyle() & SS_NOTIFY);
    ASSERT_TRUE(fromAddress.m_tooltip.m_hWnd);
    EXPECT_EQ(1, fromAddress.m_tooltip.GetToolCount());
}

// The underline choice is made before attaching, and the font is then read from the window itself,
// so the test sees what the control really draws with.
TEST_F(ControlsTest, ALinkIsUnderlinedUnlessToldOtherwise) {
    CHyperLink underlined, plain;
    plain.SetUnderline(false);
    ASSERT_TRUE(underlined.SubclassDlgItem(IDC_LINK_TEXT, &m_dialog));
    ASSERT_TRUE(plain.SubclassDlgItem(IDC_LINK_EMPTY, &m_dialog));
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HGDIOBJ>(underlined.SendMessage(WM_GETFONT)), sizeof font, &font);
    EXPECT_TRUE(font.lfUnderline);
    // The structure still holds the underlined font, so a failed call here would leave the
    // underline set and fail the check below.
    GetObjectA(reinterpret_cast<HGDIOBJ>(plain.SendMessage(WM_GETFONT)), sizeof font, &font);
    EXPECT_FALSE(font.lfUnderline);
}

// Walks one link through its states in order: normal, hovering, left again, visited. Each step
// starts from the state the previous one left.
TEST_F(ControlsTest, ALinkChangesColourUnderTheMouseAndStaysBlueAfterAClick) {
    CHyperLink link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_LINK_TEXT, &m_dialog));
    EXPECT_EQ(CHyperLink::LinkColor, LookOf(link).text);
    EXPECT_EQ(TRANSPARENT, LookOf(link).mode);

    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(link.m_hWnd, GetCapture());
    EXPECT_EQ(CHyperLink::HoverColor, LookOf(link).text);

    // x = 500 is outside the control. The capture taken on entry is what lets a window receive
    // moves beyond its edge, and so notice that the mouse has left; it must be given back then.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 2));
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(nullptr, GetCapture());

    // The address names no file: the shell fails, and the link counts as visited.
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LINK_TEXT, STN_CLICKED), reinterpret_cast<LPARAM>(link.m_hWnd));
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(CHyperLink::VisitedColor, LookOf(link).text);
}

// The splash takes its picture from the global skin store and its permission from a static switch,
// so both are set up for each test and reset afterwards.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string picture = m_folder.NewFile("bmp");
        WriteBmpFile(picture, SolidPixels(40, 30, RGB(0, 90, 160)));
        m_skin.Welcome.LoadFile(picture.c_str());
        SetSkinStore(&m_skin);
    }
    void TearDown() override {
        // An open splash is closed first, while the store it draws from is still set. The store
        // pointer is cleared before m_skin is destroyed with the fixture.
        if (CSplashWnd::Current()) CSplashWnd::Current()->Close();
        CSplashWnd::SetEnabled(false);
        SetSkinStore(nullptr);
    }
    static bool Closed() { return CSplashWnd::Current() == nullptr; }

    CTestFolder m_folder;
    CSkinData m_skin;
    CRecordingWindow m_owner;
    CWnd m_ownerWnd;
};

// With no splash open the filter must let a key press through, or the program would lose input.
TEST_F(SplashTest, AForbiddenSplashNeverOpensNorSwallowsInput) {
    CSplashWnd::SetEnabled(false);
    CSplashWnd::Open(nullptr);
    EXPECT_TRUE(Closed());
    MSG key{m_owner.Handle(), WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(CSplashWnd::CheckInput(&key));
}

TEST_F(SplashTest, TheSplashShowsThePictureAndClosesOnItsTimer) {
    CSplashWnd::SetEnabled(true);
    CSplashWnd::Open(nullptr);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(nullptr, splash);
    // A second Open while a splash is showing has to keep the existing window.
    CSplashWnd::Open(nullptr);
    EXPECT_EQ(splash, CSplashWnd::Current()) << "one splash at a time";
    EXPECT_TRUE(splash->IsWindowVisible());
    CRect rect;
    splash->GetWindowRect(&rect);
    EXPECT_EQ(40, rect.Width());
    EXPECT_EQ(30, rect.Height());
    splash->RedrawWindow();
    CClientDC dc(splash);
    // (39, 29) is the last pixel of the 40 by 30 picture, so the picture reaches the far corner.
    EXPECT_EQ(RGB(0, 90, 160), dc.GetPixel(39, 29));

    DWORD start = GetTickCount();
    // The timer message arrives only through a message loop, so the splash would stay open if the
    // test merely slept.
    ASSERT_TRUE(PumpUntil(&Closed, 10000));
    // The clock starts after the splash has opened and been redrawn, so the measured time is a
    // little shorter than the full delay. Unsigned subtraction stays right when the tick count
    // wraps.
    EXPECT_GE(GetTickCount() - start, 1300u);
}

TEST_F(SplashTest, APressClosesTheSplashAndIsNotDeliveredButAMoveIs) {
    CSplashWnd::SetEnabled(true);
    CSplashWnd::Open(nullptr);
    ASSERT_FALSE(Closed());
    // Puts CheckInput in front of delivery, as a program's message loop would: a message it
    // answers with true is kept from its window.
    auto splashFilter = [](const MSG& msg) { return CSplashWnd::CheckInput(&msg); };

    PostMessageA(m_owner.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PumpUntil([&] { return m_owner.Count(WM_MOUSEMOVE) > 0; }, 2000, splashFilter);
    EXPECT_EQ(1, m_owner.Count(WM_MOUSEMOVE));
    EXPECT_FALSE(Closed());

    PostMessageA(m_owner.Handle(), WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(PumpUntil(&Closed, 1000, splashFilter));
    // Empties the queue before counting. Otherwise a count of zero could just mean that the key
    // press was still waiting.
    PumpPending();
    EXPECT_EQ(0, m_owner.Count(WM_KEYDOWN));
}

// Calls the filter directly, without the queue. Its return value and the closing must agree: a
// message that closes the splash is swallowed, and one that does not is passed on.
TEST_F(SplashTest, OnlyKeyAndButtonPressesCloseTheSplash) {
    struct Case {
        UINT message;
        bool closes;
    } cases[] = {{WM_KEYDOWN, true},       {WM_SYSKEYDOWN, true},    {WM_LBUTTONDOWN, true},
                 {WM_RBUTTONDOWN, true},   {WM_MBUTTONDOWN, true},   {WM_NCLBUTTONDOWN, true},
                 {WM_NCRBUTTONDOWN, true}, {WM_NCMBUTTONDOWN, true}, {WM_KEYUP, false},
                 {WM_CHAR, false},         {WM_LBUTTONUP, false},    {WM_MOUSEMOVE, false},
                 {WM_NCMOUSEMOVE, false},  {WM_MOUSEWHEEL, false},   {WM_TIMER, false}};
    CSplashWnd::SetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CSplashWnd::Open(nullptr);
        ASSERT_FALSE(Closed());
        MSG msg{m_owner.Handle(), c.message, 0, 0, 0, {}};
        EXPECT_EQ(c.closes, CSplashWnd::CheckInput(&msg));
        EXPECT_EQ(c.closes, Closed());
        // Open keeps a splash that is already there, so one left over would carry on into the next
        // case.
        if (!Closed()) CSplashWnd::Current()->Close();
    }
}

// The window takes its size from the picture, so an empty store gives 0 by 0. It is still a window
// with a running timer, and the program must not be left with a splash that cannot end.
TEST_F(SplashTest, WithoutAPictureTheSplashHasNoSizeAndStillCloses) {
    CSkinData empty;
    SetSkinStore(&empty);
    CSplashWnd::SetEnabled(true);
    CSplashWnd::Open(nullptr);
    ASSERT_FALSE(Closed());
    CRect rect;
    CSplashWnd::Current()->GetWindowRect(&rect);
    EXPECT_EQ(0, rect.Width());
    EXPECT_EQ(0, rect.Height());
    EXPECT_TRUE(PumpUntil(&Closed, 10000));
}

}  // namespace
