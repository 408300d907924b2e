// The skinned dialog base: caption labels, the rounded region, the drag rule and the
// plain endings, driven through real windows.
#include "skin/SkinDialog.h"

#include "SkinTestRes.h"
#include "SkinTestWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes the two caption labels reachable for the tests and counts the cancels. The base OnCancel
// still runs after the count, so the dialog ends as it would without this class.
class CTestDialog : public CSkinDialog {
public:
    explicit CTestDialog(UINT id = IDD_SKIN_TEST, CWnd* parent = TestHost()) : CSkinDialog(id, parent) {}
    using CSkinDialog::m_caption;
    using CSkinDialog::m_captionShadow;
    int cancels = 0;
    void OnCancel() override {
        ++cancels;
        CSkinDialog::OnCancel();
    }
};

// Walks the direct children and counts those whose id is 0xFFFF, the 16-bit form of -1. The count
// works for captions because the test template has no such control itself: the caption test
// expects 0 before a caption is set.
int CountCaptionLabels(HWND dialog) {
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += GetDlgCtrlID(child) == 0xFFFF;
    return count;
}

// A radius of 0 leaves its pair of corners whole, and the two radii work independently: 8,0 cuts
// only the top corners. The last row covers bad input: -5 cuts nothing, and 100000 cuts the bottom
// corners yet leaves the centre and the middle of the left edge inside the region.
TEST(SkinDialogTest, TheRoundRegionCutsOnlyTheCornersAsked) {
    struct Case {
        int top, bottom;
        bool topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, 0, true, true, true, true},
        {8, 0, false, false, true, true},
        {0, 6, true, true, false, false},
        {8, 8, false, false, false, false},
        {-5, 100000, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "," << c.bottom);
        CTestDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_SKIN_TEST, TestHost()));
        dialog.SetRoundRegion(c.top, c.bottom);
        CRect client;
        dialog.GetClientRect(&client);
        CRgn region;
        // GetWindowRgn copies into a region that already exists, so an empty one is created first.
        // It returns ERROR for a window without a region, so even the 0,0 row expects one to be
        // set.
        region.CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, dialog.GetWindowRgn(region));
        // The right and bottom of a client rectangle lie just outside it, so the last pixel is one
        // less.
        int r = client.right - 1, b = client.bottom - 1;
        EXPECT_EQ(c.topLeft, region.PtInRegion(0, 0) != FALSE);
        EXPECT_EQ(c.topRight, region.PtInRegion(r, 0) != FALSE);
        EXPECT_EQ(c.bottomLeft, region.PtInRegion(0, b) != FALSE);
        EXPECT_EQ(c.bottomRight, region.PtInRegion(r, b) != FALSE);
        EXPECT_TRUE(region.PtInRegion(client.CenterPoint()));
        EXPECT_TRUE(region.PtInRegion(client.CenterPoint().x, 0)) << "the top edge between the corners";
        EXPECT_TRUE(region.PtInRegion(0, client.CenterPoint().y));
        dialog.DestroyWindow();
    }
}

// A page dialog inside a recording host window. A drag shows up as a caption press,
// WM_NCLBUTTONDOWN with HTCAPTION, and the fixture records it separately for the host and for the
// page, so a test can tell which of the two would move.
class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Handle());
        m_hostWnd.Attach(m_host.Handle());
        ASSERT_TRUE(m_page.Create(IDD_SKIN_PAGE, &m_hostWnd));
        CRecordingWindow::RecordCaptionPressesOf(m_page.m_hWnd, &m_pageCaptionPresses);
    }
    // The page goes before its parent, and m_hostWnd then lets go of the handle it only borrowed
    // from m_host.
    void TearDown() override {
        m_page.DestroyWindow();
        m_hostWnd.Detach();
    }
    // Presses at y in the page and lets the posted messages arrive.
    void PressAt(int x, int y) {
        // Both records are emptied, so the counts after a call belong to that press alone even
        // when a test presses twice.
        m_host.Clear();
        m_pageCaptionPresses.clear();
        m_page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PumpPending();
    }

    CRecordingWindow m_host;
    CWnd m_hostWnd;
    CTestDialog m_page{IDD_SKIN_PAGE, nullptr};
    std::vector<MSG> m_pageCaptionPresses;
};

// The strip is 30 pixels high: y 29 is its last row and y 30 is already outside. The press reaches
// the host with the page's own coordinates unchanged.
TEST_F(DragTest, APressInTheTopStripDragsTheFrame) {
    PressAt(15, 29);
    ASSERT_EQ(1, m_host.Count(WM_NCLBUTTONDOWN));
    const MSG* press = m_host.Last(WM_NCLBUTTONDOWN);
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), press->wParam);
    EXPECT_EQ(MAKELPARAM(15, 29), press->lParam);
    EXPECT_TRUE(m_pageCaptionPresses.empty());

    PressAt(15, 30);
    EXPECT_EQ(0, m_host.Count(WM_NCLBUTTONDOWN));
    EXPECT_TRUE(m_pageCaptionPresses.empty());
}

TEST_F(DragTest, TheStripDragsTheWindowItselfWithoutDragParent) {
    m_page.m_dragParent = 0;
    PressAt(3, 4);
    EXPECT_EQ(0, m_host.Count(WM_NCLBUTTONDOWN));
    ASSERT_EQ(1u, m_pageCaptionPresses.size());
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), m_pageCaptionPresses[0].wParam);
}

// Here y 70 is far below the strip and still drags. The drag parent keeps its default, which sent
// the press to the host in the first drag test, yet the page gets it now.
TEST_F(DragTest, WithoutTheStripAPressAnywhereDragsTheWindowItself) {
    m_page.m_dragStrip = 0;
    PressAt(40, 70);
    EXPECT_EQ(0, m_host.Count(WM_NCLBUTTONDOWN)) << "drag parent plays no part";
    ASSERT_EQ(1u, m_pageCaptionPresses.size());
    EXPECT_EQ(MAKELPARAM(40, 70), m_pageCaptionPresses[0].lParam);
}

// Setting the text before there is a caption must be harmless, and a null caption creates no
// labels. A second SetCaption must reuse the pair, so the count stays 2 while both texts change.
TEST(SkinCaptionTest, TheCaptionIsTwoLabelsAndANullTextMakesNone) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SKIN_TEST, TestHost()));
    dialog.SetCaptionText("before any caption");
    dialog.SetCaption(nullptr);
    EXPECT_EQ(0, CountCaptionLabels(dialog.m_hWnd));

    dialog.SetCaption("Options");
    EXPECT_EQ(2, CountCaptionLabels(dialog.m_hWnd));
    EXPECT_STREQ("Options", dialog.m_caption.GetWindowText());
    EXPECT_EQ(0xFFFFFFu, dialog.m_caption.m_textColor);
    EXPECT_EQ(0u, dialog.m_captionShadow.m_textColor);
    EXPECT_TRUE(dialog.m_caption.m_transparent);
    LOGFONTA font{};
    dialog.m_caption.m_font.GetLogFont(&font);
    EXPECT_EQ(-14, font.lfHeight);
    EXPECT_EQ(FW_BOLD, font.lfWeight);
    CRect rect;
    dialog.m_captionShadow.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    // The shadow's place is compared in the dialog's client coordinates, since GetWindowRect gives
    // screen ones.
    EXPECT_EQ(CRect(9, 7, 360, 24), rect);

    dialog.SetCaptionText("Firewall");
    EXPECT_STREQ("Firewall", dialog.m_caption.GetWindowText());
    EXPECT_STREQ("Firewall", dialog.m_captionShadow.GetWindowText());
    EXPECT_TRUE(dialog.m_caption.IsWindowVisible());

    dialog.SetCaption("Again");
    EXPECT_EQ(2, CountCaptionLabels(dialog.m_hWnd));
    EXPECT_STREQ("Again", dialog.m_captionShadow.GetWindowText());
    dialog.DestroyWindow();
}

// Ends itself from inside its modal loop with the message it was given.
class CSelfEndingDialog : public CTestDialog {
public:
    CSelfEndingDialog(UINT message, WPARAM wParam) : m_message(message), m_wParam(wParam) { m_routeKeyDown = true; }
    BOOL OnInitDialog() override {
        BOOL result = CTestDialog::OnInitDialog();
        // Posted rather than sent, so the message waits in the queue until the modal loop runs; a
        // sent one would be handled while the dialog is still being initialised.
        PostMessage(m_message, m_wParam, 0);
        return result;
    }

private:
    UINT m_message;
    WPARAM m_wParam;
};

// The cancel count tells the two ways out apart: IDOK never passes OnCancel, while IDCANCEL and
// Escape each pass it once. The Escape row works because CSelfEndingDialog turns on key routing.
TEST(SkinEndingsTest, OkAndCancelEndTheDialogAndEscapeGoesThroughTheOverride) {
    struct Case {
        UINT message;
        WPARAM wParam;
        INT_PTR result;
        int cancels;
    } cases[] = {{WM_COMMAND, IDOK, IDOK, 0}, {WM_COMMAND, IDCANCEL, IDCANCEL, 1}, {WM_KEYDOWN, VK_ESCAPE, IDCANCEL, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        CSelfEndingDialog dialog(c.message, c.wParam);
        EXPECT_EQ(c.result, dialog.DoModal());
        EXPECT_EQ(c.cancels, dialog.cancels);
    }
}

// Escape reaches a skinned window's key handler whenever it has the focus itself. Only a
// window that routes its key presses (the About dialog) ends on it; a corner window
// or a page must not end without what its own cancel does.
TEST(SkinEndingsTest, EscapeEndsOnlyAWindowThatRoutesItsKeys) {
    for (const bool routes : {false, true}) {
        SCOPED_TRACE(routes ? "routes its keys" : "default key handling");
        CTestDialog dialog;
        dialog.m_routeKeyDown = routes;
        ASSERT_TRUE(dialog.Create(IDD_SKIN_TEST, TestHost()));
        dialog.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(dialog.cancels, routes ? 1 : 0);
        dialog.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(dialog.cancels, routes ? 1 : 0) << "other keys never end the window";
        // The routed Escape has run the base cancel, which may already have taken the window away,
        // so it is destroyed only if the handle is still there.
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
}

}  // namespace
