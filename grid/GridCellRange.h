// A cell position and a rectangle of cells of a grid. (-1, -1) is no cell and
// (-1, -1, -1, -1) no range; whether either lies inside a given grid is the grid's question.
#pragma once

class CGridCellId {
public:
    CGridCellId() = default;
    CGridCellId(int nRow, int nCol) : row(nRow), col(nCol) {}

    // Both parts set; the grid checks them against its counts.
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CGridCellId& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CGridCellId& other) const { return !(*this == other); }

    int row = -1;
    int col = -1;
};

class CGridCellRange {
public:
    CGridCellRange() = default;
    CGridCellRange(int minRow, int minCol, int maxRow, int maxCol) { Set(minRow, minCol, maxRow, maxCol); }

    void Set(int minRow, int minCol, int maxRow, int maxCol) {
        m_nMinRow = minRow;
        m_nMinCol = minCol;
        m_nMaxRow = maxRow;
        m_nMaxCol = maxCol;
    }
    // All bounds set and each maximum at or past its minimum.
    bool IsValid() const {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    bool InRange(int row, int col) const {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    bool InRange(const CGridCellId& cell) const { return InRange(cell.row, cell.col); }
    CGridCellId GetTopLeft() const { return CGridCellId(m_nMinRow, m_nMinCol); }
    bool operator==(const CGridCellRange& other) const {
        return m_nMinRow == other.m_nMinRow && m_nMinCol == other.m_nMinCol && m_nMaxRow == other.m_nMaxRow &&
               m_nMaxCol == other.m_nMaxCol;
    }
    bool operator!=(const CGridCellRange& other) const { return !(*this == other); }

    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    void SetMinRow(int row) { m_nMinRow = row; }
    void SetMinCol(int col) { m_nMinCol = col; }
    void SetMaxRow(int row) { m_nMaxRow = row; }
    void SetMaxCol(int col) { m_nMaxCol = col; }

private:
    int m_nMinRow = -1;
    int m_nMinCol = -1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
};
