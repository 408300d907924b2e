/*
 * Connects one grid window to OLE drag and drop. Register accepts only a CGridCtrl and remembers
 * it; each later drag callback asks GridOf whether the window is that grid, then forwards to the
 * grid's handler or answers with no effect.
 */
#include "GridOleDropTarget.h"

#include "GridCtrl.h"

namespace {

// Registering reaches into OLE, which may call back into the program's windows.
bool g_registering = false;

}  // namespace

BOOL CGridOleDropTarget::Register(CWnd* window) {
    if (m_bRegistered || g_registering || !window || !window->IsKindOf(RUNTIME_CLASS(CGridCtrl))) return FALSE;
    g_registering = true;
    // Stored before the OLE call, so a callback arriving during registration can already find its
    // grid.
    m_pGridCtrl = static_cast<CGridCtrl*>(window);
    m_bRegistered = COleDropTarget::Register(window) != FALSE;
    g_registering = false;
    return m_bRegistered;
}

void CGridOleDropTarget::Revoke() {
    m_bRegistered = false;
    COleDropTarget::Revoke();
}

CGridCtrl* CGridOleDropTarget::GridOf(CWnd* window) const {
    // Handles are compared, not pointers, because two CWnd objects can stand for the same window.
    return window && m_pGridCtrl && window->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd() ? m_pGridCtrl : nullptr;
}

DROPEFFECT CGridOleDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    CGridCtrl* grid = GridOf(window);
    return grid ? grid->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridOleDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    CGridCtrl* grid = GridOf(window);
    return grid ? grid->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

BOOL CGridOleDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    CGridCtrl* grid = GridOf(window);
    return grid ? grid->OnDrop(data, effect, point) : FALSE;
}

void CGridOleDropTarget::OnDragLeave(CWnd* window) {
    if (CGridCtrl* grid = GridOf(window)) grid->OnDragLeave();
}

DROPEFFECT CGridOleDropTarget::OnDragScroll(CWnd* window, DWORD keyState, CPoint) {
    if (!GridOf(window)) return DROPEFFECT_NONE;
    // Nothing is scrolled here; the answer only tells copy, with Ctrl held, from move.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
