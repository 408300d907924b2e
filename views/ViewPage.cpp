#include "ViewPage.h"

void PlaceControl(CWnd& page, CWnd& control, const RECT& rect) {
    CRect at;
    control.GetWindowRect(&at);
    page.ScreenToClient(&at);
    if (at != rect) control.MoveWindow(&rect);
}

void LayOutViewPage(CWnd& page, CWnd& list, const ViewFace& face, bool expanded) {
    const CRect size = expanded ? face.PageMax : face.PageMin;
    CRect now;
    page.GetWindowRect(&now);
    if (now.Size() != size.Size()) page.MoveWindow(0, 0, size.Width(), size.Height());
    PlaceControl(page, list, expanded ? face.List_Max : face.List_Min);
}

void ApplyGridSkin(CGridCtrl& grid, CSkinData& skin, COLORREF background) {
    const GridSkinBlock& block = skin.Face.Grid_Cell;
    grid.SetGridBkColor(background);
    grid.SetSkinBlock(&block);
    grid.SetButtonBlock(&skin.Images.Grid_Cell);
    CGridDefaultCell* cell = grid.GetDefaultCell(FALSE, FALSE);
    if (block.Cell_Color != 0) cell->SetBackClr(block.Cell_Color);
    if (block.Cell_Text_Color != 0) cell->SetTextClr(block.Cell_Text_Color);
    if (block.Grid_Line_Color != 0) grid.SetGridLineColor(block.Grid_Line_Color);
}

void SetGridCellImage(CGridCtrl& grid, const CSkinData& skin, const RECT& strip, int kind) {
    // The strips are cut here, from the sheets' files: the grid then copies a strip of
    // its own size and the whole sheets are never decoded.
    CClientDC reference(&grid);
    const CRect piece(0, 0, strip.right - strip.left, strip.bottom - strip.top);
    CBitmap image, mask;
    skin.Buttons.CopyRect(&reference, image, strip);
    skin.ButtonsMask.CopyRect(&reference, mask, strip);
    grid.SetCellImage(&image, piece, kind);
    grid.SetCellMask(&mask, piece, kind);
}
