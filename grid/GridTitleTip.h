// CGridTitleTip: a borderless pop-up over a grid cell that is too narrow for its text,
// showing the whole text while the mouse rests on the cell. Keys and presses that reach
// the tip go on to the grid, so the tip never gets in the way.
#pragma once

#include "GridCellBase.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"

class CGridTitleTip : public CWnd {
public:
    // Registers the window class "ZTitleTip" once; throws a resource exception when that fails.
    CGridTitleTip();
    ~CGridTitleTip() override;

    // Creates the window once; TRUE when it exists.
    BOOL Create(CWnd* parent);
    // rect and hover are in the parent's client coordinates; hover null means rect. Shows
    // nothing when the text fits, when no window of the program has the focus or when the
    // tip is already up. Colours may be GridColorDefault, font null (the parent's font).
    void Show(CRect rect, LPCSTR text, int xOffset = 0, LPCRECT hover = nullptr, const LOGFONTA* font = nullptr,
              COLORREF textColour = GridColorDefault, COLORREF backColour = GridColorDefault);
    void Hide();
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnPaint() override;

private:
    // The window under a screen point, the parent when that is the tip itself.
    CWnd* TargetAt(CPoint screen) const;
    // Posts a mouse message to the window under screen: client coordinates in its client
    // area, followed there by clientRelease when one is given; else the non-client message
    // with its hit-test code.
    void PostMouse(CPoint screen, UINT clientMessage, UINT nonClientMessage, WPARAM keys, UINT clientRelease = 0);
    // Passes a button message that reached the tip on to the window under screen.
    void ForwardButton(const MSG& msg, CPoint screen);

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectHover;  // in the tip's client coordinates
    DWORD m_dwLastLButtonDown = 0xFFFFFFFF;
    DWORD m_dwDblClickMsecs;
    bool m_bCreated = false;
    CString m_strText;
    CFont m_font;
    COLORREF m_crText = GridColorDefault;
    COLORREF m_crBack = GridColorDefault;
};
