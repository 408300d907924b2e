// CGridCellBase: what every cell of a CGridCtrl is. It holds the state bits and carries
// the drawing, measuring and mouse logic shared by all cell types; the attributes
// themselves (text, colours, font...) live in the derived classes.
#pragma once

#include "framework/Gdi.h"
#include "framework/Platform.h"
#include "framework/RuntimeClass.h"
#include "framework/String.h"
#include "framework/Types.h"

class CDC;
class CGridCtrl;
class CWnd;

// The state bits of a cell.
enum GridCellState : DWORD {
    GVIS_FOCUSED = 0x01,
    GVIS_SELECTED = 0x02,
    GVIS_DROPHILITED = 0x04,
    GVIS_READONLY = 0x08,
    GVIS_FIXED = 0x10,  // a header cell; the skinned cell types read it as disabled
    GVIS_FIXEDROW = 0x20,
    GVIS_FIXEDCOL = 0x40,
    GVIS_MODIFIED = 0x80,
};

// In a cell's text or back colour: take the default cell's colour.
constexpr COLORREF GridColorDefault = 0xFF000000;

// What starts an in-place edit: a character typed to the grid, or a key marked by
// GridEditKey (VK_LBUTTON for a click or F2, the key that ended the edit before). The
// mark keeps a key apart from the character of the same code: VK_LEFT is '%'.
constexpr UINT GridEditKeyMark = 0x10000;
constexpr UINT GridEditKey(UINT key) { return key | GridEditKeyMark; }
constexpr bool IsGridEditKey(UINT start) { return (start & GridEditKeyMark) != 0; }

class CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)

public:
    CGridCellBase() = default;
    ~CGridCellBase() override = default;

    virtual void SetText(LPCSTR text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) { m_nState = state; }
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF colour) = 0;
    virtual void SetBackClr(COLORREF colour) = 0;
    // Null drops the cell's own font: it then uses its default cell's.
    virtual void SetFont(const LOGFONTA* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    // The grid tells a cell where it is before each draw.
    virtual void SetCoords(int row, int col) = 0;

    virtual LPCSTR GetText() const = 0;
    virtual LPCSTR GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const { return m_nState; }
    // The cell's own value, resolved against its default cell; -1 without one.
    virtual DWORD GetFormat() const = 0;
    // The stored value, which may be GridColorDefault.
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONTA* GetFont() const = 0;
    virtual CFont* GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual CWnd* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    // Chosen by the fixed-row and fixed-column bits; null without a grid.
    virtual CGridCellBase* GetDefaultCell() const;

    virtual bool IsDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;
    virtual bool IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    virtual bool IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    virtual bool IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
    virtual bool IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
    virtual bool IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    virtual bool IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    virtual bool IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
    virtual bool IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

    // Copies every attribute through the other cell's getters, so that format and margin
    // arrive resolved against the other cell's default cell.
    virtual CGridCellBase& operator=(const CGridCellBase& other);
    virtual void Reset() { m_nState = 0; }

    // rect is the cell's rectangle (inclusive right and bottom) in dc; erase paints the
    // background even when the cell uses the default back colour.
    virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE);
    virtual BOOL GetTextRect(LPRECT rect);
    virtual BOOL GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }
    // Without dc one of the grid's window is taken when there is a text.
    virtual CSize GetTextExtent(LPCSTR text, CDC* dc = nullptr);
    virtual CSize GetCellExtent(CDC* dc);

    // start is a typed character or a GridEditKey.
    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT start);
    virtual BOOL ValidateEdit(LPCSTR text);
    virtual void EndEdit() {}
    // The cell on a printer DC: no selection or focus, colours when the grid prints them.
    virtual BOOL PrintCell(CDC* dc, int row, int col, CRect rect);
    virtual void OnEndEdit() {}

    // Points are relative to the cell's top-left corner.
    virtual void OnMouseHover(CPoint point);
    virtual void OnClick(CPoint point);
    virtual void OnClickDown(CPoint point);
    virtual void OnRClick(CPoint point);
    virtual void OnDblClick(CPoint point);
    virtual BOOL OnSetCursor();

protected:
    // The colours the cell is drawn with: its own, else its default cell's; a back colour
    // of its own always paints (erase set).
    void DrawColours(const CGridCellBase& defaultCell, COLORREF& text, COLORREF& back, BOOL& erase) const;
    // The background in the skin's look: the skin's selection colours for a selected cell,
    // the focus frame around the focus cell (rect ends inside it), else the back colour
    // when erase is set. text becomes the colour a text takes on it.
    void PaintSkinnedBackground(CDC* dc, CRect& rect, BOOL erase, COLORREF back, COLORREF& text);
    // The header's sort arrow at the right of rect, which then ends left of it; nothing
    // when the arrow does not fit.
    void DrawSortArrow(CDC* dc, CRect& rect);
    // The image of the grid's image list this cell shows: its size, or false.
    bool GetImageSize(CSize& size) const;

    DWORD m_nState = 0;

private:
    CGridCellBase(const CGridCellBase&) = delete;
};
