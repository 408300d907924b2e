// The grid as a window: its class, binding to a template, scroll bars, the wheel, the
// geometry against the client area.
#include "GridTestRes.h"
#include "GridOwner.h"
#include "GridTestSupport.h"

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "resources/TessarineRes.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the grid control from outside, through its window: real child windows are opened on the
// test host, sent scroll, wheel, font and size messages, and then asked for bars, positions and
// cell rectangles. Most tests open a blank list of fixed row and column sizes through OpenGrid, so
// expected pixel values follow from simple products, with row 0 as the header. The tests that need
// the parent's side, such as edit ends, virtual mode and refused positions, use an owner window
// that records notifications. A table of operations is run against positions outside the grid and
// compared by a text snapshot of its state. The last tests feed the parser and the registry reader
// of the wheel setting with raw bytes.
constexpr int kRowHeight = 20;
constexpr int kColWidth = 60;

// Sizes a grid's window so that its client area, without bars, has this size. A bar that
// does not fit takes no room, so the frame is measured on a grid without bars.
void SizeClient(CGridCtrl& grid, int width, int height) {
    // Measured once, on the first call, and kept for later ones. The bare grid lives only inside
    // the lambda, so its window is gone before the caller's grid is moved. The result is what the
    // borders add: with a client of 96 x 96 in the 100 x 100 window, the frame would be 4 x 4.
    static const CSize frame = [] {
        CGridCtrl bare;
        bare.Create(CRect(0, 0, 100, 100), TestHost(), IDC_GRID);
        CRect client;
        bare.GetClientRect(&client);
        return CSize(100 - client.Width(), 100 - client.Height());
    }();
    // The size passed is the outer one, so a client of 0 x 0 leaves a window that is all border.
    // Bars that appear afterwards take their room out of the requested client size.
    grid.MoveWindow(0, 0, width + frame.cx, height + frame.cy);
}

// A grid of the given client size on the test host, each row kRowHeight high and each
// column kColWidth wide.
void OpenGrid(CGridCtrl& grid, int clientWidth, int clientHeight, int dataRows, int cols) {
    // A failed assertion returns from this helper only, not from the test that called it.
    ASSERT_TRUE(grid.Create(CRect(0, 0, 10, 10), TestHost(), IDC_GRID));
    SizeClient(grid, clientWidth, clientHeight);
    // The rows come after the sizing, so the grid is laid out for its final size as it fills. The
    // resize tests rely on this: they compare a list filled at a size with one resized to it.
    FillBlankList(grid, dataRows, cols, kRowHeight, kColWidth);
}

// Which bars a grid shows, with each one's range and page.
std::string Bars(CGridCtrl& grid) {
    // The scroll position is left out on purpose of comparison: two grids of one size match even
    // when one has been scrolled. Twenty rows and three columns in a 200 x 150 client give
    // "vertical 399/130 ", trailing space included.
    std::string text;
    const struct {
        int bar;
        DWORD style;
        const char* name;
    } bars[] = {{SB_VERT, WS_VSCROLL, "vertical"}, {SB_HORZ, WS_HSCROLL, "horizontal"}};
    for (const auto& b : bars) {
        // The window style tells whether a bar is shown; the range of a hidden bar is not looked
        // at.
        if (!(grid.GetStyle() & b.style)) continue;
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        grid.GetScrollInfo(b.bar, &info, SIF_ALL);
        text += std::string(b.name) + " " + std::to_string(info.nMax) + "/" + std::to_string(info.nPage) + " ";
    }
    return text.empty() ? "none" : text;
}

class GridWindow : public ::testing::Test {
protected:
    void Open(int clientWidth, int clientHeight, int dataRows, int cols) {
        OpenGrid(grid, clientWidth, clientHeight, dataRows, cols);
    }
    // This member hides the free function of the same name, hence the leading :: in the call;
    // without it the name would find only the two-argument member.
    void SizeClient(int width, int height) { ::SizeClient(grid, width, height); }
    SCROLLINFO Bar(int bar) {
        SCROLLINFO info = {};
        grid.GetScrollInfo(bar, &info, SIF_ALL);
        return info;
    }
    // Reads the style from the window at the moment of the call, so it follows bars that come and
    // go during a test.
    bool HasBar(DWORD style) { return (grid.GetStyle() & style) != 0; }

    CGridCtrl grid;
};

// No window is created here: a grid object alone must be enough for the class to be found.
// CS_DBLCLKS is what makes the system send double-click messages to the window, and the two redraw
// styles repaint the whole client when its size changes.
TEST(GridClass, RegisteredWithTheGridLook) {
    CGridCtrl grid;
    WNDCLASSA wc = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "MFCGridCtrl", &wc));
    EXPECT_EQ(UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), wc.style);
    // Windows takes a system colour as a class brush when it is given as the colour's index plus
    // one.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), wc.hbrBackground);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_TRUE(CGridCtrl::RegisterWindowClass());  // once is enough
}

// A view holds its grid as a member and binds the template's control to it.
class CGridView : public CDialog {
public:
    CGridView() : CDialog(IDD_GRID_TEST) {}
    // Binding happens in the dialog's data exchange, so m_grid has no window until the dialog has
    // been created.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_GRID, m_grid); }
    CGridCtrl m_grid;
};

TEST(GridClass, TemplateControlIsBoundToTheGrid) {
    CGridView view;
    ASSERT_TRUE(view.Create(IDD_GRID_TEST, TestHost()));
    HWND control = ::GetDlgItem(view, IDC_GRID);
    ASSERT_NE(nullptr, control);
    // The permanent map holds only objects attached to a window, so getting the member back proves
    // that it took over the template's control and that no temporary wrapper stands in for it.
    EXPECT_EQ(&view.m_grid, CWnd::FromHandlePermanent(control));
    EXPECT_TRUE(view.m_grid.GetExStyle() & WS_EX_CLIENTEDGE);
    // The frame change kept the template's place.
    CRect expected(10, 10, 160, 90);
    ::MapDialogRect(view, &expected);
    // GetWindowRect answers in screen coordinates, so the rectangle is brought into the dialog's
    // client area before it is compared with the mapped template units.
    CRect placed;
    view.m_grid.GetWindowRect(&placed);
    view.ScreenToClient(&placed);
    EXPECT_EQ(expected, placed);
    // Messages reach the grid object.
    EXPECT_EQ(view.m_grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()->m_hObject,
              reinterpret_cast<HGDIOBJ>(view.m_grid.SendMessage(WM_GETFONT)));
    // The window goes while both objects are whole. Left to the destructors, m_grid would be
    // destroyed before the CDialog base it belongs to.
    view.DestroyWindow();
}

TEST_F(GridWindow, HeaderOnlyShowsNoBars) {
    // Three columns take 180 of the 200 pixels and the header 20 of the 150, so neither direction
    // overflows.
    Open(200, 150, 0, 3);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
}

TEST_F(GridWindow, RowsBeyondTheClientShowTheVerticalBar) {
    Open(200, 150, 20, 3);  // 400 pixels of data rows under a 20-pixel header
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    // The columns are 180 pixels wide, so the vertical bar can take up to 20 of the 200 pixels
    // before a horizontal bar is needed.
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    const SCROLLINFO vertical = Bar(SB_VERT);
    EXPECT_EQ(0, vertical.nMin);
    // The header does not scroll, so it counts neither in the range nor in the page: 20 rows give
    // 0 to 399, and the page is 150 - 20 = 130.
    EXPECT_EQ(20 * kRowHeight - 1, vertical.nMax);
    EXPECT_EQ(UINT(150 - kRowHeight), vertical.nPage);

    // Columns that no longer fit once the vertical bar takes its width: both bars.
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    // The width is chosen to fit the full client but not what the vertical bar leaves. With a bar
    // of 17 pixels the column becomes 80 - 8 = 72 and the total 192, which is under 200 but over
    // 183.
    grid.SetColumnWidth(2, 200 - 2 * kColWidth - barWidth / 2);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    const SCROLLINFO horizontal = Bar(SB_HORZ);
    EXPECT_EQ(static_cast<int>(grid.GetVirtualWidth()) - 1, horizontal.nMax);
    EXPECT_EQ(UINT(200 - barWidth), horizontal.nPage);
    // The horizontal bar in turn takes its height from the vertical page, so both bars have to be
    // worked out together.
    EXPECT_EQ(UINT(150 - kRowHeight - GetSystemMetrics(SM_CYHSCROLL)), Bar(SB_VERT).nPage);
}

TEST_F(GridWindow, GrowingAndShrinkingTheListShowsAndHidesTheBar) {
    Open(200, 150, 0, 3);
    for (int i = 0; i < 10; ++i) grid.InsertRow("");
    // Inserted rows get a height of the grid's own choosing; setting it makes the ten rows 200
    // pixels against the 130 under the header. Row 0 is skipped because it is the header.
    for (int r = 1; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, kRowHeight);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    while (grid.GetRowCount() > 3) grid.DeleteRow(grid.GetRowCount() - 1);
    // Three rows are left, the header and two of data: 60 pixels in a client of 150.
    EXPECT_FALSE(HasBar(WS_VSCROLL));
}

TEST_F(GridWindow, ShrinkingUntilOnlyTheHeaderFitsHidesBothBars) {
    Open(200, 150, 20, 6);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    // With 20 pixels of height there is no room under the header for data, so even the horizontal
    // bar goes, although the six columns need 360 pixels and have 200.
    SizeClient(200, kRowHeight);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
}

TEST_F(GridWindow, AfterAnyResizeTheBarsAreThoseOfANewGridOfThatSize) {
    Open(300, 150, 20, 6);
    // Most sizes are followed by 300 x 150, where both bars are needed, so the bars must come back
    // from each state that hid one or both. At 400 wide the 360 pixels of columns fit beside the
    // vertical bar; 5, 10 and 0 leave less than the header's height.
    const struct {
        int width, height;
    } sizes[] = {
        {300, kRowHeight}, {300, 150}, {300, 5},   {300, 150}, {100, 150}, {300, 150}, {100, kRowHeight},
        {300, 150},        {400, 150}, {300, 150}, {300, 25},  {300, 150}, {10, 10},   {0, 0},
        {300, 150},
    };
    for (const auto& size : sizes) {
        SizeClient(size.width, size.height);
        CGridCtrl fresh;
        // The new grid is filled at this size, while the long-lived one carries whatever the
        // earlier sizes left behind. Any bar state kept over from a previous size shows as a
        // difference in the text.
        OpenGrid(fresh, size.width, size.height, 20, 6);
        EXPECT_EQ(Bars(fresh), Bars(grid)) << size.width << " x " << size.height;
    }
    // The last row can be reached again.
    grid.EnsureVisible(20, 0);
    CRect last, client;
    ASSERT_TRUE(grid.GetCellRect(20, 0, &last));
    grid.GetClientRect(&client);
    EXPECT_LE(last.bottom, client.bottom);
}

// A grid being sized ends its editing, and the owner may answer the edit's end by sizing
// another list: that list takes its new size as any resize.
TEST(GridResize, AnotherGridSizedMeanwhileTakesItsBars) {
    CGridOwner owner;
    CGridCtrl other;
    // The second grid starts with room for its header only, so it has no bars until the
    // notification resizes it.
    OpenGrid(other, 300, kRowHeight, 20, 6);
    owner.onNotify = [&](int code, int, int) {
        // This runs inside the owner grid's own resize. If the guard against nested resizing were
        // shared between grids, this one would keep the bars of its old size. The cast is there
        // because the LVN codes are unsigned while the callback's code is an int.
        if (code == static_cast<int>(LVN_ENDLABELEDIT)) SizeClient(other, 300, 150);
    };
    // The owner's data rows are read-only; clearing the cell's state lets F2 open an editor on it.
    owner.grid.SetItemState(2, 1, 0);
    owner.Click(CGridOwner::Centre(2, 1));
    owner.Key(VK_F2);
    ::SendMessageA(::GetDlgItem(owner.grid.GetSafeHwnd(), 8), WM_CHAR, 'x', 1);
    // The new size still lies inside the 400 x 300 owner. Nothing else ends the edit, so the
    // committed text checked next shows that the notification was sent from within this call.
    owner.grid.MoveWindow(0, 0, 390, 290);
    ASSERT_STREQ("textx", owner.grid.GetItemText(2, 1)) << "sizing ended the edit";
    CGridCtrl fresh;
    OpenGrid(fresh, 300, 150, 20, 6);
    EXPECT_EQ(Bars(fresh), Bars(other));
}

TEST_F(GridWindow, WheelNotchScrollsThreeLinesUp) {
    Open(200, 150, 30, 3);
    // The expected positions below assume three lines a notch, so a machine with another wheel
    // setting stops here with a clear failure.
    ASSERT_EQ(3, grid.GetMouseScrollLines());
    grid.SetScrollPos32(SB_VERT, 10 * kRowHeight);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
    // The position is awaited while messages are pumped, since the scroll need not be finished
    // when SendMessage returns. From 200 pixels, three rows of 20 up give 140, which hides rows 1
    // to 7 and leaves row 8 on top.
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == 7 * kRowHeight; }, 5000));
    EXPECT_EQ(CGridCellId(8, 0), grid.GetTopLeftNonFixedCell());
    // The wheel delta travels as a signed value in the high word; the cast to WORD keeps the bit
    // pattern of -120 without spilling into the other bits.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == 10 * kRowHeight; }, 5000));
}

// A grid under the system setting that scrolls by pages (WHEEL_PAGESCROLL).
class CPageWheelGrid : public CGridCtrl {
public:
    // WHEEL_PAGESCROLL is the largest unsigned value, which reads as -1 in an int. Setting the
    // member directly keeps the test independent of the machine's mouse settings.
    CPageWheelGrid() { m_nRowsPerWheelNotch = -1; }
};

TEST(GridWheel, PageSettingScrollsAPagePerNotch) {
    CPageWheelGrid grid;
    OpenGrid(grid, 200, 150, 30, 3);
    const int page = 150 - kRowHeight;
    // Two notches in one message must give two pages: 2 * 130 = 260 pixels down, of which the next
    // message takes back one.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == 2 * page; }, 5000));
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == page; }, 5000));
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), MAKELPARAM(5, 5));
    // No change is expected here, so there is no condition to wait for; the queue is emptied first
    // so that a late scroll would still be seen.
    PumpPending();
    EXPECT_EQ(page, grid.GetScrollPos32(SB_VERT)) << "half a notch is no page";
}

TEST_F(GridWindow, LineScrollsPassOverHiddenColumns) {
    Open(130, 150, 2, 6);
    // With column 1 at zero width, columns 0, 2, 3, 4 and 5 start at 0, 60, 120, 180 and 240. The
    // total of 300 in a client of 130 leaves room to scroll to 170, enough for the two steps
    // below.
    grid.SetColumnWidth(1, 0);
    ASSERT_TRUE(HasBar(WS_HSCROLL));
    EXPECT_EQ(CGridCellId(1, 0), grid.GetTopLeftNonFixedCell());
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(kColWidth, grid.GetScrollPos32(SB_HORZ));
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);  // column 1 takes no step of its own
    // At position 60 both column 1 and column 2 begin. A step measured by column 1 would be 0
    // pixels and the grid would stay stuck there; it has to use column 2, which puts column 3
    // first.
    EXPECT_EQ(2 * kColWidth, grid.GetScrollPos32(SB_HORZ));
    EXPECT_EQ(3, grid.GetTopLeftNonFixedCell().col);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_HORZ));
}

TEST_F(GridWindow, PageAndEndScrolls) {
    Open(200, 150, 30, 3);
    const int maximum = 30 * kRowHeight - 1;
    const int page = 150 - kRowHeight;
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(page, grid.GetScrollPos32(SB_VERT));
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM);
    // The range is 0 to 599 and the page 130, so the last position is 599 - 130 + 1 = 470, not
    // 599. A line down from there must leave it unchanged.
    EXPECT_EQ(maximum - page + 1, grid.GetScrollPos32(SB_VERT));  // the system keeps the page in range
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(maximum - page + 1, grid.GetScrollPos32(SB_VERT));
    grid.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
    grid.SendMessage(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
}

TEST_F(GridWindow, EnsureVisibleScrollsLineByLineAndKeepsTheFocus) {
    Open(200, 150, 30, 3);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(300, 10, 360, 30), TestHost(), 1));
    // The focus is given to a window beside the grid, so a scroll that took it would be noticed
    // below.
    edit.SetFocus();
    const HWND focus = ::GetFocus();
    grid.EnsureVisible(12, 1);
    CRect cell, client;
    ASSERT_TRUE(grid.GetCellRect(12, 1, &cell));
    grid.GetClientRect(&client);
    EXPECT_LE(cell.bottom, client.bottom);
    // Row 12 ends at pixel 260, which is 110 below the client's end. Scrolling in whole rows makes
    // that 120, so the cell ends at 140: within the client, and less than a row from its edge.
    EXPECT_GT(cell.bottom, client.bottom - kRowHeight);  // no further than needed
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT) % kRowHeight);
    EXPECT_EQ(focus, ::GetFocus());
    grid.EnsureVisible(1, 0);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
}

// A grid filled while it had no room (a view not laid out yet) has no scroll range: the
// scrolls it asks for never move, and it must not wait for them.
TEST_F(GridWindow, EnsureVisibleEndsWhenTheGridCannotScroll) {
    ASSERT_TRUE(grid.Create(CRect(0, 0, 0, 0), TestHost(), IDC_GRID));
    FillBlankList(grid, 30, 3, kRowHeight, kColWidth);
    grid.EnsureVisible(20, 2);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
}

TEST_F(GridWindow, CellFromPoint) {
    Open(200, 150, 3, 3);
    grid.SetColumnWidth(1, 0);
    struct Case {
        CPoint point;
        // TRUE lets the search find header cells; with FALSE a point on the header gives row -1
        // but still its column. Row and column are looked up separately, so a point that misses
        // one way keeps the index of the other.
        BOOL fixed;
        CGridCellId expected;
    } cases[] = {
        {{5, 5}, TRUE, {0, 0}},           {{5, 5}, FALSE, {-1, 0}},
        {{5, 25}, FALSE, {1, 0}},         {{65, 25}, FALSE, {1, 2}},  // column 1 has no width
        {{5, 200 - 1}, TRUE, {-1, 0}},    // below the last row
        {{190, 25}, TRUE, {1, -1}},       // right of the last column
        {{-1, 25}, TRUE, {1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, grid.GetCellFromPoint(c.point, c.fixed)) << c.point.x << "," << c.point.y;
    }
}

TEST_F(GridWindow, CellsOutOfViewAreNeitherVisibleNorRedrawn) {
    Open(200, 150, 30, 3);
    // Row 7 starts at pixel 140 of the 150 and row 8 at 160.
    EXPECT_TRUE(grid.IsCellVisible(7, 0));  // cut off at the bottom, still visible
    EXPECT_FALSE(grid.IsCellVisible(8, 0));
    // The display may invalidate parts of a new window at any time: compare what is
    // pending with what the grid adds.
    const auto pending = [&](CRgn& region) {
        // GetUpdateRgn fills a region that must already exist, so an empty one is made first.
        // Reading it neither erases nor validates, so what is pending stays pending for the next
        // reading.
        region.CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(grid, region, FALSE);
    };
    CRgn before, after, cell, expected;
    pending(before);
    EXPECT_FALSE(grid.RedrawCell(20, 1));
    pending(after);
    EXPECT_TRUE(EqualRgn(before, after));
    EXPECT_TRUE(grid.RedrawCell(2, 1));
    pending(cell);
    // Cell 2,1 covers 60,40 to 120,60. It is joined with what was pending before, because the
    // grid's update region only grows until a paint.
    expected.CreateRectRgn(kColWidth, 2 * kRowHeight, 2 * kColWidth, 3 * kRowHeight);
    expected.CombineRgn(&expected, &before, RGN_OR);
    EXPECT_TRUE(EqualRgn(expected, cell));

    // A page is 130 pixels, which moves row 2 above the first visible row; the same cell that
    // could be redrawn a moment ago must now be refused.
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_FALSE(grid.IsCellVisible(2, 1));
    EXPECT_FALSE(grid.RedrawCell(2, 1));
    CPoint origin;
    EXPECT_FALSE(grid.GetCellOrigin(2, 1, &origin));
    EXPECT_TRUE(grid.GetCellOrigin(0, 1, &origin));  // the header never scrolls
    EXPECT_EQ(CPoint(kColWidth, 0), origin);
}

TEST_F(GridWindow, AFontGivenToTheGridIsTheDefaultCellsFont) {
    Open(200, 150, 2, 2);
    CFont font;
    // The size is in tenths of a point, so this is a 24-point font, large enough to be told from
    // the default by the cell's height.
    font.CreatePointFont(240, "Arial");
    const int height = grid.GetDefaultCell(FALSE, FALSE)->GetHeight();
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
    // The grid keeps separate default cells for the four mixes of fixed and plain row and column;
    // a font that reached only the plain one would fail here.
    for (int fixedRow = 0; fixedRow < 2; ++fixedRow) {
        for (int fixedCol = 0; fixedCol < 2; ++fixedCol) {
            const CGridDefaultCell* cell = grid.GetDefaultCell(fixedRow, fixedCol);
            LOGFONTA expected = {};
            font.GetLogFont(&expected);
            EXPECT_STREQ(expected.lfFaceName, cell->GetFont()->lfFaceName);
            EXPECT_GT(cell->GetHeight(), height);
        }
    }
}

TEST_F(GridWindow, AutoSizeTakesTheWidestCellOfTheChosenRows) {
    Open(300, 150, 3, 2);
    grid.SetItemText(0, 1, "a header title wider than any cell");
    grid.SetItemText(2, 1, "a cell");
    grid.SetItemText(3, 1, "the widest data cell");
    CClientDC dc(&grid);
    // Expected widths come from the cells' own measure on the same DC, so the test does not depend
    // on which fonts are installed.
    const auto extent = [&](int row) { return grid.GetCell(row, 1)->GetCellExtent(&dc).cx; };
    // Restricted to data rows, the longer header title in row 0 must be ignored, which makes row 3
    // the widest.
    ASSERT_TRUE(grid.AutoSizeColumn(1, GVS_DATA));
    EXPECT_EQ(extent(3), grid.GetColumnWidth(1));
    ASSERT_TRUE(grid.AutoSizeColumn(1));  // the grid's style: header and data rows
    EXPECT_EQ(extent(0), grid.GetColumnWidth(1));
    ASSERT_TRUE(grid.AutoSizeColumn(1, GVS_HEADER));
    EXPECT_EQ(extent(0), grid.GetColumnWidth(1));

    const LOGFONTA* font = grid.GetCell(2, 0)->GetFont();
    // The cell's font is copied before the change, so the record that GetFont points to is left
    // alone. A negative lfHeight asks for a character height of 40 pixels, well over the 20-pixel
    // row.
    LOGFONTA tall = *font;
    tall.lfHeight = -40;
    grid.GetCell(2, 0)->SetFont(&tall);
    grid.SetItemText(2, 0, "tall");
    ASSERT_TRUE(grid.AutoSizeRow(2));
    EXPECT_EQ(grid.GetCell(2, 0)->GetCellExtent(&dc).cy, grid.GetRowHeight(2));
    EXPECT_GT(grid.GetRowHeight(2), kRowHeight);

    // Columns 0 and 1 are the only ones, so 2 is the first index outside the grid.
    EXPECT_FALSE(grid.AutoSizeColumn(2));
    grid.SetColumnWidth(0, 0);
    EXPECT_FALSE(grid.AutoSizeColumn(0));  // a hidden column stays hidden
    EXPECT_FALSE(grid.AutoSizeRow(9));
    CGridCell::ReleaseSharedFonts();
}

// In virtual mode (which the program never uses) the owner hears which cells a paint or an
// auto-size is about to read, and when it is done; without a callback it completes each cell.
TEST(GridVirtualWindow, OwnerHearsTheRangesReadAndCompletesTheCells) {
    CGridOwner owner;
    CGridCtrl& grid = owner.grid;
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(30);
    grid.SetFixedRowCount(1);
    for (int r = 0; r < 30; ++r) grid.SetRowHeight(r, CGridOwner::kRowHeight);
    std::vector<std::pair<int, int>> hints;
    int requests = 0;
    // The callback is set after the grid has been set up, so the lists below hold only what the
    // drawing and the auto-size cause.
    owner.onNotify = [&](int code, int row, int col) {
        if (code == static_cast<int>(LVN_ODCACHEHINT)) hints.emplace_back(row, col);  // the range's minimum row and column
        if (code == static_cast<int>(LVN_GETDISPINFO)) ++requests;
    };
    CRect client;
    grid.GetClientRect(&client);
    CCanvas24 canvas(client.Width(), client.Height(), RGB(0, 0, 0));
    // Drawing into a memory DC runs the paint at once, with no wait for WM_PAINT. It sends two
    // hints: one for the scrolling range, which starts at 1,0 under the header, and one of -1,-1
    // when the reading is over.
    grid.OnDraw(&canvas.Dc());
    ASSERT_EQ(2u, hints.size());
    EXPECT_EQ(std::make_pair(1, 0), hints[0]);
    EXPECT_EQ(std::make_pair(-1, -1), hints[1]);
    EXPECT_GT(requests, 0);

    hints.clear();
    ASSERT_TRUE(grid.AutoSizeColumn(1));
    ASSERT_EQ(2u, hints.size());
    // The range starts at row 0 this time, because the column is sized to its header as well.
    EXPECT_EQ(std::make_pair(0, 1), hints[0]);
    EXPECT_EQ(std::make_pair(-1, -1), hints[1]);
}

// ---------------------------------------------------------------------------- out of range
// Every operation that takes a row or a column answers false, 0 or -1 for a position
// outside the grid, and changes nothing: no cell, size, selection, focus, scroll position
// or notification. Reads past the size arrays stop the test program.
struct OutOfRange {
    const char* name;
    // The values are bits: Both is Rows and Columns together, so the test can check each axis with
    // a single &.
    enum Axis { Rows = 1, Columns = 2, Both = 3 } axis;
    // Gives true when the operation answered as refused. Entries whose operation returns nothing
    // give true regardless and are judged by the snapshot alone.
    std::function<bool(CGridCtrl& grid, int row, int col)> refused;
};

// Puts the observable state into one string, so a single comparison covers it and a failure prints
// both versions. Record handles queued messages first, so a notification that was only posted
// counts too. Child 8 is the cell editor; its presence shows an edit that was started by mistake.
std::string Snapshot(CGridOwner& owner) {
    CGridCtrl& grid = owner.grid;
    const CGridCellId focus = grid.GetFocusCell();
    return "focus " + std::to_string(focus.row) + "," + std::to_string(focus.col) +
           " selected " + std::to_string(grid.GetSelectedCount()) +
           " scrolled " + std::to_string(grid.GetScrollPos32(SB_VERT)) + "," +
           std::to_string(grid.GetScrollPos32(SB_HORZ)) + " modified " + std::to_string(grid.GetModified()) +
           " sort " + std::to_string(grid.GetSortColumn()) + " counts " + std::to_string(grid.GetRowCount()) + "," +
           std::to_string(grid.GetColumnCount()) + " height " + std::to_string(grid.GetVirtualHeight()) +
           " width " + std::to_string(grid.GetVirtualWidth()) + " notified '" + owner.Record() + "'" +
           " editor " + std::to_string(::GetDlgItem(grid.GetSafeHwnd(), 8) != nullptr);
}

class GridOutOfRange : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(GridOutOfRange, RefusedWithoutChange) {
    CGridOwner owner(30, 3);
    CGridCtrl& grid = owner.grid;
    grid.SetEditable(TRUE);
    // Focus, selection and scroll position are moved off their starting values, so an operation
    // that reset them would show. The SetFocusCell entry of the table expects 12,1 as the previous
    // focus and has to change along with this line.
    grid.SetFocusCell(12, 1);
    grid.SelectRange(12, 0, 12, 2);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);  // a position inside the grid lies out of view
    grid.SetModified(FALSE);
    // Drops the notifications of the setup, so the first snapshot starts with an empty record.
    owner.Forget();
    const std::string before = Snapshot(owner);

    const OutOfRange& probe = GetParam();
    std::vector<std::pair<int, int>> positions;
    // With the header there are 31 rows, so the rows tried are -1, 31 and 36: just before, just
    // past and well past the end. The column stays at 1, which is valid, so a refusal can only
    // come from the row; the next loop does the reverse.
    for (int outside : {-1, grid.GetRowCount(), grid.GetRowCount() + 5}) {
        if (probe.axis & OutOfRange::Rows) positions.emplace_back(outside, 1);
    }
    for (int outside : {-1, grid.GetColumnCount(), grid.GetColumnCount() + 5}) {
        if (probe.axis & OutOfRange::Columns) positions.emplace_back(1, outside);
    }
    for (const auto& at : positions) {
        EXPECT_TRUE(probe.refused(grid, at.first, at.second)) << at.first << "," << at.second;
        // Compared with the one snapshot from before the first probe, so a change made by an
        // earlier position is not hidden by a later one.
        EXPECT_EQ(before, Snapshot(owner)) << at.first << "," << at.second;
    }
}

// Made on first use and then shared, so the table can name it without creating a DC while the
// tests are being registered.
CCanvas24& Canvas() {
    static CCanvas24 canvas(400, 300, RGB(0, 0, 0));
    return canvas;
}

// Each entry's name becomes the end of its test's name, so names must be unique and hold only
// letters, digits and underscores. A new operation needs its axis and a lambda that is true when
// the call was refused. The InsertRow entry passes over -1 without a call, yet a position equal to
// the row count must be refused.
INSTANTIATE_TEST_SUITE_P(
    Table, GridOutOfRange,
    ::testing::Values(
        OutOfRange{"GetCell", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.GetCell(r, c); }},
        OutOfRange{"IsCellVisible", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.IsCellVisible(r, c); }},
        OutOfRange{"PaintCellNow", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return !g.PaintCellNow(r, c) && !g.PaintCellNow(r, c, &Canvas().Dc()); }},
        OutOfRange{"RedrawCell", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.RedrawCell(r, c); }},
        OutOfRange{"GetCellOrigin", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       CPoint origin;
                       return !g.GetCellOrigin(r, c, &origin);
                   }},
        OutOfRange{"GetCellRect", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       CRect rect;
                       return !g.GetCellRect(r, c, &rect);
                   }},
        OutOfRange{"GetCellRelativePoint", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return g.GetCellRelativePoint(r, c, CPoint(50, 50)) == CPoint(0, 0); }},
        OutOfRange{"SetItemText", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.SetItemText(r, c, "x"); }},
        OutOfRange{"GetItemText", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return g.GetItemText(r, c).IsEmpty(); }},
        OutOfRange{"SetItemData", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.SetItemData(r, c, 5); }},
        OutOfRange{"GetItemData", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return g.GetItemData(r, c) == 0; }},
        OutOfRange{"SetItemState", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return !g.SetItemState(r, c, GVIS_SELECTED); }},
        OutOfRange{"GetItemState", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return g.GetItemState(r, c) == 0; }},
        OutOfRange{"SetItemColours", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       return !g.SetItemBkColour(r, c, RGB(1, 2, 3)) && !g.SetItemFgColour(r, c, RGB(1, 2, 3));
                   }},
        OutOfRange{"SetItem", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       GridItemRecord item;
                       // The position is part of the record here, not an argument, and the mask
                       // asks for text and state at once, so neither may be written before the
                       // position is checked.
                       item.row = r;
                       item.col = c;
                       item.mask = GVIF_TEXT | GVIF_STATE;
                       item.strText = "x";
                       item.nState = GVIS_SELECTED;
                       return !g.SetItem(&item);
                   }},
        OutOfRange{"SetModified", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       if (r < 0 || c < 0) return true;  // -1 stands for the whole grid here
                       g.SetModified(TRUE, r, c);
                       return !g.GetModified(r, c);
                   }},
        OutOfRange{"IsCellSelected", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.IsCellSelected(r, c); }},
        OutOfRange{"IsCellEditable", OutOfRange::Both, [](CGridCtrl& g, int r, int c) { return !g.IsCellEditable(r, c); }},
        OutOfRange{"SetCellType", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return !g.SetCellType(r, c, RUNTIME_CLASS(CGridCell)); }},
        OutOfRange{"SetFocusCell", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return g.SetFocusCell(r, c) == CGridCellId(12, 1); }},
        OutOfRange{"EnsureVisible", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       g.EnsureVisible(r, c);
                       return true;
                   }},
        OutOfRange{"GetTextExtent", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) { return g.GetTextExtent(r, c, "text") == CSize(0, 0); }},
        OutOfRange{"ChangeCellText", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       g.ChangeCellText(r, c, "x");
                       return true;
                   }},
        OutOfRange{"OnEditCell", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       // Called directly with a character, as if a key had started the edit; the
                       // snapshot shows whether an editor was opened.
                       g.OnEditCell(r, c, CPoint(-1, -1), 'x');
                       return true;
                   }},
        OutOfRange{"OnEndEditCell", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       g.OnEndEditCell(r, c, "x");
                       return true;
                   }},
        OutOfRange{"SelectRange", OutOfRange::Both,
                   [](CGridCtrl& g, int r, int c) {
                       g.SelectRange(r, c, r, c, FALSE, FALSE);
                       return true;
                   }},
        OutOfRange{"RowHeight", OutOfRange::Rows,
                   [](CGridCtrl& g, int r, int) { return g.GetRowHeight(r) == -1 && !g.SetRowHeight(r, 5); }},
        OutOfRange{"AutoSizeRow", OutOfRange::Rows, [](CGridCtrl& g, int r, int) { return !g.AutoSizeRow(r); }},
        OutOfRange{"DeleteRow", OutOfRange::Rows, [](CGridCtrl& g, int r, int) { return !g.DeleteRow(r); }},
        OutOfRange{"InsertRow", OutOfRange::Rows,
                   [](CGridCtrl& g, int r, int) { return r == -1 || g.InsertRow("x", 1, r) == -1; }},
        OutOfRange{"ColumnWidth", OutOfRange::Columns,
                   [](CGridCtrl& g, int, int c) { return g.GetColumnWidth(c) == -1 && !g.SetColumnWidth(c, 5); }},
        OutOfRange{"AutoSizeColumn", OutOfRange::Columns, [](CGridCtrl& g, int, int c) { return !g.AutoSizeColumn(c); }},
        OutOfRange{"Sorting", OutOfRange::Columns,
                   [](CGridCtrl& g, int, int c) {
                       // The sort column is part of the snapshot, so accepting c here would show
                       // there even though the call's own answer is not used.
                       g.SetSortColumn(c);
                       return !g.SortTextItems(c, TRUE);
                   }}),
    [](const ::testing::TestParamInfo<OutOfRange>& info) { return std::string(info.param.name); });

TEST(GridWheel, LinesSettingIsReadWithinItsBytes) {
    struct Case {
        const char* data;
        DWORD size;
        int expected;
    } cases[] = {
        {"5", 2, 5}, {"12", 2, 12}, {"42", 1, 4},  // nothing past the bytes read counts
        {"", 0, 3},  {"x", 1, 3},   {"-1", 3, -1},
    };
    for (const Case& c : cases) {
        // The size counts bytes, with the terminator where there is one: "42" with size 1 must
        // read as 4. Nothing to read, or no number, gives the fallback of 3, while -1 is a valid
        // answer and means scrolling by pages.
        EXPECT_EQ(c.expected, CGridCtrl::ParseWheelScrollLines(c.data, c.size, 3)) << c.data << "/" << c.size;
    }
    // The buffer is full and has no terminator. The space after the 8 ends the number; a parser
    // that looked for a terminator would run past the 128 bytes.
    char full[128];
    std::memset(full, '7', sizeof full);
    full[0] = '8';
    full[1] = ' ';
    EXPECT_EQ(8, CGridCtrl::ParseWheelScrollLines(full, sizeof full, 3));
}

TEST(GridWheel, RegistryValueOfAnyLength) {
    const char* key = "Software\\Tessarine tests\\grid wheel";
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                                             nullptr));
    const auto store = [&](const char* data, DWORD size) {
        // The size is passed as given, so a REG_SZ value can be stored without its terminator; the
        // registry does not add one.
        RegSetValueExA(handle, "WheelScrollLines", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size);
    };
    store("6", 2);
    EXPECT_EQ(6, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
    char unterminated[128];
    std::memset(unterminated, '9', sizeof unterminated);
    unterminated[0] = '2';
    unterminated[1] = ' ';
    store(unterminated, sizeof unterminated);
    EXPECT_EQ(2, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
    // This value is terminated, so only its length is at fault: the reader must fall back to 3 and
    // not make a number from the part that fits.
    char tooLong[300];
    std::memset(tooLong, '4', sizeof tooLong);
    tooLong[299] = 0;
    store(tooLong, sizeof tooLong);
    EXPECT_EQ(3, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
    // After the key was created only EXPECT is used, so a failed check still reaches this
    // clean-up. The last check needs the key gone and shows that a missing key gives the fallback.
    RegCloseKey(handle);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
    EXPECT_EQ(3, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
}

}  // namespace
