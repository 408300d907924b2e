// The grid's model without a window: counts, rows, cells, items, selection bookkeeping.
#include "GridTestSupport.h"

#include "framework/WinApp.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <string>
#include <vector>

namespace {

// Cells that run out of memory after a given number of constructions.
int g_cellsBeforeFailure = -1;

// A negative counter means no limit. Otherwise it is the number of constructions still allowed:
// with 4, four cells are made and the fifth throws. The counter is global, so a test must put it
// back to -1 when done.
class CFailingCell : public CGridCell {
    DECLARE_DYNCREATE(CFailingCell)

public:
    CFailingCell() {
        // Tested before the countdown, so reaching 0 makes the next construction fail, not the one
        // that used up the last.
        if (g_cellsBeforeFailure == 0) throw std::bad_alloc();
        if (g_cellsBeforeFailure > 0) --g_cellsBeforeFailure;
    }
};
IMPLEMENT_DYNCREATE(CFailingCell, CGridCell)

// Another cell type, to see what SetCellType carries over.
class COtherCell : public CGridCell {
    DECLARE_DYNCREATE(COtherCell)
};
IMPLEMENT_DYNCREATE(COtherCell, CGridCell)

// Records message boxes instead of showing them.
class RecordingApp : public CWinApp {
public:
    std::vector<std::string> boxes;
    // The tests never hand this object to the grid; having it alive is enough for the grid's
    // messages to arrive here. Answering IDOK at once keeps a test from waiting on a dialog.
    int DoMessageBox(LPCSTR text, UINT, UINT) override {
        boxes.push_back(text);
        return IDOK;
    }
};

// Starts at row 0, so the header's title is the first entry. The texts are copied and can be
// compared after the grid changes.
std::vector<std::string> ColumnTexts(CGridCtrl& grid, int col) {
    std::vector<std::string> texts;
    for (int r = 0; r < grid.GetRowCount(); ++r) texts.push_back(grid.GetItemText(r, col).GetString());
    return texts;
}

TEST(GridCounts, GrowAndShrinkKeepEveryCellInPlace) {
    CGridCtrl grid;
    EXPECT_EQ(0, grid.GetRowCount());
    ASSERT_TRUE(grid.SetRowCount(3));
    // The rows were added while there were no columns, so it is this call that has to make the
    // cells of all three rows.
    ASSERT_TRUE(grid.SetColumnCount(4));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // An assert rather than an expectation, as the next line goes through the pointer.
            ASSERT_NE(nullptr, grid.GetCell(r, c)) << r << "," << c;
            EXPECT_EQ(&grid, grid.GetCell(r, c)->GetGrid());
        }
    }
    // Cell 1,1 is the last one inside the 2 by 2 grid left after shrinking, so an error of one in
    // either direction would lose it.
    grid.SetItemText(1, 1, "kept");
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    EXPECT_STREQ("kept", grid.GetItemText(1, 1));
    // Positions cut off by shrinking answer null, and so does a negative index. Callers can ask
    // for any position but must test the result.
    EXPECT_EQ(nullptr, grid.GetCell(2, 0));
    EXPECT_EQ(nullptr, grid.GetCell(0, 2));
    EXPECT_EQ(nullptr, grid.GetCell(-1, 0));
    // A new row is as high as the normal default cell, a new column as wide as the
    // fixed-column default cell.
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetHeight(), grid.GetRowHeight(2));
    EXPECT_EQ(grid.GetDefaultCell(FALSE, TRUE)->GetWidth(), grid.GetColumnWidth(2));
    // A negative width is refused and the old one stays. Asking for the height of a row past the
    // end gives -1, which cannot be confused with a hidden row's 0.
    EXPECT_FALSE(grid.SetColumnWidth(1, -1));
    EXPECT_EQ(grid.GetDefaultCell(FALSE, TRUE)->GetWidth(), grid.GetColumnWidth(1));
    EXPECT_EQ(-1, grid.GetRowHeight(3));
}

TEST(GridCounts, ColumnsThatRunOutOfMemoryAreNotCounted) {
    RecordingApp app;
    CGridCtrl grid;
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    // Set after the first two columns exist, so only columns added from here on use the failing
    // cells.
    grid.SetDefaultCellType(RUNTIME_CLASS(CFailingCell));
    g_cellsBeforeFailure = 4;  // column 2 gets its three cells, column 3 only one
    // FALSE does not mean that nothing changed: the column that was finished stays, and the count
    // goes from 2 to 3 and not to 5.
    EXPECT_FALSE(grid.SetColumnCount(5));
    g_cellsBeforeFailure = -1;
    ASSERT_EQ(1u, app.boxes.size());
    EXPECT_EQ("Out of memory.", app.boxes[0]);
    EXPECT_EQ(3, grid.GetColumnCount());
    EXPECT_GT(grid.GetColumnWidth(2), 0);
    EXPECT_EQ(-1, grid.GetColumnWidth(3));
    for (int r = 0; r < 3; ++r) {
        EXPECT_NE(nullptr, grid.GetCell(r, 2));
        // Column 3 did get its cell in row 0 before memory ran out. That one must be gone too, or
        // a position outside the count would still answer.
        EXPECT_EQ(nullptr, grid.GetCell(r, 3));
    }
    // Growing again after the failure has to fill columns 3 and 4 completely, which shows that no
    // half-made column was left behind.
    ASSERT_TRUE(grid.SetColumnCount(5));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_NE(nullptr, grid.GetCell(r, c)) << r << "," << c;
    }
}

TEST(GridCounts, RowsThatRunOutOfMemoryAreNotCounted) {
    RecordingApp app;
    CGridCtrl grid;
    grid.SetColumnCount(2);
    grid.SetDefaultCellType(RUNTIME_CLASS(CFailingCell));
    // Rows 0 and 1 take two cells each, which uses four. Row 2 gets its first cell and fails on
    // the second, so two rows remain.
    g_cellsBeforeFailure = 5;
    EXPECT_FALSE(grid.SetRowCount(4));
    g_cellsBeforeFailure = -1;
    EXPECT_EQ(1u, app.boxes.size());
    EXPECT_EQ(2, grid.GetRowCount());
    EXPECT_EQ(-1, grid.GetRowHeight(2));
    EXPECT_NE(nullptr, grid.GetCell(1, 1));
    EXPECT_EQ(nullptr, grid.GetCell(2, 0));
}

// A grid made on a thread that chose the multi-threaded COM model cannot have OLE: it says
// so and works all the same.
TEST(GridConstruction, OleRefusedIsReportedAndTheGridStillWorks) {
    RecordingApp app;
    bool filled = false;
    std::thread maker([&] {
        // A thread's COM model cannot be changed once chosen, and OLE needs the single-threaded
        // one. Doing this on a thread of its own leaves the test's main thread as it was.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            // The inner block destroys the grid before COM is shut down on this thread.
            CGridCtrl grid(2, 2, 1, 0);
            filled = grid.GetRowCount() == 2 && grid.GetFixedRowCount() == 1 && grid.GetCell(1, 1);
        }
        CoUninitialize();
    });
    // The flag and the list of boxes are written on the other thread without a lock. They may be
    // read only after the join.
    maker.join();
    EXPECT_TRUE(filled);
    ASSERT_EQ(1u, app.boxes.size());
    EXPECT_EQ("OLE initialization failed. Make sure that the OLE libraries are the correct version", app.boxes[0]);
}

TEST(GridCounts, FixedRowsAndColumnsCarryTheirStateBits) {
    CGridCtrl grid;
    grid.SetColumnCount(3);
    grid.SetRowCount(1);
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    // Every cell of a fixed row carries two bits: the general one and the one that says it is
    // fixed as a row.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDROW), grid.GetItemState(0, c));

    ASSERT_TRUE(grid.SetFixedRowCount(2));  // grows the rows too
    EXPECT_EQ(2, grid.GetRowCount());
    EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDROW), grid.GetItemState(1, 2));
    grid.SetRowCount(3);
    EXPECT_EQ(0u, grid.GetItemState(2, 0));  // a data row

    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // The corner cell is fixed both ways and carries all three bits. This is what lets it stay
    // fixed when only one of the two counts is lowered.
    EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL), grid.GetItemState(0, 0));
    EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDCOL), grid.GetItemState(2, 0));
    // The two colours are set to see which cells are reset later: 2,0 stops being fixed when the
    // fixed column goes, while 0,1 is fixed throughout.
    grid.SetItemBkColour(2, 0, RGB(1, 2, 3));
    grid.SetItemFgColour(0, 1, RGB(4, 5, 6));

    // Fewer fixed rows: a row cell in a fixed column stays fixed as a column cell.
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDCOL), grid.GetItemState(1, 0));
    EXPECT_EQ(0u, grid.GetItemState(1, 1));
    ASSERT_TRUE(grid.SetFixedColumnCount(0));
    EXPECT_EQ(UINT(GVIS_FIXED | GVIS_FIXEDROW), grid.GetItemState(0, 0));
    EXPECT_EQ(0u, grid.GetItemState(2, 0));
    // A cell that turns into a data cell falls back to the default colour, so its look as a fixed
    // cell does not linger.
    EXPECT_EQ(GridColorDefault, grid.GetCell(2, 0)->GetBackClr());
    EXPECT_EQ(RGB(4, 5, 6), grid.GetCell(0, 1)->GetTextClr());  // the header row kept its colour

    // Fewer rows than fixed rows cut the fixed rows.
    grid.SetRowCount(0);
    EXPECT_EQ(0, grid.GetFixedRowCount());
}

TEST(GridRows, InsertRowPositions) {
    // Two data rows under the header make three rows. Only -1 means append; other negative
    // positions are refused, and so is 3, although an append ends up at that very index.
    struct Case {
        const char* name;
        int position;
        int expected;
    } cases[] = {
        {"append", -1, 3}, {"between data rows", 2, 2}, {"first data row", 1, 1},
        {"into the header", 0, -1}, {"at the row count", 3, -1}, {"past the end", 9, -1},
        {"before the first row", -5, -1},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so the row of one does not shift the positions of the next.
        CGridCtrl grid;
        FillList(grid, 2);
        EXPECT_EQ(c.expected, grid.InsertRow("new", 1, c.position)) << c.name;
        // A refused insertion must leave the row count as it was.
        if (c.expected < 0) {
            EXPECT_EQ(3, grid.GetRowCount()) << c.name;
            continue;
        }
        EXPECT_EQ(4, grid.GetRowCount()) << c.name;
        EXPECT_STREQ("new", grid.GetItemText(c.expected, 0)) << c.name;
        // The new row was given only a first text, but it needs cells in all three columns.
        EXPECT_NE(nullptr, grid.GetCell(c.expected, 2)) << c.name;
        EXPECT_STREQ("title0", grid.GetItemText(0, 0)) << c.name;
    }
}

TEST(GridRows, InsertRowHeightsAndFirstColumn) {
    CGridCtrl grid;
    EXPECT_EQ(0, grid.InsertRow("only", 1, -1));
    EXPECT_EQ(1, grid.GetColumnCount());  // a grid without columns gets one

    const int empty = grid.InsertRow("", 1, -1);
    // A row added without a heading takes the height of the fixed-row default cell, although it is
    // a data row. Rows added through SetRowCount take the normal default cell's height instead.
    EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetHeight(), grid.GetRowHeight(empty));
    // With a heading: the text's height plus the cell's vertical margins.
    const CSize extent = grid.GetCell(0, 0)->GetTextExtent("only");
    EXPECT_EQ(extent.cy, grid.GetRowHeight(0));
    // Must be strictly greater: the extent already includes a margin above and below, and the rest
    // is the text itself.
    EXPECT_GT(grid.GetRowHeight(0), static_cast<int>(2 * grid.GetCell(0, 0)->GetMargin()));
}

TEST(GridRows, DeleteRowAndDeleteAllCellsClearFocusAndSelection) {
    CGridCtrl grid;
    FillList(grid, 3);
    grid.SetItemState(3, 1, GVIS_SELECTED);
    grid.SetFocusCell(3, 1);
    EXPECT_EQ(CGridCellId(3, 1), grid.GetFocusCell());
    EXPECT_TRUE(grid.GetCell(3, 1)->IsFocused());

    EXPECT_FALSE(grid.DeleteRow(-1));
    // Four rows have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(grid.DeleteRow(4));
    // The deleted row holds both the focus and the selected cell. Neither may go on pointing at a
    // row that no longer exists.
    ASSERT_TRUE(grid.DeleteRow(3));
    EXPECT_EQ(3, grid.GetRowCount());
    EXPECT_EQ(CGridCellId(), grid.GetFocusCell());
    EXPECT_EQ(0, grid.GetSelectedCount());
    EXPECT_EQ((std::vector<std::string>{"title0", "row0", "row1"}), ColumnTexts(grid, 0));

    ASSERT_TRUE(grid.DeleteRow(0));  // the header row: the fixed count follows
    EXPECT_EQ(0, grid.GetFixedRowCount());

    // Focus and selection are set again so that DeleteAllCells has something to clear; the
    // deletion above had already emptied both.
    grid.SetItemState(1, 0, GVIS_SELECTED);
    grid.SetFocusCell(1, 2);
    ASSERT_TRUE(grid.DeleteAllCells());
    EXPECT_EQ(0, grid.GetRowCount());
    EXPECT_EQ(0, grid.GetColumnCount());
    EXPECT_EQ(0, grid.GetFixedRowCount());
    EXPECT_EQ(0, grid.GetFixedColumnCount());
    EXPECT_EQ(CGridCellId(), grid.GetFocusCell());
    EXPECT_FALSE(grid.GetSelectedRange().IsValid());
}

TEST(GridRows, FixedCountChangesClearSelectionAndFocus) {
    CGridCtrl grid;
    FillList(grid, 3);
    grid.SetItemState(2, 1, GVIS_SELECTED);
    grid.SetFocusCell(2, 1);
    // Cell 2,1 lies outside the new fixed column and could have stayed selected. The change still
    // drops the whole selection and the focus, and clears the cell's own bit with it.
    grid.SetFixedColumnCount(1);
    EXPECT_EQ(0, grid.GetSelectedCount());
    EXPECT_EQ(CGridCellId(), grid.GetFocusCell());
    EXPECT_FALSE(grid.GetCell(2, 1)->IsSelected());
}

TEST(GridItems, SetItemStateKeepsTheSelectionInStep) {
    CGridCtrl grid;
    FillList(grid, 2);
    EXPECT_TRUE(grid.SetItemState(1, 1, GVIS_SELECTED | GVIS_READONLY));
    EXPECT_TRUE(grid.SetItemState(2, 2, GVIS_SELECTED));
    // The range is the smallest rectangle around the selected cells. Only 1,1 and 2,2 are
    // selected, yet it spans all four positions, so it does not tell which cells are selected.
    EXPECT_EQ(CGridCellRange(1, 1, 2, 2), grid.GetSelectedRange());
    EXPECT_TRUE(grid.IsCellSelected(1, 1));
    // A new state replaces the old one whole. Writing 0 therefore unselects the cell, and the
    // range shrinks back to 1,1.
    EXPECT_TRUE(grid.SetItemState(2, 2, 0));
    EXPECT_EQ(CGridCellRange(1, 1, 1, 1), grid.GetSelectedRange());

    // Positions without a cell select nothing: no phantom rows in the selection.
    EXPECT_FALSE(grid.SetItemState(5, 0, GVIS_SELECTED));
    EXPECT_FALSE(grid.SetItemState(1, 7, GVIS_SELECTED));
    EXPECT_EQ(1, grid.GetSelectedCount());
    EXPECT_EQ(CGridCellRange(1, 1, 1, 1), grid.GetSelectedRange());

    grid.ClearSelection();
    EXPECT_EQ(0, grid.GetSelectedCount());
    // Clearing the selection takes away just the selected bit and leaves the read-only one set
    // earlier.
    EXPECT_EQ(UINT(GVIS_READONLY), grid.GetItemState(1, 1));
}

TEST(GridItems, SelectionKeysOfDistantRowsStayApart) {
    CGridCtrl grid;
    grid.SetColumnCount(1);
    // Rows 1 and 65537 differ by 65536, so their low 16 bits are equal. A selection key that kept
    // only 16 bits of the row would take them for the same cell.
    grid.SetRowCount(65537 + 2);
    grid.SetItemState(1, 0, GVIS_SELECTED);
    grid.SetItemState(65537, 0, GVIS_SELECTED);
    EXPECT_EQ(2, grid.GetSelectedCount());
    grid.SetItemState(65537, 0, 0);
    // If the two shared a key, unselecting the distant row would have unselected row 1 as well.
    EXPECT_TRUE(grid.IsCellSelected(1, 0));
    EXPECT_EQ(CGridCellRange(1, 0, 1, 0), grid.GetSelectedRange());
}

TEST(GridItems, FocusCellLeavesTheFixedArea) {
    CGridCtrl grid;
    FillList(grid, 2);
    // The call returns the focus cell from before, here none. The new one is read separately and
    // is 1,0, since a fixed cell passes the focus to the first data row.
    EXPECT_EQ(CGridCellId(), grid.SetFocusCell(0, 0));
    EXPECT_EQ(CGridCellId(1, 0), grid.GetFocusCell());
    EXPECT_TRUE(grid.GetCell(1, 0)->IsFocused());
    // The old cell has to lose its focused bit here, or two cells would count as focused.
    EXPECT_EQ(CGridCellId(1, 0), grid.SetFocusCell(2, 1));
    EXPECT_FALSE(grid.GetCell(1, 0)->IsFocused());

    // With only the header there is no data row to move to.
    CGridCtrl header;
    FillList(header, 0);
    header.SetFocusCell(0, 1);
    EXPECT_EQ(CGridCellId(), header.GetFocusCell());
}

TEST(GridItems, SetItemAppliesTheMaskedFields) {
    CGridCtrl grid;
    FillList(grid, 1);
    GridItemRecord item;
    item.row = 1;
    item.col = 1;
    // The mask names text and state only. The data and background colour filled in below must be
    // ignored, as the checks after the call show.
    item.mask = GVIF_TEXT | GVIF_STATE;
    item.strText = "text";
    item.nState = GVIS_READONLY;
    item.lParam = 77;
    item.crBkClr = RGB(9, 9, 9);
    ASSERT_TRUE(grid.SetItem(&item));
    EXPECT_STREQ("text", grid.GetItemText(1, 1));
    EXPECT_EQ(UINT(GVIS_READONLY), grid.GetItemState(1, 1));  // the modified bit is replaced
    EXPECT_EQ(0, grid.GetItemData(1, 1));
    EXPECT_EQ(GridColorDefault, grid.GetCell(1, 1)->GetBackClr());

    // The second round leaves text and state out of the mask, so the earlier text must survive
    // while the remaining fields are applied.
    item.mask = GVIF_PARAM | GVIF_BKCLR | GVIF_FGCLR | GVIF_FORMAT | GVIF_MARGIN | GVIF_IMAGE;
    item.crFgClr = RGB(1, 1, 1);
    item.nFormat = DT_RIGHT;
    item.nMargin = 7;
    item.iImage = 2;
    ASSERT_TRUE(grid.SetItem(&item));
    const CGridCellBase* cell = grid.GetCell(1, 1);
    EXPECT_EQ(77, cell->GetData());
    EXPECT_EQ(RGB(9, 9, 9), cell->GetBackClr());
    EXPECT_EQ(RGB(1, 1, 1), cell->GetTextClr());
    EXPECT_EQ(DWORD(DT_RIGHT), cell->GetFormat());
    EXPECT_EQ(7u, cell->GetMargin());
    EXPECT_EQ(2, cell->GetImage());
    // The first call had replaced the state and wiped the modified bit, so it is this second call
    // that marks the cell as changed.
    EXPECT_TRUE(cell->IsModified());
    EXPECT_STREQ("text", cell->GetText());

    // A record for a row that does not exist fails, as does a null record; neither is a reason to
    // stop.
    item.row = 5;
    EXPECT_FALSE(grid.SetItem(&item));
    EXPECT_FALSE(grid.SetItem(nullptr));
}

TEST(GridItems, MissingCellsAnswerEmpty) {
    CGridCtrl grid;
    FillList(grid, 1);
    // Filling the grid may have marked it as modified, so the flag is cleared first to watch only
    // the calls below.
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.SetItemText(4, 0, "x"));
    // A write that finds no cell must not mark the grid as changed.
    EXPECT_FALSE(grid.GetModified());
    EXPECT_EQ(0, grid.GetItemData(4, 0));
    EXPECT_EQ(0u, grid.GetItemState(0, 9));
    EXPECT_STREQ("", grid.GetItemText(-1, 0));
    EXPECT_FALSE(grid.SetItemBkColour(1, 3, RGB(0, 0, 0)));
    EXPECT_TRUE(grid.SetItemText(1, 0, "x"));
    EXPECT_TRUE(grid.GetModified());
    EXPECT_TRUE(grid.GetModified(1, 0));
    // Without a position, clearing reaches the cells' own flags as well as the grid's.
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.GetModified(1, 0));
}

TEST(GridItems, SetCellTypeCarriesTheOldCellOver) {
    CGridCtrl grid;
    FillList(grid, 2);
    grid.SetItemText(1, 1, "carried");
    grid.GetCell(1, 1)->SetData(42);
    grid.SetItemState(1, 1, GVIS_READONLY | GVIS_SELECTED);
    grid.SetItemBkColour(1, 1, RGB(10, 20, 30));
    grid.SetItemFgColour(1, 1, RGB(40, 50, 60));
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(COtherCell)));
    // The old cell is replaced by a new object, so its pointer has to be fetched again; one kept
    // from before the change must not be used.
    CGridCellBase* cell = grid.GetCell(1, 1);
    ASSERT_TRUE(cell->IsKindOf(RUNTIME_CLASS(COtherCell)));
    EXPECT_STREQ("carried", cell->GetText());
    EXPECT_EQ(42, cell->GetData());
    EXPECT_EQ(DWORD(GVIS_READONLY | GVIS_SELECTED), cell->GetState());
    EXPECT_EQ(RGB(10, 20, 30), cell->GetBackClr());
    EXPECT_EQ(RGB(40, 50, 60), cell->GetTextClr());
    EXPECT_EQ(&grid, cell->GetGrid());
    // The grid's own list of selected cells has to agree with the state bit carried over, neither
    // losing the cell nor counting it twice.
    EXPECT_EQ(1, grid.GetSelectedCount());

    EXPECT_FALSE(grid.SetCellType(1, 5, RUNTIME_CLASS(COtherCell)));
    EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(CWnd)));  // not a cell
    EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellBase)));  // not creatable
    // The refused types must leave the existing cell in place, so a type has to be checked before
    // the old cell is given up.
    EXPECT_TRUE(grid.GetCell(1, 1)->IsKindOf(RUNTIME_CLASS(COtherCell)));
}

TEST(GridItems, NewCellsTakeTheFormatOfTheirDefaultCell) {
    CGridCtrl grid;
    grid.GetDefaultCell(TRUE, FALSE)->SetFormat(DT_CENTER);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(2);
    grid.SetRowCount(2);
    EXPECT_EQ(DWORD(DT_CENTER), grid.GetCell(0, 1)->GetFormat());
    // The format is copied when a cell is made. Changing the default afterwards affects later
    // cells, not this one.
    grid.GetDefaultCell(TRUE, FALSE)->SetFormat(DT_RIGHT);
    EXPECT_EQ(DWORD(DT_CENTER), grid.GetCell(0, 1)->GetFormat());  // a value of its own
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFormat(), grid.GetCell(1, 1)->GetFormat());
}

TEST(GridItems, DefaultCellsByFixedFlags) {
    CGridCtrl grid;
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), grid.GetDefaultCell(FALSE, FALSE)->GetBackClr());
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), grid.GetDefaultCell(FALSE, FALSE)->GetTextClr());
    EXPECT_EQ(face, grid.GetDefaultCell(TRUE, FALSE)->GetBackClr());
    EXPECT_EQ(face, grid.GetDefaultCell(FALSE, TRUE)->GetBackClr());
    EXPECT_EQ(face, grid.GetDefaultCell(TRUE, TRUE)->GetBackClr());
    // The pointers are compared, not the colours: fixed rows, fixed columns and the corner share a
    // colour but are separate objects and can be changed one by one.
    EXPECT_NE(grid.GetDefaultCell(TRUE, FALSE), grid.GetDefaultCell(FALSE, TRUE));
    EXPECT_NE(grid.GetDefaultCell(TRUE, TRUE), grid.GetDefaultCell(TRUE, FALSE));
    EXPECT_EQ(GetSysColor(COLOR_3DSHADOW), grid.GetGridBkColor());

    FillList(grid, 1);
    grid.SetFixedColumnCount(1);
    // The column became fixed after its cells were made, so a cell's default has to follow its
    // present place and not the one it had when created.
    EXPECT_EQ(grid.GetDefaultCell(TRUE, TRUE), grid.GetCell(0, 0)->GetDefaultCell());
    EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE), grid.GetCell(0, 1)->GetDefaultCell());
    EXPECT_EQ(grid.GetDefaultCell(FALSE, TRUE), grid.GetCell(1, 0)->GetDefaultCell());
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE), grid.GetCell(1, 1)->GetDefaultCell());
}

TEST(GridLookup, FindRowByDataSkipsTheHeaderAndTakesTheFirstMatch) {
    CGridCtrl grid;
    EXPECT_EQ(-1, grid.FindRowByData(0, 0));
    FillList(grid, 0);
    // The header gets the very pair that is searched for, so a search starting at row 0 would
    // wrongly find it.
    grid.SetItemData(0, 0, 5);
    grid.SetItemData(0, 1, 6);
    EXPECT_EQ(-1, grid.FindRowByData(5, 6));  // only the header
    for (int r = 0; r < 4; ++r) grid.InsertRow("r");
    const LPARAM pairs[][2] = {{1, 2}, {5, 6}, {3, 4}, {5, 6}};
    for (int r = 0; r < 4; ++r) {
        grid.SetItemData(r + 1, 0, pairs[r][0]);
        grid.SetItemData(r + 1, 1, pairs[r][1]);
    }
    // The pair stands in rows 2 and 4, as the entries start at row 1; the first is returned.
    EXPECT_EQ(2, grid.FindRowByData(5, 6));
    EXPECT_EQ(3, grid.FindRowByData(3, 4));
    // Row 1 holds 1 and 2. Asking for 2 and 1 finds nothing, because the first value is matched
    // against column 0 and the second against column 1.
    EXPECT_EQ(-1, grid.FindRowByData(2, 1));

    // With a single column there is no second value to compare. Untouched cells hold 0, so a
    // search that ignored this could take a row for a match.
    CGridCtrl narrow;
    narrow.SetColumnCount(1);
    narrow.SetRowCount(3);
    EXPECT_EQ(-1, narrow.FindRowByData(0, 0));
}

TEST(GridSort, RowsMoveWholeWithTheirHeights) {
    CGridCtrl grid;
    FillList(grid, 0, 2);
    const char* texts[] = {"pear", "apple", "fig", "banana", "cherry"};
    for (const char* text : texts) {
        const int row = grid.InsertRow(text);
        // The second column repeats the first with a mark added, so a row that was not moved whole
        // would show two texts that do not belong together.
        grid.SetItemText(row, 1, (std::string(text) + "!").c_str());
    }
    // "pear" was added first and is row 1, so "apple" is row 2. After sorting it is row 1, and the
    // height of 33 must be found there.
    grid.SetRowHeight(2, 33);  // "apple"
    ASSERT_TRUE(grid.SortTextItems(0, TRUE));
    EXPECT_EQ((std::vector<std::string>{"title0", "apple", "banana", "cherry", "fig", "pear"}), ColumnTexts(grid, 0));
    EXPECT_EQ((std::vector<std::string>{"title1", "apple!", "banana!", "cherry!", "fig!", "pear!"}),
              ColumnTexts(grid, 1));
    EXPECT_EQ(33, grid.GetRowHeight(1));
    EXPECT_EQ(0, grid.GetSortColumn());
    ASSERT_TRUE(grid.SortTextItems(0, FALSE));
    // The header keeps its place in both directions; only the rows below it are turned round.
    EXPECT_EQ((std::vector<std::string>{"title0", "pear", "fig", "cherry", "banana", "apple"}), ColumnTexts(grid, 0));
}

// Virtual mode is never switched on by the program; the owner's callback supplies cells.
TEST(GridVirtual, CellsComeFromTheCallback) {
    CGridCtrl grid;
    // Switched on before the counts are set, so that growing the grid does not make cells that the
    // callback is meant to supply.
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(3);
    grid.SetFixedRowCount(1);
    grid.SetCallbackFunc(
        [](GridDisplayRequest* request, LPARAM data) -> BOOL {
            // The request arrives with row and column filled in, and the number given at
            // registration comes back as the second argument: row 2, column 1 and 9 give "2:1:9".
            request->item.strText.Format("%d:%d:%d", request->item.row, request->item.col, static_cast<int>(data));
            return TRUE;
        },
        9);
    EXPECT_STREQ("2:1:9", grid.GetItemText(2, 1));
    // The callback sets only the text. Whether a cell is fixed must come from its position against
    // the fixed count.
    EXPECT_TRUE(grid.GetCell(0, 1)->IsFixedRow());
    EXPECT_FALSE(grid.GetCell(1, 1)->IsFixedRow());
    EXPECT_EQ(nullptr, grid.GetCell(3, 0));
    // There is no stored cell to write to, so changing the text or the type is refused.
    EXPECT_FALSE(grid.SetItemText(1, 1, "x"));
    EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(COtherCell)));
}

}  // namespace
