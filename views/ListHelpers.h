// How every list window sets up its controls: combo boxes of fixed texts and grids with
// one header row of read-only column titles.
#pragma once

#include "framework/Controls.h"
#include "grid/GridCtrl.h"

// Empties the combo box and adds the texts in order; the program's combo boxes do not
// sort, so an item's index is its index in texts. Returns the number of items.
int FillComboBox(CComboBox* combo, const char* const* texts, int count);

// Turns an empty grid (new, or emptied with DeleteAllCells) into exactly one fixed header
// row of count read-only titles with their widths in pixels.
BOOL SetGridColumns(CGridCtrl* grid, const char* const* titles, int count, const int* widths);

// Makes the grid a list of whole read-only rows: a click chooses a row, and Tab moves on
// to the window's next control rather than from cell to cell, where it would be trapped.
void SetRowList(CGridCtrl* grid);

// The access rights in the order of their values (Pass 0, Block 1, Ask 2), for every
// combo box of access rights.
extern const char* const kAccessTexts[3];

// The column sets of the lists; the views that restore default widths use the same arrays.
struct GridColumnSet {
    const char* const* titles;
    const int* widths;
    int count;
};
extern const GridColumnSet kProgramFilterColumns;
extern const GridColumnSet kBannedSitesColumns;
extern const GridColumnSet kPopupExceptionColumns;
extern const GridColumnSet kLogViewColumns;
extern const GridColumnSet kNetStateColumns;

inline BOOL SetGridColumns(CGridCtrl* grid, const GridColumnSet& columns) {
    return SetGridColumns(grid, columns.titles, columns.count, columns.widths);
}
