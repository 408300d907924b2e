// What no list of the program reaches but the grid offers: dropping text on it, sorting by
// a header click, selecting from a fixed column, and printing.
#include "GridOwner.h"
#include "GridTestSupport.h"

#include "framework/Ole.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

// Text offered by a drag: the framework's data source is the IDataObject a drag carries.
COleDataSource* TextSource(const char* text) {
    // The size counts the terminating zero, since CF_TEXT is zero-terminated text: "dropped" takes
    // 7 + 1 = 8 bytes.
    const SIZE_T size = strlen(text) + 1;
    // A movable block is only a handle, so it has to be locked before the text can be copied in,
    // and unlocked before it is passed on.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(::GlobalLock(block), text, size);
    ::GlobalUnlock(block);
    auto* source = new COleDataSource;
    // The block goes to the source here, and nothing in this function frees it afterwards.
    source->CacheGlobalData(CF_TEXT, block);
    return source;
}

POINTL ScreenPoint(CWnd& window, CPoint client) {
    // The point is a by-value copy, so converting it in place leaves the caller's point alone.
    // IDropTarget takes its positions in screen coordinates.
    window.ClientToScreen(&client);
    return POINTL{client.x, client.y};
}

// Drives the grid's drop target through its COM interface, as the system would during a drag, so
// no mouse or second program is needed. Each test starts with one reference to its own source,
// which TearDown gives back.
class GridDrop : public ::testing::Test {
protected:
    void SetUp() override {
        // OLE has to be running before a window can be registered as a drop target.
        ASSERT_TRUE(AfxOleInit());
        // Clears all state flags of the data rows, so that no read-only or drop mark from the
        // set-up decides a test. Row 0, the header, is left as it is.
        for (int r = 1; r < owner.grid.GetRowCount(); ++r)
            for (int c = 0; c < owner.grid.GetColumnCount(); ++c) owner.grid.SetItemState(r, c, 0);
        // A second registration fails, so the grid is registered here only if it is not yet.
        if (!owner.grid.GetDropTarget().IsRegistered()) {
            ASSERT_TRUE(owner.grid.GetDropTarget().Register(&owner.grid));
        }
    }
    // The drop target may hold the data for longer: the creator lets go of its reference.
    void TearDown() override { source->GetDataObject()->Release(); }
    IDropTarget* Target() { return owner.grid.GetDropTarget().GetDropTarget(); }

    CGridOwner owner;
    COleDataSource* source = TextSource("dropped");
};

TEST_F(GridDrop, RefusedWhileDragAndDropIsOff) {
    // The effect goes both ways: the caller passes in what the source allows, and the target
    // overwrites it with its choice.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target()->DragEnter(source->GetDataObject(), 0, ScreenPoint(owner.grid, CGridOwner::Centre(2, 1)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    // Ends the drag that DragEnter began, before TearDown releases the data.
    Target()->DragLeave();
}

TEST_F(GridDrop, TextDroppedOnACellReplacesItsText) {
    owner.grid.EnableDragAndDrop(TRUE);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target()->DragEnter(source->GetDataObject(), MK_CONTROL, ScreenPoint(owner.grid, CGridOwner::Centre(2, 1)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect) << "Ctrl copies";
    EXPECT_TRUE(owner.grid.GetItemState(2, 1) & GVIS_DROPHILITED);

    // The previous call overwrote the variable with the copy effect, so the allowed effects are
    // set again. Without a key held, the same pair now gives a move.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target()->DragOver(0, ScreenPoint(owner.grid, CGridOwner::Centre(3, 1)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
    EXPECT_FALSE(owner.grid.GetItemState(2, 1) & GVIS_DROPHILITED) << "the mark moves with the mouse";
    EXPECT_TRUE(owner.grid.GetItemState(3, 1) & GVIS_DROPHILITED);

    effect = DROPEFFECT_MOVE;
    Target()->Drop(source->GetDataObject(), 0, ScreenPoint(owner.grid, CGridOwner::Centre(3, 1)), &effect);
    EXPECT_STREQ("dropped", owner.grid.GetItemText(3, 1));
    EXPECT_FALSE(owner.grid.GetItemState(3, 1) & GVIS_DROPHILITED);
    // A drop asks the owner as an edit does, once and for the target cell alone: cell 2,1, which
    // the drag merely crossed, is not reported.
    EXPECT_EQ("BEGINEDIT 3,1; ENDEDIT 3,1", owner.Record());
}

TEST_F(GridDrop, RegistersOnceAndOnlyAGrid) {
    EXPECT_FALSE(owner.grid.GetDropTarget().Register(&owner.grid)) << "a second registration";
    CGridOleDropTarget other;
    EXPECT_FALSE(other.Register(&owner)) << "not a grid";
}

TEST_F(GridDrop, RevokedWhileTheWindowStillExists) {
    ASSERT_TRUE(owner.grid.GetDropTarget().IsRegistered());
    // This destroys the window but not the C++ object, which is a member of the owner, so its drop
    // target can still be asked.
    owner.grid.DestroyWindow();
    EXPECT_FALSE(owner.grid.GetDropTarget().IsRegistered()) << "revoked at WM_NCDESTROY, not in the destructor";
}

// A data source that says when it goes.
class CCountedSource : public COleDataSource {
public:
    explicit CCountedSource(bool& gone) : m_gone(gone) {}
    ~CCountedSource() override { m_gone = true; }

private:
    bool& m_gone;
};

// A grid whose drags carry a counted source.
class CCountedDragGrid : public CGridCtrl {
public:
    // Set by the source's destructor through a reference, so the grid has to outlive every source
    // it hands out.
    bool sourceGone = false;
    // Copies the text of the base class's source into a counted one, so that the drag runs on an
    // object whose end can be seen. Without data from the base class there is none here either.
    COleDataSource* CopySelectionText() override {
        COleDataSource* text = CGridCtrl::CopySelectionText();
        if (!text) return nullptr;
        auto* counted = new CCountedSource(sourceGone);
        COleDataObject data;
        // FALSE keeps the wrapper from releasing the source, which is released by hand below,
        // after its data has been fetched.
        data.Attach(text->GetDataObject(), FALSE);
        counted->CacheGlobalData(CF_TEXT, data.GetGlobalData(CF_TEXT));
        text->GetDataObject()->Release();
        return counted;
    }
};

// Takes every drop and keeps the dropped data, as a target that reads it later does.
class CKeepingTarget : public COleDropTarget {
public:
    // A raw pointer with a reference of its own, which the test has to release.
    IDataObject* kept = nullptr;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
        // Detach yields the raw pointer but empties the caller's wrapper. The pointer is therefore
        // put back after the extra reference is taken, and the caller finds its object as before.
        kept = data->Detach();
        kept->AddRef();
        data->Attach(kept, FALSE);
        return TRUE;
    }
};

TEST(GridDrag, TheSourceLivesWhileTheDropTargetHoldsIt) {
    ASSERT_TRUE(AfxOleInit());
    CCountedDragGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), TestHost(), 1165));
    FillList(grid, 3);
    grid.EnableDragAndDrop(TRUE);
    // Row 1, columns 0 to 2: the three texts expected below, joined by tabs.
    grid.SelectRange(1, 0, 1, 2);
    CWnd drop;
    // The window starts at x = 300, to the right of the grid, which ends at 200, so the drop
    // cannot land on the grid itself.
    ASSERT_TRUE(drop.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 300, 20, 100, 60,
                              TestHost()->GetSafeHwnd(), nullptr));
    CKeepingTarget target;
    ASSERT_TRUE(target.Register(&drop));
    CPoint over(50, 30);
    drop.ClientToScreen(&over);
    ::SetCursorPos(over.x, over.y);

    grid.OnBeginDrag();  // no button is held: the drag drops at once where the pointer is
    ASSERT_NE(nullptr, target.kept) << "the drag dropped on the target";
    EXPECT_FALSE(grid.sourceGone) << "the target still holds the data";
    if (grid.sourceGone) return;  // its pointer is dangling: leave it
    COleDataObject data;
    // Attached without ownership, so the Release below is the one that gives up the target's
    // reference.
    data.Attach(target.kept, FALSE);
    CString text;
    EXPECT_TRUE(data.GetText(text));
    EXPECT_STREQ("row0\tcell01\tcell02", text);
    target.kept->Release();
    EXPECT_TRUE(grid.sourceGone) << "released with the last reference";
    // Locals go in reverse order, the target before its window, so the registration is ended while
    // both exist.
    target.Revoke();
}

// ---------------------------------------------------------------------------- header clicks
TEST(GridHeaderClicks, SortAscendingThenDescendingWhenSwitchedOn) {
    CGridOwner owner(3, 2);
    const char* texts[] = {"b", "c", "a"};
    for (int r = 1; r <= 3; ++r) owner.grid.SetItemText(r, 1, texts[r - 1]);
    // Joins the texts of column 1 from top to bottom, so one string shows the order of the rows:
    // "bca" before sorting.
    const auto column = [&] {
        std::string text;
        for (int r = 1; r <= 3; ++r) text += owner.grid.GetItemText(r, 1).GetString();
        return text;
    };
    CGridCellId header(0, 1);
    owner.grid.OnFixedRowClick(header);
    EXPECT_EQ("bca", column()) << "off by default";
    owner.grid.SetHeaderSort(TRUE);
    owner.grid.OnFixedRowClick(header);
    EXPECT_EQ("abc", column());
    owner.grid.OnFixedRowClick(header);
    EXPECT_EQ("cba", column());
    // The last sort was descending, so this shows that a new column starts ascending and does not
    // just flip the direction.
    CGridCellId other(0, 0);
    owner.grid.OnFixedRowClick(other);
    EXPECT_TRUE(owner.grid.GetSortAscending()) << "another column sorts ascending";
    EXPECT_EQ(0, owner.grid.GetSortColumn());
}

TEST(GridHeaderClicks, TheSortColumnsHeaderShowsAnArrowWhenItFits) {
    CGridOwner owner(3, 2);
    owner.grid.SortTextItems(1, TRUE);
    ASSERT_EQ(1, owner.grid.GetSortColumn());
    // Draws the header cell alone and counts shadow-coloured pixels. The outermost pixels are
    // skipped, so that the cell's border is not taken for the arrow: at width 60, x runs from 1 to
    // 57.
    const auto shadowPixels = [&](int width) {
        CCanvas24 canvas(width + 2, 22, RGB(1, 2, 3));
        owner.grid.GetCell(0, 1)->Draw(&canvas.Dc(), 0, 1, CRect(0, 0, width - 1, 19), TRUE);
        int count = 0;
        for (int y = 1; y < 18; ++y)
            for (int x = 1; x < width - 2; ++x) count += canvas.Pixel(x, y) == ::GetSysColor(COLOR_3DSHADOW) ? 1 : 0;
        return count;
    };
    // A lower bound is enough to prove an arrow without fixing its exact shape.
    EXPECT_GT(shadowPixels(60), 5);
    EXPECT_EQ(0, shadowPixels(8)) << "too narrow for the arrow";
}

TEST(GridHeaderClicks, AFixedColumnClickSelectsItsRowOutsideListMode) {
    CGridOwner owner(4, 3);
    owner.grid.SetListMode(FALSE);
    owner.grid.SetFixedColumnSelection(TRUE);
    owner.grid.SetFixedRowSelection(TRUE);
    // Makes column 0 fixed, so the click at (2, 0) hits a fixed cell and columns 1 and 2 are the
    // ones to be selected.
    owner.grid.SetFixedColumnCount(1);
    owner.Click(CGridOwner::Centre(2, 0));
    EXPECT_TRUE(owner.grid.IsCellSelected(2, 1));
    EXPECT_TRUE(owner.grid.IsCellSelected(2, 2));
    EXPECT_FALSE(owner.grid.IsCellSelected(3, 1));

    owner.grid.SetListMode(TRUE);  // list mode turns fixed-row selection off
    // Clicks another row than before, so the selection left in row 2 cannot affect the result.
    owner.Click(CGridOwner::Centre(3, 0));
    EXPECT_FALSE(owner.grid.IsCellSelected(3, 1));
}

// ---------------------------------------------------------------------------- printing
TEST(GridPrinting, PagesHeaderAndFooterOnAMemoryDC) {
    CGridOwner owner(200, 3);
    CCanvas24 paper(600, 800, RGB(255, 255, 255));
    CGridPrintInfo info;
    // The page area is set before OnBeginPrinting, which works out the number of pages.
    info.m_rectDraw = CRect(0, 0, 600, 800);
    owner.grid.OnBeginPrinting(&paper.Dc(), &info);
    EXPECT_GT(info.m_nMaxPage, 1u) << "200 rows need more than one page";
    const UINT pages = info.m_nMaxPage;
    info.m_nCurPage = 1;
    owner.grid.OnPrint(&paper.Dc(), &info);
    int inked = 0;
    // Looks at every second pixel both ways, 300 x 400 samples, which is plenty to find ink.
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 600; x += 2) inked += paper.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(inked, 100) << "the page holds the header line, cells and grid lines";
    owner.grid.OnEndPrinting(&paper.Dc(), &info);

    // Two rows fit on one page, which shows that the page count follows the rows. Nothing is
    // printed, so no page area is set.
    CGridOwner small(2, 3);
    CGridPrintInfo one;
    small.grid.OnBeginPrinting(&paper.Dc(), &one);
    EXPECT_EQ(1u, one.m_nMaxPage);
    small.grid.OnEndPrinting(&paper.Dc(), &one);
    EXPECT_GT(pages, one.m_nMaxPage);
}

}  // namespace
