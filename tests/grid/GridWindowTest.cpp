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
#include <utility>
#include <vector>

namespace {

constexpr int kRowHeight = 20;
constexpr int kColWidth = 60;

// A grid of the given client size on the test host, each row kRowHeight high and each
// column kColWidth wide.
class GridWindow : public ::testing::Test {
protected:
    // The window starts at an arbitrary 10 by 10 because its frame can be measured only once it
    // exists; SizeClient then gives it the wanted client area before the rows go in. A failed
    // assertion here returns from Open only, not from the test that called it.
    void Open(int clientWidth, int clientHeight, int dataRows, int cols) {
        ASSERT_TRUE(grid.Create(CRect(0, 0, 10, 10), TestHost(), IDC_GRID));
        SizeClient(clientWidth, clientHeight);
        FillBlankList(grid, dataRows, cols, kRowHeight, kColWidth);
    }
    // Sizes the window so that its client area, without bars, has this size.
    void SizeClient(int width, int height) {
        CRect window, client;
        grid.GetWindowRect(&window);
        grid.GetClientRect(&client);
        // The difference between window and client holds the borders and also a bar that is shown
        // right now. With 4 pixels of border and a 17-pixel vertical bar it is 21, and taking the
        // bar off leaves the 4 that belong to the frame.
        int frameX = window.Width() - client.Width();
        int frameY = window.Height() - client.Height();
        if (grid.GetStyle() & WS_VSCROLL) frameX -= GetSystemMetrics(SM_CXVSCROLL);
        if (grid.GetStyle() & WS_HSCROLL) frameY -= GetSystemMetrics(SM_CYHSCROLL);
        grid.MoveWindow(0, 0, width + frameX, height + frameY);
    }
    SCROLLINFO Bar(int bar) {
        SCROLLINFO info = {};
        grid.GetScrollInfo(bar, &info, SIF_ALL);
        return info;
    }
    bool HasBar(DWORD style) { return (grid.GetStyle() & style) != 0; }

    CGridCtrl grid;
};

// Nothing but a constructed grid comes before the lookup, so the class has to be registered by
// then, without a window having been created.
TEST(GridClass, RegisteredWithTheGridLook) {
    CGridCtrl grid;
    WNDCLASSA wc = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "MFCGridCtrl", &wc));
    EXPECT_EQ(UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), wc.style);
    // Win32 takes a system colour as a class brush in the form of its index plus one.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), wc.hbrBackground);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_TRUE(CGridCtrl::RegisterWindowClass());  // once is enough
}

// A view holds its grid as a member and binds the template's control to it.
class CGridView : public CDialog {
public:
    CGridView() : CDialog(IDD_GRID_TEST) {}
    // The first exchange runs while the dialog is created, when the template's control already
    // exists, and attaches m_grid to that window instead of making a new one.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_GRID, m_grid); }
    CGridCtrl m_grid;
};

TEST(GridClass, TemplateControlIsBoundToTheGrid) {
    CGridView view;
    ASSERT_TRUE(view.Create(IDD_GRID_TEST, TestHost()));
    HWND control = ::GetDlgItem(view, IDC_GRID);
    ASSERT_NE(nullptr, control);
    // The permanent map holds only real C++ objects, so a temporary wrapper made for the handle
    // could not pass here.
    EXPECT_EQ(&view.m_grid, CWnd::FromHandlePermanent(control));
    EXPECT_TRUE(view.m_grid.GetExStyle() & WS_EX_CLIENTEDGE);
    // The frame change kept the template's place.
    CRect expected(10, 10, 160, 90);
    ::MapDialogRect(view, &expected);
    CRect placed;
    view.m_grid.GetWindowRect(&placed);
    view.ScreenToClient(&placed);
    EXPECT_EQ(expected, placed);
    // Messages reach the grid object.
    EXPECT_EQ(view.m_grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()->m_hObject,
              reinterpret_cast<HGDIOBJ>(view.m_grid.SendMessage(WM_GETFONT)));
    view.DestroyWindow();
}

// Three columns take 180 of the 200 pixels and the header 20 of the 150, so neither direction
// overflows.
TEST_F(GridWindow, HeaderOnlyShowsNoBars) {
    Open(200, 150, 0, 3);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
}

TEST_F(GridWindow, RowsBeyondTheClientShowTheVerticalBar) {
    Open(200, 150, 20, 3);  // 400 pixels of data rows under a 20-pixel header
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    const SCROLLINFO vertical = Bar(SB_VERT);
    EXPECT_EQ(0, vertical.nMin);
    // The range covers the data rows alone, since the header does not scroll: 20 rows of 20 pixels
    // give 0 to 399. The page is the client height less the header, 130.
    EXPECT_EQ(20 * kRowHeight - 1, vertical.nMax);
    EXPECT_EQ(UINT(150 - kRowHeight), vertical.nPage);

    // Columns that no longer fit once the vertical bar takes its width: both bars.
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    // The last column is sized to fit only without the vertical bar. With a 17-pixel bar it gets
    // 200 - 120 - 8 = 72, so the columns total 192: less than 200, but more than the 183 that the
    // bar leaves.
    grid.SetColumnWidth(2, 200 - 2 * kColWidth - barWidth / 2);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    const SCROLLINFO horizontal = Bar(SB_HORZ);
    EXPECT_EQ(static_cast<int>(grid.GetVirtualWidth()) - 1, horizontal.nMax);
    EXPECT_EQ(UINT(200 - barWidth), horizontal.nPage);
    // The horizontal bar takes its height from the client area, so the vertical page shrinks by
    // the same amount.
    EXPECT_EQ(UINT(150 - kRowHeight - GetSystemMetrics(SM_CYHSCROLL)), Bar(SB_VERT).nPage);
}

TEST_F(GridWindow, GrowingAndShrinkingTheListShowsAndHidesTheBar) {
    Open(200, 150, 0, 3);
    for (int i = 0; i < 10; ++i) grid.InsertRow("");
    // The heights are set by hand so that the sum does not depend on what an inserted row starts
    // with: 11 rows of 20 pixels make 220, more than the 150 available.
    for (int r = 1; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, kRowHeight);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    while (grid.GetRowCount() > 3) grid.DeleteRow(grid.GetRowCount() - 1);
    // Three rows are left, 60 pixels in all, and the bar has to go without any resize of the
    // window.
    EXPECT_FALSE(HasBar(WS_VSCROLL));
}

// The content stays far larger than the window, 420 by 360 pixels, yet no data row has room under
// the header. The bars must follow from the room left for scrolling, not from the content size
// alone.
TEST_F(GridWindow, ShrinkingUntilOnlyTheHeaderFitsHidesBothBars) {
    Open(200, 150, 20, 6);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    SizeClient(200, kRowHeight);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
}

TEST_F(GridWindow, WheelNotchScrollsThreeLinesUp) {
    Open(200, 150, 30, 3);
    // The positions expected below rest on three lines a notch, so any other setting stops the
    // test here.
    ASSERT_EQ(3, grid.GetMouseScrollLines());
    // Ten rows scrolled away put row 11 under the header. Three lines up is position 140, with row
    // 8 on top.
    grid.SetScrollPos32(SB_VERT, 10 * kRowHeight);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
    // The position is awaited while messages are pumped, so the test also holds when the scroll
    // finishes after SendMessage has returned.
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == 7 * kRowHeight; }, 5000));
    EXPECT_EQ(CGridCellId(8, 0), grid.GetTopLeftNonFixedCell());
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollPos32(SB_VERT) == 10 * kRowHeight; }, 5000));
}

// Five visible columns of 60 pixels make 300 in a client of 130. The first step scrolls column 0
// away and the second column 2, so position 120 starts at column 3; the hidden column 1 adds
// neither width nor a step.
TEST_F(GridWindow, LineScrollsPassOverHiddenColumns) {
    Open(130, 150, 2, 6);
    grid.SetColumnWidth(1, 0);
    ASSERT_TRUE(HasBar(WS_HSCROLL));
    EXPECT_EQ(CGridCellId(1, 0), grid.GetTopLeftNonFixedCell());
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(kColWidth, grid.GetScrollPos32(SB_HORZ));
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);  // column 1 takes no step of its own
    EXPECT_EQ(2 * kColWidth, grid.GetScrollPos32(SB_HORZ));
    EXPECT_EQ(3, grid.GetTopLeftNonFixedCell().col);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_HORZ));
}

TEST_F(GridWindow, PageAndEndScrolls) {
    Open(200, 150, 30, 3);
    // Thirty data rows end the range at 599 and the page is 130, so the furthest position is 599 -
    // 130 + 1 = 470. A line down from there, or a page up from 0, must leave the position alone.
    const int maximum = 30 * kRowHeight - 1;
    const int page = 150 - kRowHeight;
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(page, grid.GetScrollPos32(SB_VERT));
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM);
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
    // The focus is put on another control first, so that a scroll which drew it to the grid would
    // show.
    edit.SetFocus();
    const HWND focus = ::GetFocus();
    // Unscrolled, row 12 ends at 260 in a client of 150, which is 110 too low. Whole lines make
    // that 120, and the row then ends at 140: inside the client, and less than one row from its
    // bottom.
    grid.EnsureVisible(12, 1);
    CRect cell, client;
    ASSERT_TRUE(grid.GetCellRect(12, 1, &cell));
    grid.GetClientRect(&client);
    EXPECT_LE(cell.bottom, client.bottom);
    EXPECT_GT(cell.bottom, client.bottom - kRowHeight);  // no further than needed
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT) % kRowHeight);
    EXPECT_EQ(focus, ::GetFocus());
    // Row 1 lies above the visible part now, so this call has to scroll the other way, all the way
    // back.
    grid.EnsureVisible(1, 0);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
}

// A grid filled while it had no room (a view not laid out yet) has no scroll range: the
// scrolls it asks for never move, and it must not wait for them.
TEST_F(GridWindow, EnsureVisibleEndsWhenTheGridCannotScroll) {
    ASSERT_TRUE(grid.Create(CRect(0, 0, 0, 0), TestHost(), IDC_GRID));
    FillBlankList(grid, 30, 3, kRowHeight, kColWidth);
    // The test passes by returning at all: row 20 can never come into view here, so waiting for it
    // would hang.
    grid.EnsureVisible(20, 2);
    EXPECT_EQ(0, grid.GetScrollPos32(SB_VERT));
}

TEST_F(GridWindow, CellFromPoint) {
    Open(200, 150, 3, 3);
    grid.SetColumnWidth(1, 0);
    struct Case {
        CPoint point;
        // Chooses whether the fixed header row counts. The point (5, 5) lies in it, so it gives
        // row 0 with TRUE and no row with FALSE, while the column is found both times.
        BOOL fixed;
        // A -1 stands for a row or column that the point misses. The rows end at 80 pixels and the
        // columns at 120, because column 1 is hidden.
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
    // Row 7 covers 140 to 160 and the client ends at 150; row 8 starts at 160.
    EXPECT_TRUE(grid.IsCellVisible(7, 0));  // cut off at the bottom, still visible
    EXPECT_FALSE(grid.IsCellVisible(8, 0));
    // The display may invalidate parts of a new window at any time: compare what is
    // pending with what the grid adds.
    const auto pending = [&](CRgn& region) {
        // GetUpdateRgn fills a region that exists already, so an empty one is made first. FALSE
        // keeps the call from erasing the background.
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
    // Cell (2, 1) covers 60 to 120 across and 40 to 60 down. What was pending before is joined to
    // it, because the update region only grows until the next paint.
    expected.CreateRectRgn(kColWidth, 2 * kRowHeight, 2 * kColWidth, 3 * kRowHeight);
    expected.CombineRgn(&expected, &before, RGN_OR);
    EXPECT_TRUE(EqualRgn(expected, cell));

    // A page is 130 pixels, so row 2, which began at 40, now lies wholly above the data area and
    // has no origin to report.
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
    // The size is in tenths of a point, so this is 24 points, chosen to be clearly taller than the
    // default.
    font.CreatePointFont(240, "Arial");
    const int height = grid.GetDefaultCell(FALSE, FALSE)->GetHeight();
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
    // The grid has a default cell for each mix of fixed row and fixed column; all four must take
    // the font.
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
    // The expected widths are measured by the cells themselves, so the test does not depend on the
    // fonts installed.
    const auto extent = [&](int row) { return grid.GetCell(row, 1)->GetCellExtent(&dc).cx; };
    // With data rows only, the wider header title in row 0 must not count and row 3 decides.
    ASSERT_TRUE(grid.AutoSizeColumn(1, GVS_DATA));
    EXPECT_EQ(extent(3), grid.GetColumnWidth(1));
    ASSERT_TRUE(grid.AutoSizeColumn(1));  // the grid's style: header and data rows
    EXPECT_EQ(extent(0), grid.GetColumnWidth(1));
    ASSERT_TRUE(grid.AutoSizeColumn(1, GVS_HEADER));
    EXPECT_EQ(extent(0), grid.GetColumnWidth(1));

    const LOGFONTA* font = grid.GetCell(2, 0)->GetFont();
    // The cell hands out its font as const, so a copy is changed and given back. A negative height
    // asks for a character height of 40 pixels, twice the row height.
    LOGFONTA tall = *font;
    tall.lfHeight = -40;
    grid.GetCell(2, 0)->SetFont(&tall);
    grid.SetItemText(2, 0, "tall");
    ASSERT_TRUE(grid.AutoSizeRow(2));
    EXPECT_EQ(grid.GetCell(2, 0)->GetCellExtent(&dc).cy, grid.GetRowHeight(2));
    EXPECT_GT(grid.GetRowHeight(2), kRowHeight);

    // The grid has columns 0 and 1 and rows 0 to 3, so column 2 and row 9 do not exist and are
    // refused.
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
    // The callback is set after the grid is built, so what the set-up itself sends is not counted.
    owner.onNotify = [&](int code, int row, int col) {
        if (code == static_cast<int>(LVN_ODCACHEHINT)) hints.emplace_back(row, col);  // the range's minimum row and column
        if (code == static_cast<int>(LVN_GETDISPINFO)) ++requests;
    };
    CRect client;
    grid.GetClientRect(&client);
    // Drawing goes straight to a canvas of the client's size, so the test needs no paint message.
    CCanvas24 canvas(client.Width(), client.Height(), RGB(0, 0, 0));
    grid.OnDraw(&canvas.Dc());
    // Each read sends two hints: one with the start of the range and one with (-1, -1) when it is
    // over. The paint's range starts at row 1, below the header.
    ASSERT_EQ(2u, hints.size());
    EXPECT_EQ(std::make_pair(1, 0), hints[0]);
    EXPECT_EQ(std::make_pair(-1, -1), hints[1]);
    EXPECT_GT(requests, 0);

    hints.clear();
    ASSERT_TRUE(grid.AutoSizeColumn(1));
    ASSERT_EQ(2u, hints.size());
    // Auto-sizing column 1 reads the header too, so its range starts at row 0.
    EXPECT_EQ(std::make_pair(0, 1), hints[0]);
    EXPECT_EQ(std::make_pair(-1, -1), hints[1]);
}

// The data is taken as raw bytes with a length, as the registry gives them. Without a leading
// number the last argument, 3, comes back, while -1 is a valid value and passes through.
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
        EXPECT_EQ(c.expected, CGridCtrl::ParseWheelScrollLines(c.data, c.size, 3)) << c.data << "/" << c.size;
    }
    char full[128];
    // No byte of the buffer is zero. The number ends at the space, so the result is 8 and the
    // sevens behind it do not matter.
    std::memset(full, '7', sizeof full);
    full[0] = '8';
    full[1] = ' ';
    EXPECT_EQ(8, CGridCtrl::ParseWheelScrollLines(full, sizeof full, 3));
}

// The reader takes its root and key as arguments, so the test works on a key of its own and leaves
// the user's wheel setting alone.
TEST(GridWheel, RegistryValueOfAnyLength) {
    const char* key = "Software\\Tessarine tests\\grid wheel";
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                                             nullptr));
    const auto store = [&](const char* data, DWORD size) {
        // The registry stores exactly the bytes given and adds no terminating zero to a REG_SZ
        // value. That is how the unterminated case below comes about.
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
    char tooLong[300];
    std::memset(tooLong, '4', sizeof tooLong);
    tooLong[299] = 0;
    store(tooLong, sizeof tooLong);
    // A value of 300 bytes is longer than the reader accepts, so the fallback is returned rather
    // than a number cut from its front.
    EXPECT_EQ(3, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
    // The handle is closed first, because a deleted key goes away only with its last handle. The
    // read after that finds no key and gives the fallback.
    RegCloseKey(handle);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
    EXPECT_EQ(3, CGridCtrl::ReadRegistryWheelLines(HKEY_CURRENT_USER, key, 3));
}

}  // namespace
