// The list windows' set-up helpers.
#include "views/ListHelpers.h"

#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// The result is the number of entries the combo then holds: the second fill gives 3, not 4 + 3 =
// 7. A null list with count 0 empties it.
TEST(FillComboBox, ReplacesWhatTheComboHeld) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), TestHost(), 1));
    const char* const old[] = {"x", "y", "z", "w"};
    EXPECT_EQ(4, FillComboBox(&combo, old, 4));
    EXPECT_EQ(3, FillComboBox(&combo, kAccessTexts, 3));
    for (int i = 0; i < 3; ++i) {
        CString text;
        combo.GetLBText(i, text);
        EXPECT_STREQ(kAccessTexts[i], text) << i;
    }
    EXPECT_EQ(0, FillComboBox(&combo, nullptr, 0));
}

TEST(SetGridColumns, OneReadOnlyHeaderRow) {
    CGridCtrl grid;
    // The second round meets a grid that had columns and a data row and was then cleared, so the
    // set-up must not add five more columns to what was there.
    for (int round = 0; round < 2; ++round) {  // new, then emptied as the rule lists do
        ASSERT_TRUE(SetGridColumns(&grid, kNetStateColumns));
        EXPECT_EQ(1, grid.GetRowCount());
        EXPECT_EQ(1, grid.GetFixedRowCount());
        ASSERT_EQ(5, grid.GetColumnCount());
        const int widths[] = {120, 125, 50, 45, 50};
        for (int col = 0; col < 5; ++col) {
            EXPECT_STREQ(kNetStateColumns.titles[col], grid.GetItemText(0, col));
            EXPECT_EQ(widths[col], grid.GetColumnWidth(col));
            // GVIS_MODIFIED is masked out, so that a cell passes whether or not setting its text
            // marked it as modified.
            EXPECT_EQ(UINT(GVIS_READONLY | GVIS_FIXED | GVIS_FIXEDROW), grid.GetItemState(0, col) & ~GVIS_MODIFIED);
            EXPECT_FALSE(grid.IsCellEditable(0, col));
        }
        EXPECT_STREQ("Remote Address / Port", grid.GetItemText(0, 0));
        grid.InsertRow("data");
        grid.DeleteAllCells();
    }
    // Going from five columns to four on the same grid shows that surplus columns are removed.
    ASSERT_TRUE(SetGridColumns(&grid, kProgramFilterColumns));
    EXPECT_EQ(4, grid.GetColumnCount());
    EXPECT_STREQ("Pass Lock", grid.GetItemText(0, 3));
    EXPECT_EQ(55, grid.GetColumnWidth(3));
}

}  // namespace
