// CGridCtrl: the scrolling cell grid of every list window. It stores rows of cells
// (any class derived from CGridCellBase), one height per row and one width per column,
// four default cells that carry the defaults of all cells, the selection and the focus
// cell, and the skin's colours and cell images.
//
// Out-of-range rows and columns make every operation return false, 0 or -1 and change
// nothing. Grid operations run on the UI thread only.
//
// A dialog template holds the grid as a custom control of class "MFCGridCtrl"; the
// grid's constructor registers that class, so the grid object must exist before its
// dialog is created, and binding the control (SubclassDlgItem, DDX_Control) sets it up.
#pragma once

#include "GridCell.h"
#include "GridCellRange.h"
#include "framework/Dc.h"
#include "framework/Wnd.h"
#include "skin/SkinRecords.h"
#include "GridTitleTip.h"
#include "GridOleDropTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CImageList;

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

// Which fields of a GridItemRecord apply.
enum GridItemMask : UINT {
    GVIF_TEXT = 0x01,
    GVIF_IMAGE = 0x02,
    GVIF_PARAM = 0x04,
    GVIF_STATE = 0x08,
    GVIF_BKCLR = 0x10,
    GVIF_FGCLR = 0x20,
    GVIF_FORMAT = 0x40,
    GVIF_FONT = 0x80,
    GVIF_MARGIN = 0x100,
};

// The attributes of one cell as a whole, for CGridCtrl::SetItem.
struct GridItemRecord {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = GridColorDefault;
    COLORREF crFgClr = GridColorDefault;
    LPARAM lParam = 0;
    LOGFONTA lfFont = {};
    UINT nMargin = 0;
    CString strText;
};

// A WM_NOTIFY about one cell: the owner completes it in virtual mode (LVN_GETDISPINFO),
// the in-place editors send it to the grid when an edit ends (LVN_ENDLABELEDIT).
struct GridDisplayRequest {
    NMHDR hdr = {};
    GridItemRecord item;
};

// Completes a display request in virtual mode in place of the owner's notification.
using GridDisplayCallback = BOOL (*)(GridDisplayRequest* request, LPARAM data);

// The skinned cell images the grid caches, one image and one mask strip per kind.
enum GridCellImageKind { GridImageCheck = 0, GridImageButton = 1, GridImageRadio = 2 };

// Which grid lines are drawn.
enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// Which rows AutoSizeColumn measures.
enum GridAutoSizeStyle { GVS_DEFAULT = 0, GVS_HEADER = 1, GVS_DATA = 2, GVS_BOTH = 3 };

// The grid's memory DC over a paint DC: draws into a bitmap of the clip box and copies it
// to the paint DC when destroyed. A printer DC is drawn into directly.
class CGridMemDC : public CDC {
public:
    explicit CGridMemDC(CDC* paintDc);
    ~CGridMemDC() override;

private:
    CBitmap m_bitmap;
    CDC* m_pDC;
    CRect m_rect;
    HGDIOBJ m_oldBitmap = nullptr;
    bool m_bMemDC = false;
};

// The WM_NOTIFY a grid sends its owner about one cell (NM_CLICK, LVN_ITEMCHANGED...).
// It lives only while the message is sent.
struct GridCellNotify {
    NMHDR hdr = {};
    int iRow = -1;
    int iColumn = -1;
};

// The WM_NOTIFY LVN_ODCACHEHINT of virtual mode: the cells the grid is about to read.
struct GridCacheHint {
    NMHDR hdr = {};
    CGridCellRange range;
};

// What a print job tells the grid's printing steps: the page and the area to fill.
struct CGridPrintInfo {
    CRect m_rectDraw;
    UINT m_nCurPage = 1;
    UINT m_nMaxPage = 0;
};

class CGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CGridCtrl)

public:
    // Every owner passes zeros and sizes the grid later.
    CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CGridCtrl() override;

    // Registers "MFCGridCtrl" once per module; FALSE when it cannot (the constructor then
    // throws the resource exception).
    static BOOL RegisterWindowClass();
    // A grid window of its own (not from a template).
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_TABSTOP | WS_VISIBLE);
    BOOL InitWindow();

    // Counts and cells.
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    // ignored: kept for callers written against the list control's interface. position -1
    // appends; the result is the new row or -1. No repaint is requested.
    int InsertRow(LPCSTR heading, int ignored = 1, int position = -1);
    BOOL DeleteRow(int row);
    BOOL DeleteAllCells();
    // The class must derive from CGridCellBase and be creatable; the new cell takes over
    // the old one's attributes.
    BOOL SetCellType(int row, int col, const CRuntimeClass* cellClass);
    BOOL SetDefaultCellType(const CRuntimeClass* cellClass);
    CGridCellBase* GetCell(int row, int col) const;
    bool IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    bool IsValid(const CGridCellId& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CGridCellRange& range) const;

    // Default cells.
    CGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;

    // Items.
    BOOL SetItem(const GridItemRecord* item);
    BOOL SetItemText(int row, int col, LPCSTR text, int ignored = 1);
    CString GetItemText(int row, int col) const;
    BOOL SetItemData(int row, int col, LPARAM data);
    LPARAM GetItemData(int row, int col) const;
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col) const;
    BOOL SetItemBkColour(int row, int col, COLORREF colour = GridColorDefault);
    BOOL SetItemFgColour(int row, int col, COLORREF colour = GridColorDefault);
    void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
    BOOL GetModified(int row = -1, int col = -1) const;
    // The text's size in the cell's font, margins included.
    CSize GetTextExtent(int row, int col, LPCSTR text);

    // Modes and appearance.
    void SetListMode(BOOL listMode = TRUE);
    BOOL GetListMode() const { return m_bListMode; }
    void SetVirtualMode(BOOL virtualMode);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    void SetCallbackFunc(GridDisplayCallback callback, LPARAM data) {
        m_pfnCallback = callback;
        m_lParam = data;
    }
    void SetSkinnedDraw(BOOL skinned = TRUE) { m_bSkinnedDraw = skinned; }
    BOOL GetSkinnedDraw() const { return m_bSkinnedDraw; }
    // The owner's records of the skin section "Grid_Cell"; they must outlive the grid's use.
    void SetSkinBlock(const GridSkinBlock* block) { m_pSkinBlock = block; }
    const GridSkinBlock* GetSkinBlock() const { return m_pSkinBlock; }
    void SetButtonBlock(const GridButtonBlock* block) { m_pButtonBlock = block; }
    const GridButtonBlock* GetButtonBlock() const { return m_pButtonBlock; }
    void SetImageList(CImageList* list) { m_pImageList = list; }
    CImageList* GetImageList() const { return m_pImageList; }
    void SetGridBkColor(COLORREF colour) { m_crGridBkColour = colour; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetGridLineColor(COLORREF colour) { m_crGridLineColour = colour; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridLines(int lines) { m_nGridLines = lines; }
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(BOOL editable = TRUE) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetSingleRowSelection(BOOL single = TRUE) { m_bSingleRowSelection = single; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void SetSingleColSelection(BOOL single = TRUE) { m_bSingleColSelection = single; }
    BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
    void EnableSelection(BOOL enable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void SetTrackFocusCell(BOOL track) { m_bTrackFocusCell = track; }
    BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetFrameFocusCell(BOOL frame) { m_bFrameFocus = frame; }
    BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
    void SetRedraw(BOOL allow, BOOL resetScrollBars = FALSE);
    BOOL GetRedraw() const { return m_bAllowDraw; }
    void SetDoubleBuffering(BOOL buffer = TRUE) { m_bDoubleBuffer = buffer; }
    BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
    void SetAutoSizeStyle(int style = GVS_BOTH) { m_nAutoSizeColumnStyle = style; }
    int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
    // Negative values keep the margin as it was.
    void SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap);
    void Refresh();

    // Selection and focus.
    BOOL IsCellSelected(int row, int col) const;
    BOOL IsCellSelected(const CGridCellId& cell) const { return IsCellSelected(cell.row, cell.col); }
    CGridCellRange GetSelectedRange() const;
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
    void ClearSelection();
    CGridCellId GetFocusCell() const { return m_idCurrentCell; }
    // A row or column in the fixed area moves to the first one past it. Returns the
    // previous focus cell.
    CGridCellId SetFocusCell(int row, int col);
    CGridCellId SetFocusCell(const CGridCellId& cell) { return SetFocusCell(cell.row, cell.col); }
    BOOL IsCellEditable(int row, int col) const;
    BOOL IsCellEditable(const CGridCellId& cell) const { return IsCellEditable(cell.row, cell.col); }

    // Sorting; nothing in the program sorts, but a header click could.
    using CompareFunc = int (*)(const CGridCellBase* a, const CGridCellBase* b, LPARAM data);
    void SetCompareFunction(CompareFunc compare) { m_pfnCompare = compare; }
    void SetSortColumn(int col);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortAscending() const { return m_bAscending; }
    BOOL SortTextItems(int col, BOOL ascending, LPARAM data = 0);
    BOOL SortItems(CompareFunc compare, int col, BOOL ascending, LPARAM data = 0);
    static int CompareCellText(const CGridCellBase* a, const CGridCellBase* b, LPARAM data);

    // Geometry (pixels; a size of 0 hides a row or column).
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualHeight() const;
    long GetVirtualWidth() const;
    BOOL GetCellOrigin(int row, int col, LPPOINT point);
    BOOL GetCellOrigin(const CGridCellId& cell, LPPOINT point) { return GetCellOrigin(cell.row, cell.col, point); }
    BOOL GetCellRect(int row, int col, LPRECT rect);
    BOOL GetCellRect(const CGridCellId& cell, LPRECT rect) { return GetCellRect(cell.row, cell.col, rect); }
    CGridCellId GetCellFromPoint(CPoint point, BOOL allowFixedCells = FALSE);
    CGridCellId GetTopLeftNonFixedCell(BOOL forceRecalculation = FALSE);
    CGridCellRange GetVisibleNonFixedCellRange(LPRECT rect = nullptr, BOOL forceRecalculation = FALSE);
    BOOL IsCellVisible(int row, int col);
    BOOL IsCellVisible(const CGridCellId& cell) { return IsCellVisible(cell.row, cell.col); }
    BOOL AutoSizeColumn(int col, UINT style = GVS_DEFAULT, BOOL resetScroll = TRUE);
    BOOL AutoSizeRow(int row, BOOL resetScroll = TRUE);

    // Painting.
    virtual void OnDraw(CDC* dc);
    void FillBackground(CDC* dc);
    // Invalidates the cell; false when it is not in view.
    BOOL RedrawCell(int row, int col);
    BOOL RedrawCell(const CGridCellId& cell) { return RedrawCell(cell.row, cell.col); }
    BOOL PaintCellNow(int row, int col, CDC* dc = nullptr);
    BOOL PaintCellNow(const CGridCellId& cell, CDC* dc = nullptr) { return PaintCellNow(cell.row, cell.col, dc); }

    // Scrolling.
    void ResetScrollBars();
    void ShowScrollBars(UINT bar, BOOL show = TRUE);
    int GetScrollPos32(int bar, BOOL getTrackPos = FALSE);
    BOOL SetScrollPos32(int bar, int position, BOOL redraw = TRUE);
    void EnsureVisible(int row, int col);
    void EnsureVisible(const CGridCellId& cell) { EnsureVisible(cell.row, cell.col); }
    // Rows per wheel notch; -1 when the system scrolls by pages.
    int GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }

    // The skinned cells' images, cut from the skin sheets when the owner applies a skin.
    void SetCellImage(CBitmap* sheet, const RECT& rect, int kind);
    void SetCellMask(CBitmap* sheet, const RECT& rect, int kind);
    // Or made by source, which fills the image and the mask of the kind (bitmaps
    // compatible with reference), when a cell first asks for them: a list that is
    // never shown makes none. Replaces what the kind held.
    using CellImageSource = std::function<void(CDC* reference, CBitmap& image, CBitmap& mask)>;
    void SetCellImageSource(int kind, CellImageSource source);
    CDC* GetCellImageDC(int mask, int kind) const;
    LPRECT GetCellImageRect(LPRECT rect, int kind) const;
    LPRECT GetCellActiveRect(LPRECT rect, int kind) const;
    // The first row past the header whose column-0 and column-1 cells hold these item
    // data; -1 when there is none.
    int FindRowByData(LPARAM first, LPARAM second) const;

    // Ends any in-place editing.
    virtual void EndEditing();
    // The cell whose in-place editor is open; (-1, -1) for none.
    CGridCellId GetEditingCell() const;
    // Where cells measure texts when no DC is given: a screen DC of the grid's own.
    CDC* GetMeasureDC();

    // Grid overrides of the window.
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // A font given to the grid becomes the font of its four default cells.
    void OnSetFont(HFONT font, BOOL redraw) override;
    HFONT OnGetFont() override;
    // Default colours that follow the system's keep following it; the owner's stay.
    void OnSysColorChange() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The registry value "WheelScrollLines" as the number it spells; size is the number
    // of bytes read, and nothing past it is looked at. defaultLines when it spells none.
    static int ParseWheelScrollLines(const char* data, DWORD size, int defaultLines);
    // The value "WheelScrollLines" of the key, read as at most 128 bytes of text.
    static int ReadRegistryWheelLines(HKEY root, LPCSTR subkey, int defaultLines);

    // ---- Mouse, keys and the owner's notifications ----------------------------------
    // The owner's answer to a WM_NOTIFY with a GridCellNotify; 0 without a window or owner.
    LRESULT SendNotifyToOwner(int row, int col, int code) const;
    LRESULT SendCacheHint(const CGridCellRange& range) const;
    BOOL IsOverColumnDivider(CPoint point);
    BOOL IsOverRowDivider(CPoint point);
    // point minus the cell's origin; (0, 0) when the cell has none.
    CPoint GetCellRelativePoint(int row, int col, CPoint point);
    CPoint GetCellRelativePoint(const CGridCellId& cell, CPoint point) {
        return GetCellRelativePoint(cell.row, cell.col, point);
    }
    int GetMouseMode() const { return m_MouseMode; }
    void SetHandleTabKey(BOOL handle = TRUE) { m_bHandleTabKey = handle; }
    void EnableTitleTips(BOOL enable = TRUE) { m_bTitleTips = enable; }
    void SetTitleTipColours(COLORREF back, COLORREF text) {
        m_crTTipBackClr = back;
        m_crTTipTextClr = text;
    }
    void SetColumnResize(BOOL allow = TRUE) { m_bAllowColumnResize = allow; }
    void SetRowResize(BOOL allow = TRUE) { m_bAllowRowResize = allow; }
    void EnableDragAndDrop(BOOL allow = TRUE) { m_bAllowDragAndDrop = allow; }
    void SetHeaderSort(BOOL sort = TRUE) { m_bSortOnClick = sort; }
    void SetFixedRowSelection(BOOL select = TRUE) { m_bFixedRowSelection = select; }
    void SetFixedColumnSelection(BOOL select = TRUE) { m_bFixedColumnSelection = select; }
    CGridTitleTip& GetTitleTip() { return m_TitleTip; }
    CGridOleDropTarget& GetDropTarget() { return m_DropTarget; }
    // The cell that got the last hover call; (-1, -1) once the pointer has left the grid.
    CGridCellId GetHoverCell() const { return m_idHoverCell; }

    // ---- Selection -----------------------------------------------------------------------
    // Bounds in the fixed area move to the first cell past it. select TRUE replaces the
    // selection (keeping the cells held with Ctrl); FALSE unselects the rectangle only.
    void SelectRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                     BOOL select = TRUE);
    void SelectRange(const CGridCellRange& range, BOOL forceRepaint = FALSE, BOOL select = TRUE) {
        SelectRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), forceRepaint, select);
    }
    void SelectAllCells();
    void SelectRows(CGridCellId cell, BOOL forceRepaint = FALSE, BOOL select = TRUE);
    void SelectColumns(CGridCellId cell, BOOL forceRepaint = FALSE, BOOL select = TRUE);
    void SelectCells(CGridCellId cell, BOOL forceRepaint = FALSE, BOOL select = TRUE);
    void OnSelecting(const CGridCellId& cell);

    // ---- Text exchange and drag and drop -----------------------------------------------
    virtual void ClearSelectedText();
    // The selected cells as tab- and newline-separated text; null without a selection.
    virtual COleDataSource* CopySelectionText();
    virtual BOOL PasteText(CGridCellId cell, COleDataObject* data, BOOL selectPasted = TRUE);
    virtual void OnBeginDrag();
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    // What the edit commands may do now.
    BOOL OnUpdateEditCopy() const;
    BOOL OnUpdateEditCut() const;
    BOOL OnUpdateEditPaste();
    BOOL OnUpdateEditSelectAll() const { return m_bEnableSelection; }
    // With the owner's consent (LVN_BEGINLABELEDIT, then LVN_ENDLABELEDIT).
    void ChangeCellText(int row, int col, LPCSTR text);

    // ---- Printing -------------------------------------------------------------------------
    // Prints on a printer the user picks.
    virtual void Print();
    virtual void OnBeginPrinting(CDC* dc, CGridPrintInfo* info);
    virtual void OnPrint(CDC* dc, CGridPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CGridPrintInfo* info);
    virtual void PrintColumnHeadings(CDC* dc, CGridPrintInfo* info);
    virtual void PrintHeader(CDC* dc, CGridPrintInfo* info);
    virtual void PrintFooter(CDC* dc, CGridPrintInfo* info);
    virtual void PrintRowButtons(CDC* dc, CGridPrintInfo* info);

    // ---- Header clicks and the drag image -------------------------------------------------
    // A picture of the focus cell for a drag; null when it cannot be made.
    virtual CImageList* CreateDragImage(CPoint* hotSpot);
    virtual void OnFixedColumnClick(CGridCellId& cell);
    virtual void OnFixedRowClick(CGridCellId& cell);

    // ---- In-place editing ---------------------------------------------------------------
    // Opens the cell's editor when the cell is editable and the owner agrees; start is the
    // character typed or the GridEditKey that started it.
    virtual void OnEditCell(int row, int col, CPoint point, UINT start);
    virtual void OnEndEditCell(int row, int col, CString text);
    virtual BOOL ValidateEdit(int row, int col, LPCSTR text);

    // ---- Window messages of the input side ----------------------------------------------
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnTimer(UINT_PTR id) override;
    void OnCaptureChanged(CWnd* window) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnImeChar(UINT ch, UINT repeat, UINT flags) override;
    UINT OnGetDlgCode() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnNcDestroy() override;
    BOOL GetShadedPrintOut() const { return m_bShadedPrintOut; }

protected:
    void PreSubclassWindow() override;

    virtual CGridCellBase* CreateCell(int row, int col);
    virtual void DestroyCell(int row, int col);

    void SetupDefaultCells();
    void ResetSelectedRange();
    LRESULT SendDisplayRequest(GridDisplayRequest* request);
    CGridCellBase* GetVirtualCell(int row, int col) const;
    BOOL SortRange(CompareFunc compare, int col, BOOL ascending, LPARAM data, int low, int high);
    void SwapRows(int a, int b);
    // One step of the horizontal or vertical bar by a scroll code; the codes of both bars
    // share their values (SB_LINELEFT is SB_LINEUP...).
    void Scroll(int bar, UINT code);
    // The client area as it would be without the scroll bars.
    CRect ClientRectWithoutBars();
    // The bars and borders are drawn again with the next paint.
    void InvalidateFrame();
    // The client area right of the fixed columns or below the fixed rows.
    void InvalidateScrolledArea(int bar);
    int ReadMouseScrollLines() const;

    // The skin and its images.
    const GridSkinBlock* m_pSkinBlock = nullptr;
    const GridButtonBlock* m_pButtonBlock = nullptr;
    // A memory DC with one bitmap selected: a strip cut from a skin sheet.
    class CImageSlot {
    public:
        CImageSlot() = default;
        ~CImageSlot() { Free(); }
        CImageSlot(const CImageSlot&) = delete;
        CImageSlot& operator=(const CImageSlot&) = delete;
        void Free();
        bool Fill(CDC* reference, CBitmap& bitmap);
        CDC* Get() { return m_dc.m_hDC ? &m_dc : nullptr; }

    private:
        CDC m_dc;
        CBitmap m_bitmap;
        HGDIOBJ m_previous = nullptr;
    };
    CImageSlot m_ImageCache[6];  // image and mask of each GridCellImageKind
    CellImageSource m_ImageSources[3];  // what makes a kind's pair when first asked for
    void MakeCellImages(int kind);

    // Colours.
    COLORREF m_crGridBkColour;
    COLORREF m_crGridLineColour = RGB(192, 192, 192);
    COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;  // as read last
    COLORREF m_crTTipBackClr = GridColorDefault;
    COLORREF m_crTTipTextClr = GridColorDefault;

    // Virtual mode.
    BOOL m_bVirtualMode = FALSE;
    LPARAM m_lParam = 0;
    GridDisplayCallback m_pfnCallback = nullptr;

    // Behaviour.
    int m_nGridLines = GVL_BOTH;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bSingleColSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bFixedRowSelection = TRUE;
    BOOL m_bFixedColumnSelection = TRUE;
    BOOL m_bSortOnClick = FALSE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bTitleTips = TRUE;
    int m_nBarState = 0;  // 1 horizontal bar shown, 2 vertical bar shown
    BOOL m_bWysiwygPrinting = FALSE;
    BOOL m_bHiddenColUnhide = TRUE;
    BOOL m_bHiddenRowUnhide = TRUE;
    BOOL m_bAllowColHide = TRUE;
    BOOL m_bAllowRowHide = TRUE;
    BOOL m_bTrackFocusCell = TRUE;
    BOOL m_bFrameFocus = TRUE;
    int m_nAutoSizeColumnStyle = GVS_BOTH;
    BOOL m_bSkinnedDraw = FALSE;

    // Cells and sizes.
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    std::vector<UINT> m_arRowHeights;
    std::vector<UINT> m_arColWidths;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    const CRuntimeClass* m_pRtcDefault;
    CGridDefaultCell m_cellDefault;
    CGridDefaultCell m_cellFixedColDef;
    CGridDefaultCell m_cellFixedRowDef;
    CGridDefaultCell m_cellFixedRowColDef;
    CImageList* m_pImageList = nullptr;
    using GridRow = std::vector<std::unique_ptr<CGridCellBase>>;
    std::vector<std::unique_ptr<GridRow>> m_RowData;

    // Mouse.
    int m_nRowsPerWheelNotch;

    // Drawing.
    bool m_bFramePending = false;  // the frame is invalid and will be painted
    // A nested WM_SIZE (the bars appearing change the client area) must not reset the
    // bars again while they are being reset.
    bool m_bSizing = false;
    // The window's frame around the client area, without bars, for the style it was
    // worked out for.
    struct {
        bool known;
        DWORD style;
        DWORD exStyle;
        CRect size;
    } m_frame = {false, 0, 0, CRect()};
    CDC m_measureDc;

    // Focus, selection and the cached top-left cell. Selection keys hold the whole row
    // and column, so no two cells of a grid share one.
    CGridCellId m_idCurrentCell;
    CGridCellId m_idTopLeftCell;
    using SelectionMap = std::unordered_map<uint64_t, CGridCellId>;
    static uint64_t SelectionKey(int row, int col) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
    }
    SelectionMap m_SelectedCellMap;
    SelectionMap m_PrevSelectedCellMap;

    // Sorting.
    BOOL m_bAscending = TRUE;
    int m_nSortColumn = -1;
    CompareFunc m_pfnCompare = nullptr;

    // Printing.
    BOOL m_bShadedPrintOut = TRUE;
    int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
        m_nBottomMargin = 1, m_nGap = 1;
    // ---- Input state ------------------------------------------------------------------------
    enum GridMouseMode {
        MOUSE_NOTHING,
        MOUSE_SELECT_ALL,
        MOUSE_SELECT_COL,
        MOUSE_SELECT_ROW,
        MOUSE_SELECT_CELLS,
        MOUSE_SCROLLING_CELLS,
        MOUSE_OVER_ROW_DIVIDE,
        MOUSE_SIZING_ROW,
        MOUSE_OVER_COL_DIVIDE,
        MOUSE_SIZING_COL,
        MOUSE_PREPARE_EDIT,
        MOUSE_PREPARE_DRAG,
        MOUSE_DRAGGING,
    };
    // The timer that scrolls and extends a selection while the button is held outside.
    static constexpr UINT_PTR kAutoScrollTimer = 513;
    // The in-place editors' control id.
    static constexpr UINT kInPlaceControlId = 8;

    void DispatchHover(CPoint point);
    // point relative to a cell the pointer may have left; a point outside every hot area
    // when the cell is out of view.
    CPoint GetHoverPoint(const CGridCellId& cell, CPoint point);
    // Asks for WM_MOUSELEAVE when the pointer leaves the window.
    void TrackMouseLeave();
    void ShowTitleTip(CPoint point);
    bool IsInTextArea(const CGridCellId& cell, CPoint point);
    void StartSizing(CPoint point, bool columns);
    // false when the sized cell has no origin: the release then ends there.
    bool EndSizing(CPoint point, bool columns);
    void InvertSizingBand(int at, bool columns);
    void OnEndInPlaceEdit(const GridDisplayRequest* request);
    // Ends in-place editing when the cell being edited lies at or past (row, col): rows or
    // columns from there on are about to move or go, and the editor reports by position.
    void EndEditingFrom(int row, int col);
    // The new text of a cell, kept when the cell and the owner accept it; now draws the
    // cell at once instead of invalidating it.
    void ApplyCellText(int row, int col, const CString& text, bool now);

    int m_MouseMode = MOUSE_NOTHING;
    BOOL m_bLMouseButtonDown = FALSE;
    BOOL m_bRMouseButtonDown = FALSE;
    CPoint m_LeftClickDownPoint;
    CPoint m_LastMousePoint;
    CGridCellId m_LeftClickDownCell;
    CGridCellId m_SelectionStartCell;
    UINT_PTR m_nTimerID = 0;
    UINT m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    BOOL m_bAllowRowResize = TRUE;
    BOOL m_bAllowColumnResize = TRUE;
    CGridTitleTip m_TitleTip;
    CGridCellId m_LastDragOverCell;
    CGridCellId m_idHoverCell;  // the cell that got the last hover call
    CGridCellId m_idEditingCell;  // where OnEditCell last opened an editor
    CGridOleDropTarget m_DropTarget;

    // ---- Printing state ---------------------------------------------------------------------
    // The printer font in bold, for the page's header and footer.
    void MakeBoldPrinterFont(CFont& font) const;
    CFont m_PrinterFont;
    CSize m_CharSize;
    int m_nPageHeight = 0;
    CSize m_LogicalPageSize;
    CSize m_PaperSize;
    int m_nPageWidth = 0;
    int m_nPageMultiplier = 1;
    int m_nPrintColumn = 0;
    int m_nCurrPrintRow = 0;
    int m_nNumPages = 0;
};
