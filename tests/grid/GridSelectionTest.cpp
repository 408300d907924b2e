// Selecting cells and rows, and the selection's text through the clipboard.
#include "GridOwner.h"

#include "framework/CommandIds.h"
#include "framework/Ole.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<int>;

struct RangeCase {
    const char* name;
    CGridCellRange before;  // selected first, with select on
    CGridCellRange range;
    BOOL select;
    Rows selected;
};

class GridSelectRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GridSelectRange, LeavesTheRowsItSays) {
    CGridOwner owner;
    owner.grid.SetFocusCell(2, 1);
    const RangeCase& c = GetParam();
    // A case whose before is not valid skips the first selection and starts with nothing selected.
    if (c.before.IsValid()) owner.grid.SelectRange(c.before);
    owner.grid.SelectRange(c.range, FALSE, c.select);
    EXPECT_EQ(c.selected, owner.SelectedRows());
    EXPECT_EQ(2, owner.grid.GetFocusCell().row) << "the focus cell is kept";
    // The map follows the cells' state bits exactly.
    int count = 0;
    for (int r = 0; r < owner.grid.GetRowCount(); ++r)
        for (int c2 = 0; c2 < owner.grid.GetColumnCount(); ++c2) count += owner.grid.IsCellSelected(r, c2) ? 1 : 0;
    EXPECT_EQ(count, owner.grid.GetSelectedCount());
}

// The owner has rows 0 to 5. UnselectKeepsTheRest selects rows 1 to 3 and unselects row 2, which
// leaves 1 and 3. PastTheLastRowSelectsNothing asks for rows 4 to 9: the range is not clipped to 4
// and 5, and the row selected before is still cleared.
INSTANTIATE_TEST_SUITE_P(
    Table, GridSelectRange,
    ::testing::Values(RangeCase{"ClearAll", {1, 0, 3, 2}, {-1, -1, -1, -1}, TRUE, {}},
                      RangeCase{"OneRow", {1, 0, 3, 2}, {2, 0, 2, 2}, TRUE, {2}},
                      RangeCase{"HeaderMovesToTheFirstDataRow", {}, {0, 0, 0, 2}, TRUE, {1}},
                      RangeCase{"UnselectKeepsTheRest", {1, 0, 3, 2}, {2, 0, 2, 2}, FALSE, {1, 3}},
                      RangeCase{"PastTheLastRowSelectsNothing", {1, 0, 1, 2}, {4, 0, 9, 2}, TRUE, {}},
                      RangeCase{"InsideOutSelectsNothing", {}, {3, 0, 2, 2}, TRUE, {}}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(GridSelection, ClearingALargeSelectionLeavesNoCellBehind) {
    CGridOwner owner(300, 4);
    // The owner adds a header to its 300 data rows, so row 300 is the last one, and 300 rows of 4
    // columns make 1200 cells.
    owner.grid.SelectRange(1, 0, 300, 3);
    ASSERT_EQ(1200, owner.grid.GetSelectedCount());
    owner.grid.SelectRange(-1, -1, -1, -1);
    EXPECT_EQ(0, owner.grid.GetSelectedCount());
    EXPECT_EQ(Rows{}, owner.SelectedRows());
}

TEST(GridSelection, FocusCellNeverInTheHeader) {
    CGridOwner owner;
    owner.grid.SetFocusCell(0, 0);
    EXPECT_EQ(1, owner.grid.GetFocusCell().row);
    EXPECT_EQ(0, owner.grid.GetFocusCell().col);
}

TEST(GridSelection, EmptySelectionHasAnInvalidRange) {
    CGridOwner owner;
    EXPECT_FALSE(owner.grid.GetSelectedRange().IsValid());
}

// ---------------------------------------------------------------------------- clipboard
CString ClipboardText(HWND window) {
    CString text;
    if (!::OpenClipboard(window)) return "<no clipboard>";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        const SIZE_T size = ::GlobalSize(data);
        if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
            // The block can be larger than the text and need not end in a zero, so the search for
            // the end is limited to its size.
            text = CString(bytes, static_cast<int>(strnlen(bytes, size)));
            ::GlobalUnlock(data);
        }
    } else {
        text = "<no text>";
    }
    ::CloseClipboard();
    return text;
}

void PutOnClipboard(HWND window, const char* text) {
    ASSERT_TRUE(::OpenClipboard(window));
    ::EmptyClipboard();
    const SIZE_T size = strlen(text) + 1;
    // The clipboard wants a movable block, and SetClipboardData hands it to the system, so it is
    // not freed here.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(::GlobalLock(block), text, size);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

class GridClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        owner.grid.SetItemText(1, 0, "a");
        owner.grid.SetItemText(1, 1, "b");
        owner.grid.SetItemText(2, 0, "c");
        owner.grid.SetItemText(2, 1, "d");
    }
    CGridOwner owner{3, 2};
};

TEST_F(GridClipboard, ControlCCopiesTheSelectedRowsAsText) {
    owner.Click(CGridOwner::Centre(1, 0));
    // Shift extends from the row clicked before, so this selects rows 1 and 2.
    owner.Click(CGridOwner::Centre(2, 0), MK_SHIFT);
    ASSERT_EQ((Rows{1, 2}), owner.SelectedRows());
    {
        // WM_KEYDOWN carries no Ctrl state, so the key has to be down in the thread's keyboard
        // state while C arrives.
        CHeldKeys control{VK_CONTROL};
        owner.Key('C');
    }
    EXPECT_STREQ("a\tb\nc\td", ClipboardText(owner.GetSafeHwnd()));
}

TEST_F(GridClipboard, NothingSelectedLeavesTheClipboardAlone) {
    PutOnClipboard(owner.GetSafeHwnd(), "before");
    owner.grid.SetFocusCell(1, 0);
    owner.grid.SendMessage(WM_COMMAND, ID_EDIT_COPY);
    EXPECT_STREQ("before", ClipboardText(owner.GetSafeHwnd()));
}

TEST_F(GridClipboard, ReadOnlyCellsRefuseDeletePasteAndCut) {
    owner.Click(CGridOwner::Centre(1, 0));
    PutOnClipboard(owner.GetSafeHwnd(), "x\ty");
    // Drops the notifications of the click, so the record below holds only what the keys cause.
    owner.Forget();
    owner.Key(VK_DELETE);
    {
        CHeldKeys control{VK_CONTROL};
        owner.Key('V');
        owner.Key('X');
    }
    EXPECT_EQ("", owner.Record()) << "no LVN_BEGINLABELEDIT";
    EXPECT_STREQ("a", owner.grid.GetItemText(1, 0));
    // The paste comes before the cut: had it worked, the cell would read x, and the cut would not
    // copy a and b.
    EXPECT_STREQ("a\tb", ClipboardText(owner.GetSafeHwnd())) << "cut copies like copy";
}

TEST_F(GridClipboard, PasteChangesEditableCellsWithTheOwnersConsent) {
    // State 0 takes away the read-only bit the owner sets on its data cells.
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 2; ++c) owner.grid.SetItemState(r, c, 0);
    PutOnClipboard(owner.GetSafeHwnd(), " x \t y\nz,w\n");
    owner.grid.SetFocusCell(2, 0);
    owner.onNotify = [&](int code, int row, int col) {
        // Refuses cell (2, 1) alone. The answer is set anew for each end of edit, so the refusal
        // does not carry over to (3, 0).
        if (code == static_cast<int>(LVN_ENDLABELEDIT)) owner.answerEndEdit = row == 2 && col == 1 ? -1 : 0;
    };
    // The paste starts at the focus cell (2, 0): " x " goes there without its spaces, " y" would
    // go to (2, 1), and the second line fills row 3.
    owner.grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_STREQ("x", owner.grid.GetItemText(2, 0));
    EXPECT_STREQ("d", owner.grid.GetItemText(2, 1)) << "the owner refused";
    EXPECT_STREQ("z", owner.grid.GetItemText(3, 0)) << "commas separate cells too";
    EXPECT_STREQ("w", owner.grid.GetItemText(3, 1));
    EXPECT_TRUE(owner.grid.IsCellSelected(3, 1)) << "the pasted range is selected";
}

}  // namespace
