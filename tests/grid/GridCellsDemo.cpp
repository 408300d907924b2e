// A look at the grid's input side and cell types under a display: a skinned list of the
// program filter view's shape (status lamp, name, radio, check box, Shut button) with a
// selected row, a hot radio option and an open editor. Not a test; "builtin" shows the
// built-in images instead of the skin's. It stays until closed.
#include "engine/Utility.h"
#include "framework/String.h"
#include "framework/WinApp.h"
#include "grid/GridBtnCell.h"
#include "grid/GridCheckCell.h"
#include "grid/GridRadioCell.h"
#include "grid/GridStatueCell.h"
#include "skin/SkinData.h"

namespace {

class CDemoHost : public CWnd {
public:
    void OnDestroy() override { ::PostQuitMessage(0); }
};

}  // namespace

int main(int argc, char** argv) {
    const CString mode = argc > 1 ? argv[1] : "";
    const bool builtIn = mode == "builtin";
    const CString folder = GetModuleFolder() + "Skins\\default\\";
    CSkinData skin;
    skin.SetSkinFolder(folder);
    skin.SetFaceFilePath(folder + "FaceDatas.inf");
    skin.SetButtonFilePath(folder + "ButsData.inf");
    skin.Load();

    CDemoHost host;
    host.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
                  "Grid cells", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, 560, 260, nullptr, nullptr);
    CGridCtrl grid;
    grid.Create(CRect(8, 8, 550, 250), &host, 1165);
    grid.SetSkinBlock(&skin.Face.Grid_Cell);
    grid.SetButtonBlock(&skin.Images.Grid_Cell);
    grid.SetSkinnedDraw(TRUE);
    grid.SetGridBkColor(RGB(255, 255, 255));
    if (!builtIn) {
        const GridButtonBlock& strips = skin.Images.Grid_Cell;
        const RECT* rects[] = {&strips.Check, &strips.Shut, &strips.Radio};
        for (int kind = GridImageCheck; kind <= GridImageRadio; ++kind) {
            grid.SetCellImage(&skin.Buttons.GetBitmap(), *rects[kind], kind);
            grid.SetCellMask(&skin.ButtonsMask.GetBitmap(), *rects[kind], kind);
        }
    }
    const char* titles[] = {"", "Program", "Access", "Net Lock", "Connection"};
    const int widths[] = {30, 110, 190, 70, 120};
    grid.SetRowCount(1);
    grid.SetColumnCount(5);
    for (int c = 0; c < 5; ++c) {
        grid.SetItemText(0, c, titles[c]);
        grid.SetColumnWidth(c, widths[c]);
    }
    grid.SetFixedRowCount(1);
    grid.SetListMode(TRUE);
    const char* programs[] = {"Browser", "Mail client with a name far too long for its column", "Updater",
                              "Chat", "Editor"};
    for (int r = 0; r < 5; ++r) {
        const int row = grid.InsertRow("", 1, -1);
        grid.SetRowHeight(row, 22);
        grid.SetItemText(row, 1, programs[r]);
        grid.SetCellType(row, 0, RUNTIME_CLASS(CGridStatueCell));
        grid.SetItemData(row, 0, r % 2);
        grid.SetCellType(row, 2, RUNTIME_CLASS(CGridRadioCell));
        grid.SetItemText(row, 2, "Pass;Block;Ask");
        grid.SetItemData(row, 2, r % 3);
        grid.SetCellType(row, 3, RUNTIME_CLASS(CGridCheckCell));
        grid.SetItemData(row, 3, r % 2);
        grid.SetCellType(row, 4, RUNTIME_CLASS(CGridBtnCell));
        for (int c = 0; c < 5; ++c) {
            if (r != 4 || c != 1) grid.SetItemState(row, c, grid.GetItemState(row, c) | GVIS_READONLY);
        }
    }
    grid.SetItemState(4, 3, grid.GetItemState(4, 3) | GVIS_FIXED);  // a disabled check box
    grid.SelectRange(3, 0, 3, 4);
    grid.Refresh();
    host.UpdateWindow();

    // A hot radio option and an editor on the last name.
    CRect radio;
    grid.GetCellRect(1, 2, &radio);
    auto* options = static_cast<CGridRadioCell*>(grid.GetCell(1, 2));
    const CRect ask = options->GetOptionImageRect(2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(radio.left + ask.left + 3, radio.top + ask.top + 3));
    grid.SetFocusCell(5, 1);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 1);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
