// A skinned list of a few hundred rows for a look at the grid under a display, with the
// default skin beside the program. Not a test; it stays open until closed.
#include "GridTestRes.h"

#include "framework/Dialog.h"
#include "resources/TessarineRes.h"
#include "tests/views/DefaultSkin.h"
#include "views/ListHelpers.h"

#include <cstdio>

namespace {

// Opens one modal dialog with a skinned grid, filled with 300 generated log rows. The base
// OnInitDialog has to run first, because m_grid is used straight after it and is bound only
// through DoDataExchange; size, skin, columns and rows follow. The grid receives pointers into the
// skin data, which the dialog holds by reference, so that data must outlive the dialog.
class CGridDemo : public CDialog {
public:
    explicit CGridDemo(CSkinData& skin) : CDialog(IDD_GRID_DEMO), m_skin(skin) {}

    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_GRID, m_grid); }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        MoveWindow(20, 20, 680, 460);
        m_grid.MoveWindow(10, 10, 660, 440);
        ApplySkin();
        SetGridColumns(&m_grid, kLogViewColumns);
        m_grid.SetListMode(TRUE);
        const char* actions[] = {"Pass", "Block"};
        const char* protocols[] = {"TCP", "UDP"};
        for (int i = 0; i < 300; ++i) {
            char remote[64], local[64], time[32];
            // The last address part runs from 1 to 200 and then the third part steps up: i = 299
            // gives 1 and 100, with port 3117.
            std::snprintf(remote, sizeof remote, "192.168.%d.%d / %d", i / 200, i % 200 + 1, 1024 + i * 7);
            std::snprintf(local, sizeof local, "program%d.exe / %d", i % 9, 80 + i % 3);
            // The minutes follow i and the hours i / 60, so times rise down the list: i = 125
            // gives 02:05:35.
            std::snprintf(time, sizeof time, "12/26/2026 %02d:%02d:%02d", i / 60 % 24, i % 60, (i * 7) % 60);
            const int row = m_grid.InsertRow(remote);
            // The comparisons serve as indexes 0 or 1: every fifth row reads "Block" and every
            // fourth "UDP", starting with i = 0. Column 0 already has its text from InsertRow,
            // hence texts[col - 1].
            const char* texts[] = {local, time, actions[i % 5 == 0], "Closed", "1024/512", protocols[i % 4 == 0]};
            for (int col = 1; col < 7; ++col) {
                m_grid.SetItemText(row, col, texts[col - 1]);
                m_grid.SetItemState(row, col, m_grid.GetItemState(row, col) | GVIS_READONLY);
            }
        }
        // Selection is a flag of each cell, so a selected row needs it in every column.
        for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
            m_grid.SetItemState(3, col, m_grid.GetItemState(3, col) | GVIS_SELECTED);
        }
        m_grid.SetFocusCell(3, 0);
        m_grid.SetItemBkColour(6, 3, RGB(255, 230, 230));
        m_grid.Refresh();
        return TRUE;
    }

private:
    // What every view does after binding its grid and after a change of skin.
    void ApplySkin() {
        const GridSkinBlock& cells = m_skin.Face.Grid_Cell;
        m_grid.SetSkinBlock(&cells);
        m_grid.SetButtonBlock(&m_skin.Images.Grid_Cell);
        m_grid.SetGridBkColor(m_skin.Face.LogDlg.List_Bk_Color);
        m_grid.SetSkinnedDraw(TRUE);
        // A skin colour of 0 means none given, and the grid then keeps its own default. The
        // default cell changed here serves the data cells, not the fixed ones.
        if (cells.Cell_Color) m_grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(cells.Cell_Color);
        if (cells.Cell_Text_Color) m_grid.GetDefaultCell(FALSE, FALSE)->SetTextClr(cells.Cell_Text_Color);
        if (cells.Grid_Line_Color) m_grid.SetGridLineColor(cells.Grid_Line_Color);
        m_grid.SetCellImage(&m_skin.Buttons.GetBitmap(), m_skin.Images.Grid_Cell.Shut, GridImageButton);
        m_grid.SetCellMask(&m_skin.ButtonsMask.GetBitmap(), m_skin.Images.Grid_Cell.Shut, GridImageButton);
    }

    CSkinData& m_skin;
    CGridCtrl m_grid;
};

}  // namespace

int main() {
    CGridDemo demo(DefaultSkin());
    return static_cast<int>(demo.DoModal());
}
