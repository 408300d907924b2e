// CGridCell, the plain text cell every grid is made of unless its owner picks another
// type, and CGridDefaultCell, which holds a grid's default attributes for one kind of
// cell (normal, fixed column, fixed row, fixed corner).
#pragma once

#include "GridCellBase.h"

#include <memory>

class CGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CGridCell)

public:
    CGridCell() = default;
    ~CGridCell() override = default;

    void SetText(LPCSTR text) override { m_strText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF colour) override { m_crFgClr = colour; }
    void SetBackClr(COLORREF colour) override { m_crBkClr = colour; }
    void SetFont(const LOGFONTA* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int, int) override {}

    LPCSTR GetText() const override { return m_strText; }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONTA* GetFont() const override;
    // With a font of its own: a font object shared by all such cells, valid until the
    // grid's next paint begins.
    CFont* GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    UINT GetMargin() const override;

    bool IsDefaultFont() const override { return !m_plfFont; }
    bool IsEditing() const override { return m_bEditing; }

    using CGridCellBase::operator=;
    CGridCell& operator=(const CGridCell& other) {
        CGridCellBase::operator=(other);
        return *this;
    }
    // Item data keeps its value.
    void Reset() override;
    // Opens the in-place editor over rect (already open: a character typed goes to it);
    // FALSE, with the cell not editing, when the editor's window cannot be made.
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT start) override;
    void EndEdit() override;
    void OnEndEdit() override;

    // Frees the shared font objects of cells with fonts of their own; the grid does it
    // when a paint begins.
    static void ReleaseSharedFonts();

protected:
    CString m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    DWORD m_nFormat = static_cast<DWORD>(-1);
    COLORREF m_crFgClr = GridColorDefault;
    COLORREF m_crBkClr = GridColorDefault;
    std::unique_ptr<LOGFONTA> m_plfFont;
    UINT m_nMargin = static_cast<UINT>(-1);
    bool m_bEditing = false;
    CGridCtrl* m_pGrid = nullptr;
    CWnd* m_pEditWnd = nullptr;  // the open in-place editor; it deletes itself
};

class CGridDefaultCell : public CGridCell {
    DECLARE_DYNCREATE(CGridDefaultCell)

public:
    // Takes the system's message font, which also sets the margin and the size.
    CGridDefaultCell();
    ~CGridDefaultCell() override = default;

    void SetData(LPARAM) override {}
    void SetState(DWORD) override {}
    DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
    // Re-makes the font object and measures margin (one blank), width and height
    // (" XXXXXXXXXXXX ", one and a half lines) with it; null is ignored.
    void SetFont(const LOGFONTA* font) override;
    const LOGFONTA* GetFont() const override { return m_plfFont.get(); }
    CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }

    virtual DWORD GetStyle() const { return m_dwStyle; }
    virtual void SetStyle(DWORD style) { m_dwStyle = style; }
    virtual int GetWidth() const { return m_Size.cx; }
    virtual int GetHeight() const { return m_Size.cy; }
    virtual void SetWidth(int width) { m_Size.cx = width; }
    virtual void SetHeight(int height) { m_Size.cy = height; }

protected:
    CSize m_Size{30, 10};
    CFont m_Font;
    DWORD m_dwStyle = 0;
};
