// CGridInPlaceEdit: the edit control a grid opens over a cell to change its text. It
// reports the text and the key that ended editing to the grid (WM_NOTIFY with
// LVN_ENDLABELEDIT) and closes itself; the object deletes itself with its window.
#pragma once

#include "framework/Controls.h"

// Tells the editor's owner (its parent when it has none) that editing of (row, col) ended
// with text and the key that ended it, as LVN_ENDLABELEDIT from the editor's id.
void ReportEndOfEdit(CWnd* editor, int row, int col, const CString& text, UINT lastKey);

// How an editor opens for what started the edit (a typed character or a GridEditKey):
// with the caret after the text or the whole text selected, then typing a character
// (0 for none) over it.
struct GridEditOpening {
    bool caretAtEnd;
    UINT typed;
};
GridEditOpening GridEditOpeningFor(UINT start);

class CGridInPlaceEdit : public CEdit {
public:
    // Opens an editor over rect, a child of parent with id; first is the typed character
    // or the GridEditKey that started editing. Null when the window cannot be made.
    static CGridInPlaceEdit* Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                                  LPCSTR text, UINT first);

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    UINT GetLastKey() const { return m_nLastChar; }

    // Reports the text to the owner once and closes the window.
    void EndEdit();

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWindow) override;
    UINT OnGetDlgCode() override;

protected:
    void PostNcDestroy() override;

private:
    CGridInPlaceEdit(int row, int col, LPCSTR text, UINT first, const CRect& rect);
    ~CGridInPlaceEdit() override = default;
    // Leaves editing through the grid taking the focus back.
    void LeaveWith(UINT key);
    void Start(UINT first);

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    bool m_bExitOnArrows;
    CRect m_Rect;
    bool m_bEnded = false;
    bool m_bOpened = false;  // a window gone before Open returned is deleted by Open
};
