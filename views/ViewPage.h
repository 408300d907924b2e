// What the main window's list pages share: their place in the view frame and their
// grid's look from the skin.
#pragma once

#include "../grid/GridCtrl.h"
#include "../skin/SkinData.h"

// Sizes the page to the frame's expanded or compact size at (0, 0) and its list to the
// matching rectangle; a window already in place is not moved, so that a page may lay
// itself out on every paint.
void LayOutViewPage(CWnd& page, CWnd& list, const ViewFace& face, bool expanded);
// Moves a control of a page to rect unless it is there.
void PlaceControl(CWnd& page, CWnd& control, const RECT& rect);

// The skin's cell, text and grid-line colours (each where the skin gives one) and its
// cell-image blocks, with background as the colour behind the cells.
void ApplyGridSkin(CGridCtrl& grid, CSkinData& skin, COLORREF background);
// The grid's image and mask of one cell-image kind, cut from the skin's sheets when a
// cell first draws with them.
void SetGridCellImage(CGridCtrl& grid, const CSkinData& skin, const RECT& strip, int kind);
