// CGridCellCombo: a text cell edited through a drop-down list laid over it
// (CGridInPlaceList, a combo box, with its edit part CGridInPlaceListEdit). An editable
// cell shows a drop-down arrow at its right.
#pragma once

#include "GridCell.h"
#include "framework/Controls.h"

#include <vector>

class CGridInPlaceList;

class CGridCellCombo : public CGridCell {
    DECLARE_DYNCREATE(CGridCellCombo)

public:
    void SetOptions(const std::vector<CString>& options) { m_Strings = options; }
    const std::vector<CString>& GetOptions() const { return m_Strings; }
    // Combo-box style bits of the list: CBS_DROPDOWN (the start), CBS_DROPDOWNLIST...
    void SetStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetStyle() const { return m_dwStyle; }

    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;
    CSize GetCellExtent(CDC* dc) override;
    // FALSE, with the cell not editing, when the list cannot be opened.
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT start) override;
    void EndEdit() override;
    // The list's edit part while a list is open and has one.
    CWnd* GetEditWnd() const override;
    void OnEndEdit() override;

private:
    CGridInPlaceList* m_pList = nullptr;  // the open list; it deletes itself
    std::vector<CString> m_Strings;
    DWORD m_dwStyle = CBS_DROPDOWN;
};

// The edit part of the list: keys that end editing go on to the list.
class CGridInPlaceListEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWindow) override;

private:
    CGridInPlaceList* OwnerList() const;
    void Forward(UINT message, UINT key, UINT repeat, UINT flags);
};

class CGridInPlaceList : public CComboBox {
public:
    // Opens a list over rect (grown downward for its drop-down), a child of parent with
    // id, holding options with text chosen; first is the key that started editing. Null
    // when the window cannot be made.
    static CGridInPlaceList* Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                                  COLORREF text, COLORREF back, const std::vector<CString>& options,
                                  LPCSTR initial, UINT first);

    // Reports the text to the owner once and closes the window.
    void EndEdit();
    CWnd* GetEditPart() { return m_edit.GetSafeHwnd() ? &m_edit : nullptr; }
    UINT GetLastKey() const { return m_nLastChar; }

    void OnKillFocus(CWnd* newWindow) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    UINT OnGetDlgCode() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static constexpr UINT kEditPartId = 1001;

protected:
    void PostNcDestroy() override;

private:
    CGridInPlaceList(int row, int col, COLORREF text, COLORREF back, LPCSTR initial);
    ~CGridInPlaceList() override = default;
    void Start(DWORD style, UINT first);
    void LeaveWith(UINT key);
    // The widest option plus a scroll bar and a "0", at most 200 pixels.
    int DroppedWidth();

    CGridInPlaceListEdit m_edit;
    int m_nNumLines = 4;
    CString m_sInitText;
    int m_nRow;
    int m_nCol;
    UINT m_nLastChar = 0;
    bool m_bExitOnArrows = false;
    COLORREF m_crForeClr;
    COLORREF m_crBackClr;
    bool m_bEnded = false;
    bool m_bOpened = false;
};
