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
    // The strips are cut from the sheets' files, so the whole sheets are never decoded,
    // and only when a cell first draws with them: the views are made hidden.
    const CSkinData* sheets = &skin;
    grid.SetCellImageSource(kind, [sheets, strip](CDC* reference, CBitmap& image, CBitmap& mask) {
        sheets->Buttons.CopyRect(reference, image, strip);
        sheets->ButtonsMask.CopyRect(reference, mask, strip);
    });
}
