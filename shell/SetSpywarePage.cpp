/*
 * Moves two day counts between the anti-spyware library and a pair of edits. LoadConfig fills the
 * edits from the library, each later edit change compares the typed numbers with the library's to
 * switch Apply on or off, and Store sends both numbers back together. The loading flag keeps the
 * page's own filling from being taken for typing.
 */
#include "SetSpywarePage.h"

#include "ShellTexts.h"
#include "SpywareSettings.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CSetSpywarePage::CSetSpywarePage(const OptionStores& stores) : COptionPage(IDD_OPTIONS_SPYWARE, stores) {}

BOOL CSetSpywarePage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const OptionSpywareFace& face = m_stores.skin->Face.Option_Spyware_Dlg;
    const OptionPageImages& images = m_stores.skin->Images.Option_Spyware_Dlg;
    LayOutPage(face.Page);
    m_scan.SubclassDlgItem(IDC_SPYWARE_SCAN, this);
    m_scan.MoveWindow(&face.Edit_AutoScan);
    m_backup.SubclassDlgItem(IDC_SPYWARE_BACKUP, this);
    m_backup.MoveWindow(&face.Edit_Backup);
    AttachLabel(m_scanLabel, IDC_SPYWARE_SCAN_LABEL, face.Label_AutoScan, kLabelAutoScan);
    AttachLabel(m_backupLabel, IDC_SPYWARE_BACKUP_LABEL, face.Label_Backup, kLabelBackup);
    AttachButtons(face.But_Apply, face.But_Ok, face.But_Cancel, images);
    LoadConfig();
    // The notifications of the fill were ignored, so Apply gets its first state here.
    EnableApply(false);
    return TRUE;
}

void CSetSpywarePage::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_SPYWARE_SCAN, m_scanDays);
    DDX_Text(dx, IDC_SPYWARE_BACKUP, m_backupDays);
}

void CSetSpywarePage::LoadConfig() {
    m_loading = true;
    m_stores.spyware->GetConfig(m_scanDays, m_backupDays);
    // Setting an edit's text raises EN_CHANGE during this call, so the flag has to be set before
    // it and cleared after it.
    UpdateData(FALSE);
    m_loading = false;
}

// Read without a message: a text that is not a number differs from any stored value, and
// Apply says what is wrong with it.
int CSetSpywarePage::IsModified() {
    BOOL scanRead = FALSE, backupRead = FALSE;
    const int scan = static_cast<int>(GetDlgItemInt(IDC_SPYWARE_SCAN, &scanRead, TRUE));
    const int backup = static_cast<int>(GetDlgItemInt(IDC_SPYWARE_BACKUP, &backupRead, TRUE));
    if (!scanRead || !backupRead) return 1;
    // Locals take the library's values, so a comparison on each keystroke leaves m_scanDays and
    // m_backupDays alone.
    int storedScan = 0, storedBackup = 0;
    m_stores.spyware->GetConfig(storedScan, storedBackup);
    return scan != storedScan || backup != storedBackup;
}

BOOL CSetSpywarePage::OnCmdMsg(UINT id, int code) {
    if ((id == IDC_SPYWARE_SCAN || id == IDC_SPYWARE_BACKUP) && code == EN_CHANGE) {
        if (!m_loading) EnableApply(IsModified() != 0);
        return TRUE;
    }
    return COptionPage::OnCmdMsg(id, code);
}

void CSetSpywarePage::OnCancel() {
    // Puts the library's values back over whatever was typed and not applied.
    LoadConfig();
    EndFrame(IDCANCEL);
}

// The exchange shows "Please enter an integer." and keeps the focus on the edit.
bool CSetSpywarePage::Store() {
    // If either edit fails the exchange, SetConfig is not reached and the library keeps both old
    // values.
    if (!UpdateData(TRUE)) return false;
    m_stores.spyware->SetConfig(m_scanDays, m_backupDays);
    return true;
}
