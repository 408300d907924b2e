// The cell classes: defaults, resolution against the default cells, copies, fonts, extents.
#include "grid/GridCtrl.h"

#include "framework/Dc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A negative height asks for that character height, a positive one for the height of the whole
// line cell. The escapement is in tenths of a degree, so 900 turns the text by 90 degrees. The
// other fields stay zero and leave the choice to the system.
LOGFONTA ArialFont(int height, int escapement = 0) {
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfEscapement = escapement;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

// A grid with one header row and two data rows of two columns.
class GridCellFixture : public ::testing::Test {
protected:
    // Row 0 becomes the header, leaving rows 1 and 2 for data. The grid never gets a window here,
    // so the tests cover what cells do without one.
    void SetUp() override {
        grid.SetRowCount(3);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
    }
    CGridCellBase* Cell(int row, int col) { return grid.GetCell(row, col); }
    CGridCtrl grid;
};

TEST(GridCell, NewCellHasNoValuesOfItsOwn) {
    CGridCell cell;
    EXPECT_STREQ("", cell.GetText());
    EXPECT_EQ(0, cell.GetData());
    EXPECT_EQ(-1, cell.GetImage());
    EXPECT_EQ(GridColorDefault, cell.GetTextClr());
    EXPECT_EQ(GridColorDefault, cell.GetBackClr());
    EXPECT_TRUE(cell.IsDefaultFont());
    EXPECT_FALSE(cell.IsEditing());
    // Without a grid there is no default cell to resolve against.
    EXPECT_EQ(nullptr, cell.GetDefaultCell());
    // The stored marker for "not set" comes back unchanged, since there is nothing to replace it
    // with. Code that reads a cell without a grid has to expect 0xFFFFFFFF here.
    EXPECT_EQ(DWORD(-1), cell.GetFormat());
    EXPECT_EQ(UINT(-1), cell.GetMargin());
    EXPECT_EQ(nullptr, cell.GetFont());
    EXPECT_EQ(nullptr, cell.GetFontObject());
    EXPECT_FALSE(cell.Edit(0, 0, CRect(0, 0, 10, 10), CPoint(), 8, 'a'));
}

TEST(GridCell, DefaultCellIsReadOnlyAndKeepsNoData) {
    CGridDefaultCell cell;
    EXPECT_EQ(DWORD(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS), cell.GetFormat());
    // The same flags as a number: 0x4 + 0x20 + 0x800 + 0x8000 = 0x8824, with DT_LEFT adding 0. It
    // pins the value itself, should one of the names above change.
    EXPECT_EQ(0x8824u, cell.GetFormat());
    // Both setters leave the cell as it was: the state stays read-only and the data stays 0.
    cell.SetState(GVIS_SELECTED);
    cell.SetData(5);
    EXPECT_EQ(DWORD(GVIS_READONLY), cell.GetState());
    EXPECT_EQ(0, cell.GetData());
    // Measured with the system's message font.
    ASSERT_NE(nullptr, cell.GetFont());
    EXPECT_NE(nullptr, cell.GetFontObject()->m_hObject);
    EXPECT_GT(cell.GetMargin(), 0u);
    EXPECT_GT(cell.GetWidth(), 14 * 3);
    EXPECT_GT(cell.GetHeight(), 10);

    const LOGFONTA big = ArialFont(-30);
    const int smallHeight = cell.GetHeight();
    // Setting a font measures the cell again, so its height must grow with the larger characters.
    cell.SetFont(&big);
    EXPECT_GT(cell.GetHeight(), smallHeight);
    EXPECT_EQ(-30, cell.GetFont()->lfHeight);
    cell.SetFont(nullptr);  // ignored
    EXPECT_EQ(-30, cell.GetFont()->lfHeight);
}

TEST_F(GridCellFixture, ValuesResolveAgainstTheDefaultCell) {
    CGridDefaultCell* header = grid.GetDefaultCell(TRUE, FALSE);
    // This cell belongs to no row, yet once it knows the grid it resolves its unset values against
    // the default for ordinary data cells.
    CGridCell loose;
    loose.SetGrid(&grid);
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFormat(), loose.GetFormat());
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetMargin(), loose.GetMargin());
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFont(), loose.GetFont());

    // The header cell stores no margin, so it follows the change to 9 at once. After its own
    // margin of 2 is set, that value wins over the default.
    header->SetMargin(9);
    EXPECT_EQ(9u, Cell(0, 0)->GetMargin());
    Cell(0, 0)->SetMargin(2);
    EXPECT_EQ(2u, Cell(0, 0)->GetMargin());
    // A colour stays as stored: drawing resolves it.
    EXPECT_EQ(GridColorDefault, Cell(0, 0)->GetTextClr());
}

TEST_F(GridCellFixture, AssignmentCopiesResolvedValues) {
    CGridCellBase* source = Cell(1, 0);
    source->SetText("a");
    source->SetData(3);
    source->SetImage(1);
    source->SetBackClr(RGB(1, 2, 3));
    *source = *source;
    // After the assignment to itself the text and data must still be there; a copy that cleared
    // its target first would lose them.
    EXPECT_STREQ("a", source->GetText());
    EXPECT_EQ(3, source->GetData());

    CGridCell copy;
    CGridCell usesDefaults;
    usesDefaults.SetGrid(&grid);
    // Copies the grid pointer too, and stores the format as resolved through that grid.
    copy = usesDefaults;
    EXPECT_EQ(&grid, copy.GetGrid());
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFormat(), copy.GetFormat());
    copy.SetGrid(nullptr);  // the copy holds the value itself, not -1
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFormat(), copy.GetFormat());
    // The font is treated differently from the format: a source without its own font leaves the
    // copy without one as well.
    EXPECT_TRUE(copy.IsDefaultFont());

    const LOGFONTA font = ArialFont(-20);
    source->SetFont(&font);
    copy = *source;
    EXPECT_STREQ("a", copy.GetText());
    EXPECT_EQ(1, copy.GetImage());
    EXPECT_EQ(RGB(1, 2, 3), copy.GetBackClr());
    ASSERT_FALSE(copy.IsDefaultFont());
    EXPECT_EQ(-20, copy.GetFont()->lfHeight);
}

TEST(GridCell, ResetKeepsTheItemData) {
    CGridCell cell;
    cell.SetText("x");
    cell.SetData(12);
    cell.SetState(GVIS_SELECTED);
    cell.SetFormat(DT_RIGHT);
    // Clears text, state and format back to their unset values, but the 12 set as item data must
    // survive.
    cell.Reset();
    EXPECT_STREQ("", cell.GetText());
    EXPECT_EQ(12, cell.GetData());
    EXPECT_EQ(0u, cell.GetState());
    EXPECT_EQ(DWORD(-1), cell.GetFormat());
}

// Cells with a font of their own share one font object per LOGFONT: asking again does not
// make a new one, so a paint of many such cells makes each font once.
TEST_F(GridCellFixture, CellsWithTheSameFontShareOneFontObject) {
    const LOGFONTA font = ArialFont(-17);
    Cell(1, 0)->SetFont(&font);
    Cell(2, 1)->SetFont(&font);
    CFont* first = Cell(1, 0)->GetFontObject();
    ASSERT_NE(nullptr, first);
    // The handle is kept as a plain value, so that later lines can tell whether the same font
    // still exists.
    const HGDIOBJ handle = first->m_hObject;
    CFont* second = Cell(2, 1)->GetFontObject();
    EXPECT_EQ(first, second);
    EXPECT_EQ(handle, second->m_hObject);
    EXPECT_EQ(OBJ_FONT, static_cast<int>(GetObjectType(handle)));

    const LOGFONTA other = ArialFont(-25);
    Cell(2, 0)->SetFont(&other);
    CFont* third = Cell(2, 0)->GetFontObject();
    EXPECT_NE(handle, third->m_hObject);
    // GetObjectType gives 0 for a deleted object, so this shows that making the second font did
    // not destroy the first.
    EXPECT_EQ(OBJ_FONT, static_cast<int>(GetObjectType(handle)));
    EXPECT_EQ(handle, Cell(1, 0)->GetFontObject()->m_hObject);

    // Without a font of its own a cell draws with its default cell's.
    EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetFontObject(), Cell(1, 1)->GetFontObject());
    // Frees the shared font objects; first, second and third must not be used after this.
    CGridCell::ReleaseSharedFonts();
}

TEST_F(GridCellFixture, TextExtentOfWrappedAndVerticalText) {
    CDC screen;
    // Attach makes the CDC responsible for this screen context. It is detached again at the end,
    // because a context from GetDC has to go back through ReleaseDC and must not be deleted.
    screen.Attach(GetDC(nullptr));
    CGridCellBase* cell = Cell(1, 0);
    const LOGFONTA font = ArialFont(-14);
    cell->SetFont(&font);
    const int margin = static_cast<int>(cell->GetMargin());

    const CSize line = cell->GetTextExtent("a longer line", &screen);
    cell->SetFormat(DT_LEFT | DT_WORDBREAK);
    const CSize block = cell->GetTextExtent("a longer line\nb", &screen);
    // The first piece is the same text as the single line, and "b" is narrower, so both widths
    // agree.
    EXPECT_EQ(line.cx, block.cx);  // the widest piece
    EXPECT_GT(block.cy, line.cy);  // two lines

    const LOGFONTA vertical = ArialFont(-14, 900);
    cell->SetFont(&vertical);
    cell->SetFormat(DT_LEFT | DT_SINGLELINE);
    // Turned by 90 degrees, the text's height becomes the extent's width. Its length becomes the
    // height, with four margins on top: a margin of 3 would add 12.
    const CSize turned = cell->GetTextExtent("a longer line", &screen);
    EXPECT_EQ(line.cy, turned.cx);
    EXPECT_EQ(line.cx + 4 * margin, turned.cy);

    // Nothing to measure: the default cell's size.
    const CGridDefaultCell* defaults = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(CSize(defaults->GetWidth(), defaults->GetHeight()), cell->GetTextExtent("", &screen));
    // Without a device context, and with no window to get one from, the result falls back to the
    // default size as well.
    EXPECT_EQ(CSize(defaults->GetWidth(), defaults->GetHeight()), cell->GetTextExtent("windowless grid"));
    CGridCell::ReleaseSharedFonts();
    ReleaseDC(nullptr, screen.Detach());
}

TEST_F(GridCellFixture, DrawRefusesWhatCannotBeDrawn) {
    CDC dc;
    // A memory context is enough, as only the return values of Draw are checked.
    dc.CreateCompatibleDC(nullptr);
    CGridCell loose;
    // The cell has no grid, so there is no default cell to take colours and format from.
    EXPECT_FALSE(loose.Draw(&dc, 1, 0, CRect(0, 0, 10, 10), TRUE));
    EXPECT_FALSE(Cell(1, 0)->Draw(nullptr, 1, 0, CRect(0, 0, 10, 10), TRUE));
    // Left and right are both 5, which makes the rectangle empty.
    EXPECT_FALSE(Cell(1, 0)->Draw(&dc, 1, 0, CRect(5, 0, 5, 10), TRUE));
    // The same context with a proper cell and rectangle succeeds, so the refusals above come from
    // the inputs and not from the context.
    EXPECT_TRUE(Cell(1, 0)->Draw(&dc, 1, 0, CRect(0, 0, 10, 10), TRUE));
}

}  // namespace
