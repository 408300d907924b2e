/*
 * Stores the check box as its opposite when the dialog is closed: ticked saves 0, clear saves 1,
 * both in the skin's memory and through its save call.
 */
#include "StealthWarnDlg.h"

#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CStealthWarnDlg::CStealthWarnDlg(CSkinData* skin, CWnd* parent)
    : CDialog(IDD_STEALTH_WARNING, parent), m_skin(skin) {}

void CStealthWarnDlg::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_STEALTH_DONT_SHOW, m_dontShow); }

void CStealthWarnDlg::OnClose() {
    UpdateData(TRUE);
    const int show = m_dontShow ? 0 : 1;
    m_skin->Face.MainDlg.bShowWarnDialog = show;
    m_skin->SaveShowWarnDialog(show);
    CDialog::OnClose();
}
