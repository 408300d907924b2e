// A static text turned into a link: underlined, coloured by its state, with a hand
// cursor and a tooltip of its address, opened with the shell when clicked.
#pragma once

#include "../framework/Controls.h"
#include "../framework/Gdi.h"

class CHyperLink : public CStatic {
public:
    static constexpr COLORREF LinkColor = 0xFF0000;
    static constexpr COLORREF HoverColor = 0x2265F2;
    static constexpr COLORREF VisitedColor = 0xFF0000;

    CHyperLink() = default;
    ~CHyperLink() override;

    // Set before the control is subclassed; the control's text serves when empty.
    void SetURL(LPCSTR address) { m_address = address; }
    const CString& GetURL() const { return m_address; }
    void SetUnderline(bool underline) { m_underline = underline ? 1 : 0; }
    bool IsVisited() const { return m_visited != 0; }
    bool IsHovering() const { return m_hovering != 0; }
    bool HasHandCursor() const { return m_handCursor != nullptr; }
    // The colour the text is drawn in now.
    COLORREF TextColor() const;

    void OnClicked();
    void LoadHandCursor();

    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CToolTipCtrl m_tooltip;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

private:
    void CreateTooltip();
    void RedrawNow();

    COLORREF m_linkColor = LinkColor;
    COLORREF m_hoverColor = HoverColor;
    COLORREF m_visitedColor = VisitedColor;
    int m_hovering = 0;
    int m_visited = 0;
    CString m_address;
    HCURSOR m_handCursor = nullptr;
    CFont m_font;
    int m_underline = 1;
};
