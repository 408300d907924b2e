// The grid's answer to the mouse and the keys: the notifications its owner gets, the
// selection and the focus cell that follow, sizing columns from the header.
#include "GridOwner.h"

#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

// Cells that write down what the grid calls on them.
class CRecordingCell : public CGridCell {
    // SetCellType takes a runtime class and creates the cell from it, so this type needs the
    // dynamic-creation macros here and below, and a default constructor.
    DECLARE_DYNCREATE(CRecordingCell)

public:
    // The point is relative to the cell's own top-left corner, not the grid's. It is logged to
    // show which coordinates the grid hands on.
    void OnClickDown(CPoint point) override { log += "down " + std::to_string(point.x) + "," + std::to_string(point.y) + "; "; }
    void OnClick(CPoint) override { log += "click; "; }
    // Hover points go into a list rather than the log, so a test can tell the point given on
    // entering from the one given on leaving.
    void OnMouseHover(CPoint point) override { hovers.push_back(point); }
    std::string log;
    std::vector<CPoint> hovers;
};
IMPLEMENT_DYNCREATE(CRecordingCell, CGridCell)

namespace {

// Changing the type puts a new cell object at the position, so the pointer is fetched only
// afterwards. The grid owns the cell; the pointer is for looking at it while the grid lives and
// the type stays.
CRecordingCell* MakeRecording(CGridCtrl& grid, int row, int col) {
    grid.SetCellType(row, col, RUNTIME_CLASS(CRecordingCell));
    return static_cast<CRecordingCell*>(grid.GetCell(row, col));
}

using Rows = std::vector<int>;

// One row of the table below. The record is compared as a whole string, so an extra, missing or
// reordered notification fails the case. A focus of -1,-1 means that no cell has the focus.
struct Gesture {
    const char* name;
    std::function<void(CGridOwner&)> act;
    const char* record;
    Rows selected;
    CGridCellId focus;
};

class GridGestures : public ::testing::TestWithParam<Gesture> {};

// Each case gets a fresh owner. Steps that only set the scene call Forget before the gesture
// proper, which leaves their notifications out of the record but keeps the selection and focus
// they made.
TEST_P(GridGestures, SendTheirNotificationsInOrder) {
    CGridOwner owner;
    const Gesture& gesture = GetParam();
    gesture.act(owner);
    EXPECT_EQ(gesture.record, owner.Record());
    EXPECT_EQ(gesture.selected, owner.SelectedRows());
    EXPECT_EQ(gesture.focus.row, owner.grid.GetFocusCell().row);
    EXPECT_EQ(gesture.focus.col, owner.grid.GetFocusCell().col);
}

// With rows 20 pixels high this is (90, 130). The x still lies in column 1, which is why a left
// click there reports -1,1 while a right click reports -1,-1.
const CPoint kBelowRows = CPoint(90, 6 * CGridOwner::kRowHeight + 10);

// For a plain click, CHANGING belongs to the press; CHANGED and CLICK need a release on the same
// cell. COMMAND comes last, and after a double click both COMMANDs follow all other notifications,
// the first click's included.
INSTANTIATE_TEST_SUITE_P(
    Mouse, GridGestures,
    ::testing::Values(
        Gesture{"ClickOnADataRow", [](CGridOwner& o) { o.Click(CGridOwner::Centre(2, 1)); },
                "CHANGING 2,1; CHANGED 2,1; CLICK 2,1; COMMAND", {2}, {2, 1}},
        Gesture{"ClickBelowTheLastRow", [](CGridOwner& o) { o.Click(kBelowRows); }, "CHANGED -1,1; CLICK -1,1", {},
                {-1, -1}},
        Gesture{"PressOnOneRowReleaseOnAnother",
                [](CGridOwner& o) {
                    // The press alone selects row 2 and sets the focus. Releasing on row 3 moves
                    // neither and gives no CHANGED or CLICK, only the command.
                    o.Press(CGridOwner::Centre(2, 1));
                    o.Release(CGridOwner::Centre(3, 1));
                },
                "CHANGING 2,1; COMMAND", {2}, {2, 1}},
        Gesture{"DoubleClick", [](CGridOwner& o) { o.DoubleClick(CGridOwner::Centre(2, 1)); },
                "CHANGING 2,1; CHANGED 2,1; CLICK 2,1; DBLCLK 2,1; CHANGED 2,1; CLICK 2,1; COMMAND; COMMAND", {2},
                {2, 1}},
        Gesture{"HeaderClick",
                [](CGridOwner& o) {
                    // Row 3 is selected first to show that a header click leaves the selected rows
                    // alone but takes the focus cell away.
                    o.Click(CGridOwner::Centre(3, 0));
                    o.Forget();
                    o.Click(CGridOwner::Centre(0, 1));
                },
                "CHANGING 0,1; CHANGED 0,1; CLICK 0,1; COMMAND", {3}, {-1, -1}},
        Gesture{"RightClickOnADataRow", [](CGridOwner& o) { o.RightClick(CGridOwner::Centre(3, 2)); }, "RCLICK 3,2", {},
                {3, 2}},
        Gesture{"RightClickOnTheHeader", [](CGridOwner& o) { o.RightClick(CGridOwner::Centre(0, 1)); }, "RCLICK 0,1",
                {}, {1, 1}},
        Gesture{"RightClickOutsideTheCells", [](CGridOwner& o) { o.RightClick(kBelowRows); }, "RCLICK -1,-1", {},
                {-1, -1}},
        Gesture{"ControlClickKeepsTheFirstRow",
                [](CGridOwner& o) {
                    o.Click(CGridOwner::Centre(1, 0));
                    o.Forget();
                    // Control adds row 3 to the row already selected, so both 1 and 3 are
                    // expected, and the focus follows the click.
                    o.Click(CGridOwner::Centre(3, 0), MK_CONTROL);
                },
                "CHANGING 3,0; CHANGED 3,0; CLICK 3,0; COMMAND", {1, 3}, {3, 0}},
        Gesture{"ControlClickOnASelectedRowUnselectsIt",
                [](CGridOwner& o) {
                    o.Click(CGridOwner::Centre(1, 0));
                    o.Click(CGridOwner::Centre(3, 0), MK_CONTROL);
                    o.Forget();
                    // Taking a row out of the selection sends CHANGED without a CHANGING before
                    // it. The focus still moves to the row just unselected.
                    o.Click(CGridOwner::Centre(1, 0), MK_CONTROL);
                },
                "CHANGED 1,0; CLICK 1,0; COMMAND", {3}, {1, 0}}),
    [](const ::testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

TEST(GridMouse, TheCellSeesTheClickBeforeTheOwner) {
    // The owner reads what the click left in the cell (the skinned cells' item data).
    CGridOwner owner;
    CRecordingCell* cell = MakeRecording(owner.grid, 2, 1);
    std::string seen;
    owner.onNotify = [&](int code, int, int) {
        // The log is copied at the moment of the notification. Reading it after the click would
        // show the same text even if the owner had been told first. NM_CLICK is an unsigned
        // constant, hence the cast to match the int code.
        if (code == static_cast<int>(NM_CLICK)) seen = cell->log;
    };
    // Column 1 starts at x 60 and row 2 at y 40, so the grid's point (65, 45) is (5, 5) inside the
    // cell.
    owner.Click(CPoint(65, 45));
    EXPECT_EQ("down 5,5; click; ", seen);
}

TEST(GridMouse, ReleaseOnASelectedCellWithoutAFocusCell) {
    // With drag and drop allowed, a press on a selected cell prepares a drag and sets no
    // focus cell; the release must not call a focus cell that is not there.
    CGridOwner owner;
    owner.grid.EnableDragAndDrop(TRUE);
    owner.grid.SelectRange(2, 0, 2, 2);
    // The case depends on this: selecting a range by call must leave the grid without a focus
    // cell, or the release would have one to work with.
    ASSERT_FALSE(owner.grid.IsValid(owner.grid.GetFocusCell()));
    owner.Click(CGridOwner::Centre(2, 1));
    // CLICK comes before the change here, unlike a plain click, because the release is what drops
    // the old selection. CHANGED then carries -1,-1 as there is still no focus cell.
    EXPECT_EQ("CLICK 2,1; CHANGING 2,1; CHANGED -1,-1; COMMAND", owner.Record());
    EXPECT_EQ(Rows{}, owner.SelectedRows());
}

TEST(GridMouse, DraggingAHeaderDividerSizesTheColumnAndToZeroHidesIt) {
    CGridOwner owner;
    const int divider = CGridOwner::kColWidth;  // between columns 0 and 1
    // One pixel left of the divider is still near enough to catch it. The move comes before the
    // press so that the grid is already in its sizing-ready mode when the button goes down.
    owner.Move(CPoint(divider - 1, 10));
    EXPECT_EQ(8, owner.grid.GetMouseMode());  // over a column divider
    owner.Press(CPoint(divider - 1, 10));
    owner.Move(CPoint(divider + 30, 10), MK_LBUTTON);
    owner.Release(CPoint(divider + 30, 10));
    // The press was at x 59 and the release at x 90, yet the width is 90 and not 60 + 31: the
    // release position counts, not the distance dragged.
    EXPECT_EQ(divider + 30, owner.grid.GetColumnWidth(0)) << "the distance from the column's left edge";
    EXPECT_EQ("COMMAND", owner.Record()) << "sizing sends no click, only the release's command";

    const int edge = owner.grid.GetColumnWidth(0);
    owner.Move(CPoint(edge - 1, 10));
    owner.Press(CPoint(edge - 1, 10));
    // No move comes between press and release this time, so the release itself must apply the new
    // width.
    owner.Release(CPoint(1, 10));
    EXPECT_EQ(1, owner.grid.GetColumnWidth(0)) << "the width is the distance from the column's left edge";
    owner.Move(CPoint(1, 10));
    owner.Press(CPoint(1, 10));
    // A width of one pixel still leaves a divider to catch; releasing at x 0 gives width 0, which
    // is how a column is hidden.
    owner.Release(CPoint(0, 5));
    EXPECT_EQ(0, owner.grid.GetColumnWidth(0)) << "dragged onto its left edge, the column hides";
}

TEST(GridMouse, DoubleClickOnAHeaderDividerSizesTheColumnToItsContents) {
    CGridOwner owner;
    owner.grid.SetItemText(3, 0, "a text much wider than sixty pixels");
    owner.Move(CPoint(CGridOwner::kColWidth - 1, 10));
    owner.Forget();
    // Only the double-click message is sent, straight to the window. The owner's DoubleClick
    // helper would add presses and releases, whose notifications would spoil the empty record.
    owner.grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(CGridOwner::kColWidth - 1, 10));
    EXPECT_GT(owner.grid.GetColumnWidth(0), CGridOwner::kColWidth);
    EXPECT_EQ("", owner.Record()) << "no NM_DBLCLK";
}

TEST(GridMouse, HoverGoesToTheCellLeftAndTheCellUnderTheMouse) {
    CGridOwner owner;
    CRecordingCell* first = MakeRecording(owner.grid, 1, 0);
    CRecordingCell* second = MakeRecording(owner.grid, 1, 1);
    owner.Move(CPoint(10, 25));
    // The move to x 70 leaves column 0 and enters column 1. Both cells get the same mouse position
    // in their own coordinates: 70 - 0 = 70 for the first, 70 - 60 = 10 for the second.
    owner.Move(CPoint(70, 25));
    ASSERT_EQ(2u, first->hovers.size()) << "entered, then told it was left";
    EXPECT_EQ(CPoint(10, 5), first->hovers[0]);
    EXPECT_EQ(CPoint(70, 5), first->hovers[1]) << "a point outside its own rectangle";
    ASSERT_EQ(1u, second->hovers.size());
    EXPECT_EQ(CPoint(10, 5), second->hovers[0]);
}

TEST(GridMouse, HoldingTheButtonBelowTheGridScrollsAndGrowsTheSelection) {
    CGridOwner owner(30, 3);
    owner.Press(CGridOwner::Centre(2, 1));
    CRect client;
    owner.grid.GetClientRect(&client);
    CPoint below(90, client.bottom + 30);
    owner.grid.ClientToScreen(&below);
    ::SetCursorPos(below.x, below.y);
    // Waits for a row well past the first page, and gives up after five seconds rather than hang
    // if scrolling never starts.
    EXPECT_TRUE(PumpUntil([&] { return owner.grid.GetFocusCell().row >= 20; }, 5000));
    // The point is built again because ClientToScreen has turned the earlier one into screen
    // coordinates.
    owner.Release(CPoint(90, client.bottom + 30));
    const int last = owner.grid.GetFocusCell().row;
    const Rows selected = owner.SelectedRows();
    ASSERT_FALSE(selected.empty());
    Rows expected;
    // Builds an unbroken run from row 2 to the last selected row, so a row skipped while scrolling
    // shows up as a difference.
    for (int row = 2; row <= selected.back(); ++row) expected.push_back(row);
    EXPECT_EQ(expected, selected) << "from the pressed row on, to the row at the grid's edge";
    EXPECT_LE(last, selected.back());
    EXPECT_GT(owner.grid.GetScrollPos32(SB_VERT), 0);
    // KillTimer returns FALSE when the window has no such timer, so this checks that the release
    // had already stopped it.
    EXPECT_FALSE(::KillTimer(owner.grid.GetSafeHwnd(), 513)) << "the release ends it";
    // KillTimer does not take back timer messages already queued. Pumping them now shows that a
    // late one moves the focus no further.
    PumpPending();
    EXPECT_EQ(last, owner.grid.GetFocusCell().row);
}

TEST(GridHover, EachGridTellsItsOwnCellsAndTheLastOneWhenThePointerLeaves) {
    CGridOwner first;
    CGridOwner second;
    CRecordingCell* left = MakeRecording(first.grid, 1, 0);
    CRecordingCell* sameInSecond = MakeRecording(second.grid, 1, 0);
    CRecordingCell* under = MakeRecording(second.grid, 2, 1);
    first.Move(CGridOwner::Centre(1, 0));
    second.Move(CGridOwner::Centre(2, 1));
    EXPECT_TRUE(sameInSecond->hovers.empty()) << "the other grid's cell at the same row and column";
    EXPECT_EQ(1u, under->hovers.size());
    // Still one hover: each grid keeps its own hover cell, so entering the second grid does not
    // count as leaving a cell of the first.
    EXPECT_EQ(1u, left->hovers.size()) << "a move in another grid is none of this grid's business";

    first.grid.SendMessage(WM_MOUSELEAVE);
    ASSERT_EQ(2u, left->hovers.size());
    // The rectangle is in the cell's own coordinates, starting at 0,0. A point outside it is how a
    // cell learns that the mouse has gone.
    EXPECT_FALSE(CRect(0, 0, CGridOwner::kColWidth, CGridOwner::kRowHeight).PtInRect(left->hovers[1]))
        << "told a point outside itself";
    EXPECT_EQ(CGridCellId(), first.grid.GetHoverCell());
    // With the hover cell cleared by the leave message, entering another cell has no old cell left
    // to tell, so the count stays at two.
    first.Move(CGridOwner::Centre(3, 1));
    EXPECT_EQ(2u, left->hovers.size()) << "forgotten";
}

TEST(GridHover, ACellScrolledOutOfViewIsToldAPointOutsideIt) {
    CGridOwner owner(30, 3);
    CRecordingCell* cell = MakeRecording(owner.grid, 1, 0);
    owner.Move(CGridOwner::Centre(1, 0));
    // Scrolling moves the cell away without any mouse movement. Thirty rows are needed so that
    // there is a page to scroll.
    owner.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    owner.Move(CGridOwner::Centre(3, 1));
    // Exactly two: one for entering and one for leaving, with the scroll and the later move not
    // both reporting the leave.
    ASSERT_EQ(2u, cell->hovers.size());
    EXPECT_FALSE(CRect(0, 0, CGridOwner::kColWidth, CGridOwner::kRowHeight).PtInRect(cell->hovers[1]));
}

// ---------------------------------------------------------------------------- keys
class GridKeys : public ::testing::Test {
protected:
    // Every key test starts with row 1 selected, the focus on 1,1 and an empty record, so what is
    // recorded later comes from the keys.
    void SetUp() override { owner.Click(CGridOwner::Centre(1, 1)); owner.Forget(); }
    CGridOwner owner{30, 3};
};

TEST_F(GridKeys, DownMovesTheFocusAndSelectsTheNewRowOnly) {
    owner.Key(VK_DOWN);
    EXPECT_EQ(2, owner.grid.GetFocusCell().row);
    // The braces make a list holding the single value 2; with parentheses it would be two zeros.
    EXPECT_EQ(Rows{2}, owner.SelectedRows());
    EXPECT_EQ("CHANGING 2,1; CHANGED 2,1", owner.Record());
}

TEST_F(GridKeys, DownOnTheLastRowAndOverHiddenRowsStays) {
    // Row 0 is the header, so with thirty data rows the last index is 30 and not 29.
    owner.grid.SetFocusCell(30, 1);
    owner.Key(VK_DOWN);
    EXPECT_EQ(30, owner.grid.GetFocusCell().row);
    owner.grid.SetFocusCell(28, 1);
    // A height of 0 hides a row. First both rows after 28 are hidden, then only 29, which
    // separates staying put from skipping.
    owner.grid.SetRowHeight(29, 0);
    owner.grid.SetRowHeight(30, 0);
    owner.Key(VK_DOWN);
    EXPECT_EQ(28, owner.grid.GetFocusCell().row) << "only hidden rows follow";
    owner.grid.SetRowHeight(30, CGridOwner::kRowHeight);
    owner.Key(VK_DOWN);
    EXPECT_EQ(30, owner.grid.GetFocusCell().row) << "a hidden row is passed over";
    // One pair for the whole test: the keys that could not move, and the focus cells set by call,
    // send nothing.
    EXPECT_EQ("CHANGING 30,1; CHANGED 30,1", owner.Record());
}

TEST_F(GridKeys, UpStopsAtTheFirstDataRow) {
    owner.Key(VK_UP);
    EXPECT_EQ(1, owner.grid.GetFocusCell().row);
    EXPECT_EQ("", owner.Record());
}

TEST_F(GridKeys, PageDownScrollsAndMovesTheFocusByThePage) {
    owner.Key(VK_NEXT);
    const int top = owner.grid.GetTopLeftNonFixedCell(TRUE).row;
    EXPECT_GT(top, 1) << "the page scrolled";
    // Focus and top row both started at 1, so the focus has to move by as many rows as the view
    // did. If the top became 6, the focus would be 1 + 6 - 1 = 6.
    EXPECT_EQ(1 + top - 1, owner.grid.GetFocusCell().row);
    owner.Key(VK_NEXT);
    owner.Key(VK_NEXT);
    for (int page = 0; page < 3; ++page) owner.Key(VK_NEXT);
    EXPECT_EQ(30, owner.grid.GetFocusCell().row) << "a page that cannot scroll goes to the last row";
}

TEST_F(GridKeys, HomeAndEndGoToTheFirstAndLastColumns) {
    owner.Key(VK_END);
    EXPECT_EQ(2, owner.grid.GetFocusCell().col);
    owner.Key(VK_HOME);
    EXPECT_EQ(0, owner.grid.GetFocusCell().col);
    {
        CHeldKeys control{VK_CONTROL};
        // With Control held, End goes to the last row as well as the last column.
        owner.Key(VK_END);
    }
    EXPECT_EQ(30, owner.grid.GetFocusCell().row);
    EXPECT_EQ(2, owner.grid.GetFocusCell().col);
}

TEST_F(GridKeys, TabWalksAlongTheRowAndOnToTheNext) {
    owner.Key(VK_TAB);
    EXPECT_EQ(CGridCellId(1, 2), owner.grid.GetFocusCell());
    owner.Key(VK_TAB);
    EXPECT_EQ(CGridCellId(2, 0), owner.grid.GetFocusCell()) << "past the last column: the next row's first";
    {
        CHeldKeys shift{VK_SHIFT};
        owner.Key(VK_TAB);
    }
    EXPECT_EQ(CGridCellId(1, 2), owner.grid.GetFocusCell()) << "back past the first column: the row before's last";
    EXPECT_EQ(Rows{1}, owner.SelectedRows()) << "Tab selects the new row, Shift or not";
}

TEST_F(GridKeys, ReadOnlyCellsOpenNoEditor) {
    owner.Key(VK_F2);
    // F2, a typed character and a double click are the three ways tried. The double click at (90,
    // 30) is the centre of cell 1,1.
    owner.grid.SendMessage(WM_CHAR, 'a', 1);
    owner.grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(90, 30));
    EXPECT_EQ(std::string::npos, owner.Record().find("BEGINEDIT"));
    EXPECT_EQ(nullptr, ::GetDlgItem(owner.grid.GetSafeHwnd(), 8));
}

TEST_F(GridKeys, ControlASelectsEveryDataRow) {
    {
        CHeldKeys control{VK_CONTROL};
        owner.Key('A');
    }
    EXPECT_EQ(30u, owner.SelectedRows().size());
    EXPECT_EQ(1, owner.SelectedRows().front());
    EXPECT_EQ(CGridCellId(1, 1), owner.grid.GetFocusCell());
    // One pair for thirty rows, reported for the focus cell, which the command does not move.
    EXPECT_EQ("CHANGING 1,1; CHANGED 1,1", owner.Record());
}

TEST_F(GridKeys, ShiftDownGrowsTheSelectionFromItsStart) {
    CHeldKeys shift{VK_SHIFT};
    owner.Key(VK_DOWN);
    owner.Key(VK_DOWN);
    // The click in the set-up is the starting point: row 1 stays selected while the two keys add 2
    // and 3. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((Rows{1, 2, 3}), owner.SelectedRows());
}

}  // namespace
