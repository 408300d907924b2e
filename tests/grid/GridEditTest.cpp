// Editing in place (the edit control and the drop-down list), the title tip, and the
// push-button and combo cells.
#include "GridOwner.h"
#include "GridTestSupport.h"

#include "grid/ComboxCell.h"
#include "grid/GridCellCombo.h"
#include "grid/GridInPlaceEdit.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The child window id the grid gives its editor, be it edit control or drop-down list. Editor()
// finds the window by it, so it has to match the grid's own.
constexpr int kEditorId = 8;

// Each test starts with cell (2, 1) as the focus cell, holding "old", with no editor open and an
// empty record of notifications.
class GridEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the flags of the data rows, so that no read-only state keeps a cell from being
        // edited.
        for (int r = 1; r < owner.grid.GetRowCount(); ++r)
            for (int c = 0; c < owner.grid.GetColumnCount(); ++c) owner.grid.SetItemState(r, c, 0);
        owner.grid.SetItemText(2, 1, "old");
        owner.Click(CGridOwner::Centre(2, 1));
        // The click above is reported to the owner too. Forgetting it lets the tests compare the
        // whole record with what the edit alone causes.
        owner.Forget();
    }
    // Looked up afresh on each call, because the editor deletes itself and a stored handle would
    // go stale. Null means that no editor is open.
    HWND Editor() const { return ::GetDlgItem(owner.grid.GetSafeHwnd(), kEditorId); }
    CString EditorText() const {
        char text[256] = {};
        ::GetWindowTextA(Editor(), text, sizeof(text));
        return text;
    }
    // The window may go only after further messages have run, so this pumps the queue, for 5
    // seconds at most, and returns whether it went.
    bool EditorGone() { return PumpUntil([&] { return Editor() == nullptr; }, 5000); }

    CGridOwner owner;
};

TEST_F(GridEditing, F2OpensTheEditorWithTheCaretAfterTheText) {
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    EXPECT_EQ("BEGINEDIT 2,1", owner.Record());
    EXPECT_STREQ("old", EditorText());
    // Equal start and end mean a caret without a selection. "old" has 3 characters, so 3 is behind
    // the last one, and the x typed next gives "oldx" instead of replacing the text.
    DWORD start = 0, end = 0;
    ::SendMessageA(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(3u, start);
    EXPECT_EQ(3u, end);
    ::SendMessageA(Editor(), WM_CHAR, 'x', 1);
    ::SendMessageA(Editor(), WM_CHAR, VK_RETURN, 1);
    ASSERT_TRUE(EditorGone());
    EXPECT_STREQ("oldx", owner.grid.GetItemText(2, 1));
    EXPECT_EQ("BEGINEDIT 2,1; ENDEDIT 2,1", owner.Record());
}

// Typing starts an edit with the character typed, in the edit control and in the drop-down
// list alike, also for the characters that share their codes with keys: space and
// ! " # $ % & ' ( are VK_SPACE and the page, end, home and arrow keys.
TEST_F(GridEditing, TypingReplacesTheWholeTextWithTheCharacterTyped) {
    for (bool list : {false, true}) {
        // The second round repeats all characters on the same cell after turning it into a
        // drop-down list cell.
        if (list) owner.grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCombo));
        // As codes, '!' is 0x21 like VK_PRIOR, '%' is 0x25 like VK_LEFT and '(' is 0x28 like
        // VK_DOWN. An editor that took the character for its key would move or close instead of
        // showing it.
        for (const char ch : std::string("a !\"#$%&'(")) {
            owner.grid.SendMessage(WM_CHAR, static_cast<BYTE>(ch), 1);
            ASSERT_NE(nullptr, Editor()) << ch;
            // Lets queued messages run before the text is read, so that the typed character has
            // arrived in the editor.
            PumpPending();
            EXPECT_EQ(std::string(1, ch), EditorText().GetString()) << (list ? "list, " : "edit, ") << ch;
            // Taking the focus away ends the edit. The old window has to be gone before the next
            // character, or Editor() could find it instead of the new one.
            owner.grid.SetFocus();
            ASSERT_TRUE(EditorGone());
        }
    }
}

TEST_F(GridEditing, AnArrowThatEndsAnEditOpensTheNextCellWithItsText) {
    owner.grid.SendMessage(WM_CHAR, 'z', 1);
    ASSERT_NE(nullptr, Editor());
    PumpPending();
    ::SendMessageA(Editor(), WM_KEYDOWN, VK_DOWN, 1);
    // The text is in the cell as soon as the key has been handled, with no pumping in between.
    EXPECT_STREQ("z", owner.grid.GetItemText(2, 1));
    ASSERT_EQ(CGridCellId(3, 1), owner.grid.GetFocusCell());
    ASSERT_NE(nullptr, Editor());
    PumpPending();
    // The editor opened by the arrow shows the cell's full text: the character that began the
    // first edit is not carried over.
    EXPECT_STREQ("text", EditorText());
}

TEST_F(GridEditing, EscapePutsTheOldTextBack) {
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    ::SendMessageA(Editor(), WM_CHAR, 'x', 1);
    ::SendMessageA(Editor(), WM_CHAR, VK_ESCAPE, 1);
    ASSERT_TRUE(EditorGone());
    EXPECT_STREQ("old", owner.grid.GetItemText(2, 1));
    // No ENDEDIT follows, because the text is back to "old" when the edit closes.
    EXPECT_EQ("BEGINEDIT 2,1", owner.Record()) << "an unchanged text asks nothing more";
}

TEST_F(GridEditing, TheOwnerMayRefuseTheStartOrTheEnd) {
    // An answer of -1 refuses and 0 allows. The start is refused first, then allowed again so that
    // the end can be refused.
    owner.answerBeginEdit = -1;
    owner.Key(VK_F2);
    EXPECT_EQ(nullptr, Editor());
    owner.answerBeginEdit = 0;
    owner.answerEndEdit = -1;
    owner.grid.SendMessage(WM_CHAR, 'n', 1);
    ASSERT_NE(nullptr, Editor());
    PumpPending();
    ::SendMessageA(Editor(), WM_CHAR, VK_RETURN, 1);
    ASSERT_TRUE(EditorGone());
    // The editor closes even so: a refusal drops the new text but does not keep the edit open.
    EXPECT_STREQ("old", owner.grid.GetItemText(2, 1)) << "the owner's refusal restores the text";
}

TEST_F(GridEditing, TabEndsTheEditAndEditsTheNextCell) {
    owner.Key(VK_F2);
    ::SendMessageA(Editor(), WM_CHAR, VK_TAB, 1);
    // The focus cell has moved by the time the key message returns, while the next editor may need
    // more messages.
    EXPECT_EQ(2, owner.grid.GetFocusCell().col);
    // A window alone could still be the old editor on its way out, so the wait also asks that it
    // has the focus.
    PumpUntil([&] { return Editor() != nullptr && ::GetFocus() == Editor(); }, 5000);
    EXPECT_NE(nullptr, Editor()) << "the next cell's editor";
}

TEST_F(GridEditing, AltKeysStayInTheEditor) {
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    // The message is built by hand and goes straight to the pre-translation step. Bit 29 of lParam
    // (0x20000000) says that Alt is held.
    MSG alt = {Editor(), WM_SYSCHAR, 'f', 0x20000000, 0, {}};
    // TRUE means the message is used up and not dispatched, so Alt+F typed in the editor opens no
    // menu. The plain character below gives FALSE and goes on to the editor.
    EXPECT_TRUE(AfxPreTranslateMessage(&alt));
    MSG plain = {Editor(), WM_CHAR, 'f', 0, 0, {}};
    EXPECT_FALSE(AfxPreTranslateMessage(&plain));
}

TEST_F(GridEditing, TypingWidensTheEditorUpToTheGridsEdge) {
    // Starts from a wide column, so that the long text typed below pushes the editor against the
    // grid's right edge.
    owner.grid.SetColumnWidth(2, 300);
    owner.grid.SetFocusCell(2, 2);
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    for (int i = 0; i < 120; ++i) ::SendMessageA(Editor(), WM_CHAR, 'W', 1);
    CRect editor, client;
    ::GetWindowRect(Editor(), &editor);
    // GetWindowRect gives screen coordinates, which have to be converted before they can be
    // compared with the grid's client area.
    owner.grid.ScreenToClient(&editor);
    owner.grid.GetClientRect(&client);
    EXPECT_GT(editor.Width(), 180);
    EXPECT_LE(editor.right, client.right);
}

// Rows and columns that move or go while an editor is open: the edit ends first, so that
// its text lands in its own row and no cell keeps the editor, which deletes itself.
struct LayoutChange {
    const char* name;
    // Called while the editor is open and holds text that is not yet in the cell.
    std::function<void(CGridCtrl&)> change;
    int editedRowAfter;  // -1: the edited cell is gone
};

// Takes the set-up of GridEditing, so each change starts with a new owner and an edit in cell (2,
// 1).
class GridEditingWhileRowsChange : public GridEditing, public ::testing::WithParamInterface<LayoutChange> {};

TEST_P(GridEditingWhileRowsChange, TheEditEndsInItsOwnRow) {
    CGridCtrl& grid = owner.grid;
    // Marks the row in column 0, so that it can be recognised wherever the change moves it. In the
    // sort case this text also decides the new place.
    grid.SetItemText(2, 0, "edited");
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    ::SendMessageA(Editor(), WM_CHAR, 'x', 1);
    GetParam().change(grid);
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            // Checked before any message is pumped: the cells have to let go of the editor during
            // the change itself, even if its window goes later.
            EXPECT_FALSE(grid.GetCell(r, c)->IsEditing()) << r << "," << c;
            EXPECT_EQ(nullptr, grid.GetCell(r, c)->GetEditWnd()) << r << "," << c;
            // Apart from the edited cell's new place, no cell may have received the text. With -1
            // no row matches, so every remaining cell is checked.
            if (r != GetParam().editedRowAfter || c != 1) {
                EXPECT_STRNE("oldx", grid.GetItemText(r, c)) << r << "," << c;
            }
        }
    }
    if (GetParam().editedRowAfter >= 0) {
        EXPECT_STREQ("edited", grid.GetItemText(GetParam().editedRowAfter, 0));
        EXPECT_STREQ("oldx", grid.GetItemText(GetParam().editedRowAfter, 1));
    }
    EXPECT_TRUE(EditorGone());
}

// The edited row is 2. Inserting at 1 or at 2 pushes it to 3, and deleting row 1 pulls it up to 1.
// SetRowCount(2) keeps rows 0 and 1, and SetColumnCount(1) keeps column 0, so both remove the
// edited cell. A new cell type leaves the row at 2 and has to take over the text.
INSTANTIATE_TEST_SUITE_P(
    Table, GridEditingWhileRowsChange,
    ::testing::Values(LayoutChange{"InsertAbove", [](CGridCtrl& g) { g.InsertRow("new", 1, 1); }, 3},
                      LayoutChange{"InsertAtTheRow", [](CGridCtrl& g) { g.InsertRow("new", 1, 2); }, 3},
                      LayoutChange{"DeleteAbove", [](CGridCtrl& g) { g.DeleteRow(1); }, 1},
                      LayoutChange{"DeleteTheRow", [](CGridCtrl& g) { g.DeleteRow(2); }, -1},
                      LayoutChange{"SortMovesTheRow", [](CGridCtrl& g) { g.SortTextItems(0, TRUE); }, 1},
                      LayoutChange{"FewerRows", [](CGridCtrl& g) { g.SetRowCount(2); }, -1},
                      LayoutChange{"FewerColumns", [](CGridCtrl& g) { g.SetColumnCount(1); }, -1},
                      LayoutChange{"DeleteAllCells", [](CGridCtrl& g) { g.DeleteAllCells(); }, -1},
                      LayoutChange{"NewCellType", [](CGridCtrl& g) { g.SetCellType(2, 1, RUNTIME_CLASS(CGridCell)); }, 2}),
    [](const ::testing::TestParamInfo<LayoutChange>& info) { return std::string(info.param.name); });

TEST_F(GridEditing, AppendingARowLeavesTheEditorOpen) {
    owner.Key(VK_F2);
    ASSERT_NE(nullptr, Editor());
    // Without a position the row goes to the end. No existing row moves, so there is no reason to
    // end the edit.
    owner.grid.InsertRow("appended");
    EXPECT_TRUE(owner.grid.GetCell(2, 1)->IsEditing());
    EXPECT_NE(nullptr, Editor());
}

// A double click edits the cell under it, which need not be the focus cell: scrolling
// ends that edit as any other.
TEST_F(GridEditing, ScrollingEndsAnEditOutsideTheFocusCell) {
    owner.DoubleClick(CGridOwner::Centre(2, 2));
    ASSERT_NE(nullptr, Editor());
    // The double click leaves the focus on (2, 1), so code that ended an edit only in the focus
    // cell would miss this one.
    ASSERT_EQ(CGridCellId(2, 1), owner.grid.GetFocusCell());
    ::SendMessageA(Editor(), WM_CHAR, 'y', 1);
    owner.grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_TRUE(EditorGone());
    EXPECT_STREQ("texty", owner.grid.GetItemText(2, 2));
}

TEST(GridCellEdit, NoEditorWindowMeansNoEditing) {
    // Never created as a window, yet it has cells. An editor has no parent window here, so it
    // cannot be made.
    CGridCtrl windowless;
    windowless.SetRowCount(2);
    windowless.SetColumnCount(2);
    CGridCellBase* cell = windowless.GetCell(1, 1);
    // Edit has to report the failure and leave neither the editing flag nor a window pointer
    // behind, or the cell would count as being edited with no editor to end it.
    EXPECT_FALSE(cell->Edit(1, 1, CRect(0, 0, 50, 20), CPoint(0, 0), kEditorId, GridEditKey(VK_LBUTTON)));
    EXPECT_FALSE(cell->IsEditing());
    EXPECT_EQ(nullptr, cell->GetEditWnd());

    // The drop-down list cell opens its editor in its own way, so the same rule is checked for it
    // too.
    windowless.SetCellType(1, 0, RUNTIME_CLASS(CGridCellCombo));
    CGridCellBase* combo = windowless.GetCell(1, 0);
    EXPECT_FALSE(combo->Edit(1, 0, CRect(0, 0, 50, 20), CPoint(0, 0), kEditorId, GridEditKey(VK_LBUTTON)));
    EXPECT_FALSE(combo->IsEditing());
}

// ---------------------------------------------------------------------------- drop-down list
// A drop-down list over cell (2, 1) of the options "Pass", "Block" and "Ask".
class GridListEditing : public GridEditing {
protected:
    void SetUp() override {
        GridEditing::SetUp();
        owner.grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCombo));
        // Fetched after the cell type was set, since the pointer has to be that of the combo cell.
        // A later change of type or layout may make it invalid.
        combo = static_cast<CGridCellCombo*>(owner.grid.GetCell(2, 1));
        combo->SetOptions({"Pass", "Block", "Ask"});
        // The options are set before the list opens, so that it is filled with them.
        owner.Key(VK_F2);
        // This is the edit field inside the list. The list itself is its parent window.
        edit = combo->GetEditWnd();
        ASSERT_NE(nullptr, edit);
    }
    CGridCellCombo* combo = nullptr;
    CWnd* edit = nullptr;
};

TEST_F(GridListEditing, EscapeRestoresTheTextAndEndsWithEscape) {
    // FromHandlePermanent returns only an object already attached to the handle and makes no
    // temporary one, which the cast to the list class relies on.
    auto* list = static_cast<CGridInPlaceList*>(CWnd::FromHandlePermanent(::GetParent(edit->GetSafeHwnd())));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3, list->GetCount());
    ::SetWindowTextA(edit->GetSafeHwnd(), "changed");
    // The list is ended by the key's release, unlike the plain edit control, which the tests above
    // end with WM_CHAR.
    edit->SendMessage(WM_KEYUP, VK_ESCAPE, 1);
    // Read before the queue is pumped, because the list deletes itself when the edit is over.
    EXPECT_EQ(UINT(VK_ESCAPE), list->GetLastKey());
    ASSERT_TRUE(EditorGone());
    EXPECT_STREQ("old", owner.grid.GetItemText(2, 1));
    EXPECT_FALSE(combo->IsEditing());
}

TEST_F(GridListEditing, EnterTakesTheText) {
    ::SetWindowTextA(edit->GetSafeHwnd(), "Block");
    edit->SendMessage(WM_KEYUP, VK_RETURN, 1);
    ASSERT_TRUE(EditorGone());
    EXPECT_STREQ("Block", owner.grid.GetItemText(2, 1));
}

TEST(GridComboCells, ButtonFaceWithoutTextAndNoArrowWhenReadOnly) {
    CGridOwner owner;
    owner.grid.SetCellType(1, 0, RUNTIME_CLASS(CComboxCell));
    // The canvas starts in a colour that the drawing is not expected to use, so a pixel still
    // showing it was not painted.
    CCanvas24 face(62, 22, RGB(1, 2, 3));
    owner.grid.GetCell(1, 0)->Draw(&face.Dc(), 1, 0, CRect(0, 0, 59, 19), TRUE);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), face.Pixel(30, 10));

    owner.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellCombo));
    // With an empty text no letter can cover the pixel that is looked at.
    owner.grid.SetItemText(1, 1, "");
    const auto arrowCorner = [&](UINT state) {
        owner.grid.SetItemState(1, 1, state);
        CCanvas24 canvas(62, 22, RGB(1, 2, 3));
        owner.grid.GetCell(1, 1)->Draw(&canvas.Dc(), 1, 1, CRect(0, 0, 59, 19), TRUE);
        // The middle of the arrow button, which is as wide as a scroll bar: with 17 pixels that is
        // x = 59 - 8 = 51, close to the top edge.
        return canvas.Pixel(59 - ::GetSystemMetrics(SM_CXVSCROLL) / 2, 4);
    };
    EXPECT_NE(RGB(1, 2, 3), arrowCorner(0)) << "an editable cell shows its arrow";
    EXPECT_EQ(RGB(1, 2, 3), arrowCorner(GVIS_READONLY)) << "a plain text cell, which paints no background here";
}

// ---------------------------------------------------------------------------- title tip
class GridTitleTips : public ::testing::Test {
protected:
    void SetUp() override {
        owner.grid.EnableTitleTips(TRUE);
        owner.grid.SetItemText(2, 1, "a text far too long for sixty pixels");
        owner.grid.SetItemText(3, 1, "fits");
        owner.grid.SetFocus();
    }
    // The tip may have no window yet, so its handle is checked before its visibility.
    bool TipShown() { return owner.grid.GetTitleTip().GetSafeHwnd() && owner.grid.GetTitleTip().IsWindowVisible(); }
    // Handles the queue as the program's message loop does, until the grid has seen the
    // message; the real cursor stays on the cell, where the grid's auto-scroll looks.
    void PumpThroughTip(UINT message) {
        CPoint cursor = CGridOwner::Centre(2, 1);
        owner.grid.ClientToScreen(&cursor);
        ::SetCursorPos(cursor.x, cursor.y);
        // Only the message as it arrives at the grid counts. The one posted to the tip has another
        // window handle and does not end the wait.
        bool seen = false;
        PumpUntil([&] { return seen; }, 5000, [&](const MSG& msg) {
            seen = seen || (msg.hwnd == owner.grid.GetSafeHwnd() && msg.message == message);
            // The result tells the pump whether the message was used up. The cast is needed
            // because the function takes a pointer it may write through.
            return AfxPreTranslateMessage(const_cast<MSG*>(&msg)) != FALSE;
        });
        // The wait ends on seeing the message, so whatever its handling posts in turn still has to
        // run.
        PumpPending();
    }
    CGridOwner owner;
};

TEST_F(GridTitleTips, ShownOnlyForATextThatDoesNotFit) {
    owner.Move(CGridOwner::Centre(3, 1));
    EXPECT_FALSE(TipShown());
    owner.Move(CGridOwner::Centre(2, 1));
    EXPECT_TRUE(TipShown());
    owner.grid.GetTitleTip().Hide();
}

TEST_F(GridTitleTips, ScrollingHidesIt) {
    owner.Move(CGridOwner::Centre(2, 1));
    ASSERT_TRUE(TipShown());
    owner.grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_FALSE(TipShown());
}

// SetUp gave the grid the focus. Here it is taken away before the same move that shows the tip in
// the other tests.
TEST_F(GridTitleTips, NotShownWhileTheProgramHasNoFocus) {
    ::SetFocus(nullptr);
    owner.Move(CGridOwner::Centre(2, 1));
    EXPECT_FALSE(TipShown());
}

TEST_F(GridTitleTips, ARightClickOnTheTipIsALeftClickThatEndsWithItsOwnRelease) {
    owner.Move(CGridOwner::Centre(2, 1));
    ASSERT_TRUE(TipShown());
    owner.Forget();
    owner.grid.GetTitleTip().PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // A single right press on the tip has to bring the grid a left release as well, so waiting for
    // that covers the whole left click.
    PumpThroughTip(WM_LBUTTONUP);
    // The right button's release goes where the system sends it: to the window holding
    // the mouse (the tip, when the resting pointer has shown it again), else to the one
    // under it.
    const HWND capture = ::GetCapture();
    // The point goes from the grid's client area through screen coordinates to those of the
    // receiving window, which may be the tip.
    CPoint release = CGridOwner::Centre(2, 1);
    owner.grid.ClientToScreen(&release);
    const HWND target = capture ? capture : owner.grid.GetSafeHwnd();
    ::ScreenToClient(target, &release);
    ::PostMessageA(target, WM_RBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    PumpThroughTip(WM_RBUTTONUP);

    EXPECT_NE(owner.grid.GetSafeHwnd(), ::GetCapture()) << "the grid lets go of the mouse";
    // KillTimer succeeds only if the timer exists, so a false result proves that none with this id
    // is left running.
    EXPECT_FALSE(::KillTimer(owner.grid.GetSafeHwnd(), 513)) << "and scrolls no selection on";
    EXPECT_EQ(0, owner.grid.GetMouseMode());
    // The whole left click comes first, and the later right release adds exactly one RCLICK.
    EXPECT_EQ("CHANGING 2,1; CHANGED 2,1; CLICK 2,1; COMMAND; RCLICK 2,1", owner.Record());
    EXPECT_EQ(CGridCellId(2, 1), owner.grid.GetFocusCell());
}

// A tip wider than its cell may lie over the grid's scroll bar. A left press there is a
// press on the bar, which its release ends; a right press stays a right press, since as a
// left press it would drag the bar until some left release.
TEST(GridTitleTipOverTheBar, PressesReachTheBarAsTheirOwnButton) {
    // Thirty rows do not fit in the window, which gives the grid the vertical bar that is asserted
    // below.
    CGridOwner owner(30, 3);
    owner.grid.EnableTitleTips(TRUE);
    CRect client;
    owner.grid.GetClientRect(&client);
    ASSERT_TRUE(owner.grid.GetStyle() & WS_VSCROLL);
    // Columns 0 and 1 take up two column widths, so this makes column 2 end exactly at the right
    // edge of the client area, next to the bar.
    owner.grid.SetColumnWidth(2, client.right - 2 * CGridOwner::kColWidth);
    owner.grid.SetItemText(2, 2, "a text far too long for its cell, so long that its tip runs past the grid's right edge");
    owner.grid.SetFocus();
    const struct {
        UINT press;
        UINT forwarded;
    } cases[] = {{WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}, {WM_RBUTTONDOWN, WM_NCRBUTTONDOWN}};
    for (const auto& c : cases) {
        // Moves onto the cell again in each round, as the press of the round before may have
        // hidden the tip.
        owner.Move(CPoint(client.right - 20, CGridOwner::Centre(2, 2).y));
        CGridTitleTip& tip = owner.grid.GetTitleTip();
        ASSERT_TRUE(tip.GetSafeHwnd() && tip.IsWindowVisible());
        // Half a bar's width beyond the client area is the middle of the bar: 8 pixels for one of
        // 17. The tip's long text reaches over this point.
        CPoint onBar(client.right + ::GetSystemMetrics(SM_CXVSCROLL) / 2, CGridOwner::Centre(2, 2).y);
        owner.grid.ClientToScreen(&onBar);
        tip.ScreenToClient(&onBar);
        tip.PostMessage(c.press, c.press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(onBar.x, onBar.y));
        MSG seen = {};
        PumpUntil([&] { return seen.message != 0; }, 5000, [&](const MSG& msg) {
            // The range takes in the left, right and middle buttons, so a press forwarded as the
            // wrong button also ends the wait and fails the comparison below instead of timing
            // out.
            if (msg.hwnd == owner.grid.GetSafeHwnd() && msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK) {
                seen = msg;
                return true;  // looked at, not run: the bar's own tracking would wait for a real release
            }
            return AfxPreTranslateMessage(const_cast<MSG*>(&msg)) != FALSE;
        });
        EXPECT_EQ(c.forwarded, seen.message) << c.press;
        // A non-client mouse message carries the hit-test code in wParam, and the bar needs it to
        // know that the press is its own.
        EXPECT_EQ(WPARAM(HTVSCROLL), seen.wParam) << c.press;
    }
}

TEST_F(GridTitleTips, AReleaseOnTheTipReachesTheCellUnderIt) {
    owner.Move(CGridOwner::Centre(2, 1));
    ASSERT_TRUE(TipShown());
    owner.Forget();
    // A release without a press before it, so the record has to hold the right click alone, with
    // no left click or change of selection.
    owner.grid.GetTitleTip().PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpThroughTip(WM_RBUTTONUP);
    EXPECT_EQ("RCLICK 2,1", owner.Record());
}

TEST_F(GridTitleTips, TwoQuickPressesOnTheTipReachTheGridAsADoubleClick) {
    for (int press = 0; press < 2; ++press) {
        owner.Move(CGridOwner::Centre(2, 1));
        ASSERT_TRUE(TipShown());
        owner.grid.GetTitleTip().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // The second press has to arrive as a double click, although each press was posted to the
        // tip as a plain one.
        PumpThroughTip(press == 0 ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK);
        // Ends the press at the grid, so that no captured mouse is carried into the next round.
        owner.Release(CGridOwner::Centre(2, 1));
    }
    // Searched for within the record, because the clicks around it are reported as well.
    EXPECT_NE(std::string::npos, owner.Record().find("DBLCLK 2,1"));
}

TEST_F(GridTitleTips, AKeyOnTheTipGoesToTheGrid) {
    owner.Click(CGridOwner::Centre(2, 1));
    owner.Move(CGridOwner::Centre(2, 1));
    ASSERT_TRUE(TipShown());
    MSG key = {owner.grid.GetTitleTip().GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 1, 0, {}};
    // TRUE means the tip's key is used up here and must not be dispatched to the tip as well.
    EXPECT_TRUE(AfxPreTranslateMessage(&key));
    EXPECT_FALSE(TipShown());
    // The key reaches the grid through the queue, so the focus moves from row 2 to row 3 only
    // after pumping.
    PumpPending();
    EXPECT_EQ(3, owner.grid.GetFocusCell().row);
}

}  // namespace
