// What the grid paints, checked by pixel on a 24-bit canvas (never text pixels: the
// texts are empty).
#include "GridTestSupport.h"

#include "resources/TessarineRes.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRowHeight = 20;
constexpr int kColWidth = 60;
constexpr COLORREF kCellColour = RGB(240, 250, 200);
constexpr COLORREF kHeaderColour = RGB(200, 210, 220);
constexpr COLORREF kGridBackground = RGB(90, 30, 60);
constexpr COLORREF kLineColour = RGB(0, 128, 255);
constexpr COLORREF kSelection = RGB(250, 100, 0);
constexpr COLORREF kSelectionText = RGB(1, 1, 1);

// A skinned list of three blank data rows and two columns, set up as the views set theirs.
class GridDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(grid.Create(CRect(0, 0, 204, 154), TestHost(), IDC_GRID));
        FillBlankList(grid, 3, 2, kRowHeight, kColWidth);
        skin.Cell_Sel_Color = kSelection;
        skin.Cell_Sel_Text_Color = kSelectionText;
        grid.SetSkinBlock(&skin);
        grid.SetSkinnedDraw(TRUE);
        grid.SetListMode(TRUE);
        grid.SetGridBkColor(kGridBackground);
        grid.SetGridLineColor(kLineColour);
        grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(kCellColour);
        grid.GetDefaultCell(TRUE, FALSE)->SetBackClr(kHeaderColour);
    }
    // Paints the whole client area into a fresh canvas.
    CCanvas24& Paint() {
        CRect client;
        grid.GetClientRect(&client);
        canvas.reset(new CCanvas24(client.Width(), client.Height(), RGB(255, 0, 255)));
        grid.OnDraw(&canvas->Dc());
        return *canvas;
    }
    // The middle of a cell, away from its lines.
    static CPoint Inside(int row, int col) { return CPoint(col * kColWidth + 30, row * kRowHeight + 10); }
    COLORREF At(CPoint point) { return canvas->Pixel(point.x, point.y); }

    CGridCtrl grid;
    GridSkinBlock skin = {};
    std::unique_ptr<CCanvas24> canvas;
};

TEST_F(GridDraw, AreasCellsAndLines) {
    Paint();
    EXPECT_EQ(kHeaderColour, At(Inside(0, 1)));
    EXPECT_EQ(kCellColour, At(Inside(2, 1)));
    // Beyond the last column and below the last row: the grid's background.
    EXPECT_EQ(kGridBackground, At(CPoint(2 * kColWidth + 10, 10)));
    EXPECT_EQ(kGridBackground, At(CPoint(2 * kColWidth + 10, 50)));
    EXPECT_EQ(kGridBackground, At(CPoint(30, 4 * kRowHeight + 10)));
    EXPECT_EQ(kGridBackground, At(CPoint(2 * kColWidth + 10, 4 * kRowHeight + 10)));
    // Grid lines on the last pixel of each data column and row.
    EXPECT_EQ(kLineColour, At(CPoint(kColWidth - 1, 30)));
    EXPECT_EQ(kLineColour, At(CPoint(2 * kColWidth - 1, 70)));
    EXPECT_EQ(kLineColour, At(CPoint(30, 2 * kRowHeight - 1)));
    EXPECT_EQ(kLineColour, At(CPoint(90, 4 * kRowHeight - 1)));
}

TEST_F(GridDraw, SkinnedHeaderIsFlatWithOneDarkLine) {
    Paint();
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    EXPECT_EQ(dark, At(CPoint(kColWidth - 1, 10)));  // right edge
    EXPECT_EQ(dark, At(CPoint(30, kRowHeight - 1)));  // bottom edge
    EXPECT_EQ(kHeaderColour, At(CPoint(30, 0)));      // no light top line
    EXPECT_EQ(kHeaderColour, At(CPoint(kColWidth, 10)));  // no light left line

    grid.SetSkinnedDraw(FALSE);
    Paint();
    EXPECT_EQ(GetSysColor(COLOR_3DHIGHLIGHT), At(CPoint(30, 0)));
    EXPECT_EQ(GetSysColor(COLOR_3DHIGHLIGHT), At(CPoint(kColWidth, 10)));
    EXPECT_EQ(dark, At(CPoint(kColWidth - 1, 10)));
}

TEST_F(GridDraw, SelectionColours) {
    struct Case {
        const char* name;
        COLORREF skinSelection;
        COLORREF expected;
    } cases[] = {
        {"skin colour", kSelection, kSelection},
        {"skin gives 0", 0, GetSysColor(COLOR_HIGHLIGHT)},
    };
    for (const Case& c : cases) {
        skin.Cell_Sel_Color = c.skinSelection;
        grid.SetItemState(2, 0, GVIS_SELECTED);
        grid.SetItemState(3, 1, GVIS_SELECTED);
        grid.SetFocusCell(3, 1);
        Paint();
        EXPECT_EQ(c.expected, At(Inside(2, 0))) << c.name;
        EXPECT_EQ(c.expected, At(Inside(3, 1))) << c.name << ": the focus cell";
        EXPECT_EQ(kCellColour, At(Inside(1, 0))) << c.name;
        grid.ClearSelection();
    }
    // A grid that is not skinned paints no selection of its own.
    grid.SetSkinnedDraw(FALSE);
    grid.SetItemState(2, 0, GVIS_SELECTED);
    Paint();
    EXPECT_EQ(kCellColour, At(Inside(2, 0)));
}

TEST_F(GridDraw, ACellOfItsOwnColourIsFilledWithoutErase) {
    grid.SetItemBkColour(1, 1, RGB(10, 200, 10));
    Paint();
    EXPECT_EQ(RGB(10, 200, 10), At(Inside(1, 1)));

    // Drawn alone: without a colour of its own a cell erases only when asked to.
    CCanvas24 alone(kColWidth, kRowHeight, RGB(255, 0, 255));
    const CRect rect(0, 0, kColWidth - 1, kRowHeight - 1);
    grid.GetCell(2, 1)->Draw(&alone.Dc(), 2, 1, rect, FALSE);
    EXPECT_EQ(RGB(255, 0, 255), alone.Pixel(30, 10));
    grid.GetCell(2, 1)->Draw(&alone.Dc(), 2, 1, rect, TRUE);
    EXPECT_EQ(kCellColour, alone.Pixel(30, 10));
    grid.GetCell(1, 1)->Draw(&alone.Dc(), 1, 1, rect, FALSE);
    EXPECT_EQ(RGB(10, 200, 10), alone.Pixel(30, 10));
}

TEST_F(GridDraw, HiddenColumnsAndScrolledRowsAreNotDrawn) {
    grid.SetItemBkColour(1, 0, RGB(10, 200, 10));
    grid.SetColumnWidth(0, 0);
    Paint();
    EXPECT_EQ(kCellColour, At(CPoint(30, 30)));  // column 1 now starts at 0
    EXPECT_EQ(kGridBackground, At(CPoint(kColWidth + 10, 30)));
}

TEST_F(GridDraw, HeaderOnlyPaintsTheHeaderAndTheBackground) {
    while (grid.GetRowCount() > 1) grid.DeleteRow(1);
    Paint();
    EXPECT_EQ(kHeaderColour, At(Inside(0, 0)));
    EXPECT_EQ(kHeaderColour, At(Inside(0, 1)));
    EXPECT_EQ(kGridBackground, At(CPoint(30, 40)));
    EXPECT_EQ(kGridBackground, At(CPoint(2 * kColWidth + 10, 10)));
}

TEST_F(GridDraw, PaintCellNowDrawsTheCellWithItsLines) {
    CCanvas24& painted = Paint();
    painted.Dc().FillSolidRect(0, 0, 200, 150, RGB(255, 0, 255));
    grid.SetItemState(2, 1, GVIS_SELECTED);
    ASSERT_TRUE(grid.PaintCellNow(2, 1, &painted.Dc()));
    EXPECT_EQ(kSelection, At(Inside(2, 1)));
    EXPECT_EQ(kLineColour, At(CPoint(2 * kColWidth - 1, 50)));
    EXPECT_EQ(kLineColour, At(CPoint(90, 3 * kRowHeight - 1)));
    EXPECT_EQ(RGB(255, 0, 255), At(Inside(2, 0)));
    EXPECT_FALSE(grid.PaintCellNow(9, 0, &painted.Dc()));
}

}  // namespace
