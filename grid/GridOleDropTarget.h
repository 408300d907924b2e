// CGridOleDropTarget: registers a grid with the system's drag and drop and passes the
// drags over it to the grid's own handlers. A grid's drop target is revoked when its
// window goes (WM_NCDESTROY), while the handle is still valid.
#pragma once

#include "framework/Ole.h"

class CGridCtrl;

class CGridOleDropTarget : public COleDropTarget {
public:
    // FALSE for a second registration, while another registration of the program is under
    // way, or for a window that is not a grid.
    BOOL Register(CWnd* window);
    void Revoke() override;
    bool IsRegistered() const { return m_bRegistered; }

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point) override;

private:
    // The grid when window is the registered grid, else null.
    CGridCtrl* GridOf(CWnd* window) const;

    CGridCtrl* m_pGridCtrl = nullptr;
    bool m_bRegistered = false;
};
