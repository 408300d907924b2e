#include "OptionPage.h"

#include "ShellTexts.h"
#include "../engine/AclFile.h"
#include "../framework/Dc.h"
#include "../framework/MessageBox.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

COptionPage::COptionPage(UINT templateId, const OptionStores& stores)
    : CSkinDialog(templateId, nullptr), m_stores(stores) {}

// Both members are set before Create, because the dialog gets its first messages while Create is
// still running.
BOOL COptionPage::CreatePage(CWnd* frame, const CMyFileBitmap* backdrop, POINT frameOrigin) {
    m_backdrop = backdrop;
    m_frameOrigin = frameOrigin;
    return Create(m_nIDTemplate, frame);
}

bool COptionPage::Apply() {
    // With nothing to store this counts as success, so Ok still closes the options.
    if (!IsApplyEnabled()) return true;
    if (!Store()) return false;
    EnableApply(false);
    return true;
}

void COptionPage::EnableApply(bool enable) { m_apply.SetDisabled(enable ? 0 : 1); }

void COptionPage::OnOK() {
    if (Apply()) EndFrame(IDOK);
}

void COptionPage::OnCancel() {
    // Puts the stored values back into the controls, so edits that were not applied are dropped.
    LoadState();
    EnableApply(false);
    EndFrame(IDCANCEL);
}

BOOL COptionPage::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED && id == IDC_OPTION_APPLY) {
        Apply();
        return TRUE;
    }
    CMyBitmapButton* check = code == BN_CLICKED ? FindCheck(id) : nullptr;
    if (check) {
        // The order matters: IsModified reads the flipped state, so a second click that restores
        // the stored value disables Apply again.
        check->SetState(StateOf(*check) ? 0 : 1);
        OnCheckClicked(id);
        EnableApply(IsModified() != 0);
        return TRUE;
    }
    return CSkinDialog::OnCmdMsg(id, code);
}

BOOL COptionPage::PreTranslateMessage(MSG* msg) {
    return PressOnEnter(*msg, {&m_apply, &m_ok, &m_cancel});
}

void COptionPage::OnCheckClicked(UINT) {}

CMyBitmapButton* COptionPage::FindCheck(UINT id) {
    for (auto& entry : m_checks) {
        if (entry.first == id) return entry.second;
    }
    return nullptr;
}

// The page control's parent is the options window.
void COptionPage::EndFrame(int result) {
    CWnd* frame = GetParent();
    CWnd* options = frame ? frame->GetParent() : nullptr;
    // Only a window already bound to a dialog object can be ended; otherwise nothing happens.
    CDialog* dialog = options ? dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(options->m_hWnd)) : nullptr;
    if (dialog) dialog->EndDialog(result);
}

void COptionPage::WriteOptionBlock() {
    const AclFileHeader& header = *m_stores.rules->GetHeader();
    // Memory and file share one layout, so the same offset serves both. Callers must fill the
    // header first.
    const BYTE* block = reinterpret_cast<const BYTE*>(&header) + kAclOptionsOffset;
    if (m_stores.rules->WriteHeaderBytes(kAclOptionsOffset, block, kAclOptionsLength) == 0) AfxMessageBox(kFailSaveFile);
}

void COptionPage::LayOutPage(const RECT& page) {
    // Only the size of the rectangle is used: (20, 50, 420, 350) gives a 400 by 300 page at the
    // frame's corner. The picture offset used in painting relies on that zero position.
    MoveWindow(0, 0, page.right - page.left, page.bottom - page.top);
}

void COptionPage::AttachButtons(const RECT& apply, const RECT& ok, const RECT& cancel, const OptionPageImages& images) {
    PlaceSkinButtons(this,
                     {{m_apply, IDC_OPTION_APPLY, apply, images.Apply, false},
                      {m_ok, IDOK, ok, images.Ok, false},
                      {m_cancel, IDCANCEL, cancel, images.Cancel, false}},
                     &m_stores.skin->Buttons, nullptr);
}

void COptionPage::AttachCheck(CMyBitmapButton& check, UINT id, const RECT& rect, const RECT& strip) {
    check.Place(this, id, rect, &m_stores.skin->Buttons, strip);
    check.SetToggle();
    // Keeps a pointer, so the check must live as long as the page.
    m_checks.emplace_back(id, &check);
}

void COptionPage::AttachLabel(CSkinLabel& label, UINT id, const RECT& rect, LPCSTR text) {
    label.Attach(id, this);
    label.MoveWindow(&rect);
    label.SetWindowText(text);
}

// The frame's picture shows through the page.
void COptionPage::OnPaint() {
    CPaintDC dc(this);
    if (!m_backdrop) return;
    CRect client;
    GetClientRect(&client);
    // The frame origin is the offset into the picture: with (10, 40), the page's corner shows
    // picture point (10, 40).
    m_backdrop->Draw(CRect(0, 0, client.Width(), client.Height()), &dc, SRCCOPY, m_frameOrigin.x, m_frameOrigin.y);
}

BOOL COptionPage::OnEraseBkgnd(CDC* dc) {
    // Painting covers the client area with the picture, so erasing first would only flicker.
    if (m_backdrop && !m_backdrop->IsEmpty()) return TRUE;
    return CSkinDialog::OnEraseBkgnd(dc);
}

// The page's parent is the page control, which must stay where it is: a press in the
// page's top strip drags the options window.
void COptionPage::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
    CWnd* options = GetTopLevelParent();
    if (point.y < DragStripHeight && options) options->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}
