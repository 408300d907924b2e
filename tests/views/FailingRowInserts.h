// Grids whose row inserts fail, as they do when the system is out of memory, for the
// views that must keep their rows and icons in step all the same.
#pragma once

#include "grid/GridCtrl.h"
#include "tests/skin/SkinTestWindows.h"

// While it lives, every row inserted into the grid fails, and the message box in which
// the grid reports the failed allocation is not made. The grid's cells are plain cells
// again afterwards.
class CFailingRowInserts {
public:
    explicit CFailingRowInserts(CGridCtrl& grid);
    ~CFailingRowInserts();
    CFailingRowInserts(const CFailingRowInserts&) = delete;
    CFailingRowInserts& operator=(const CFailingRowInserts&) = delete;

private:
    CGridCtrl& m_grid;
    CRefusedWindowClass m_noMessageBox{"#32770"};
};
