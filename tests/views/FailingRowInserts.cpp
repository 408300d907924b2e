#include "FailingRowInserts.h"

#include "grid/GridCell.h"

#include <new>

namespace {

// A cell that cannot be made: the grid's insert of its row fails.
class CUnmadeCell : public CGridCell {
    DECLARE_DYNCREATE(CUnmadeCell)

public:
    CUnmadeCell() { throw std::bad_alloc(); }
};
IMPLEMENT_DYNCREATE(CUnmadeCell, CGridCell)

}  // namespace

CFailingRowInserts::CFailingRowInserts(CGridCtrl& grid) : m_grid(grid) {
    m_grid.SetDefaultCellType(RUNTIME_CLASS(CUnmadeCell));
}

CFailingRowInserts::~CFailingRowInserts() {
    m_grid.SetDefaultCellType(RUNTIME_CLASS(CGridCell));
}
