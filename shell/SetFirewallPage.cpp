/*
 * Lets the user edit the firewall's logging and alert options and the stealth warning switch.
 * Values come from two places: the rule file's header in memory, and the skin's main window
 * settings for the warning. Opening the page builds the controls, fills the size list and loads
 * the values; later clicks and selections are compared with those same stores to decide whether
 * Apply is enabled. Storing updates both places and saves each.
 */
#include "SetFirewallPage.h"

#include "ShellTexts.h"
#include "../engine/AclFile.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CSetFirewallPage::CSetFirewallPage(const OptionStores& stores) : COptionPage(IDD_OPTIONS_FIREWALL, stores) {}

BOOL CSetFirewallPage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const OptionFirewallFace& face = m_stores.skin->Face.Option_Firewall_Dlg;
    const OptionPageImages& images = m_stores.skin->Images.Option_Firewall_Dlg;
    LayOutPage(face.Page);
    AttachCheck(m_log, IDC_FIREWALL_LOG, face.Check_Log, images.Check[0]);
    AttachCheck(m_sound, IDC_FIREWALL_SOUND, face.Check_Sound, images.Check[1]);
    AttachCheck(m_message, IDC_FIREWALL_MESSAGE, face.Check_Message, images.Check[2]);
    AttachCheck(m_stealth, IDC_FIREWALL_STEALTH, face.Check_Stealth, images.Check[0]);
    AttachLabel(m_logLabel, IDC_FIREWALL_LOG_LABEL, face.Label_Log, kLabelLog);
    AttachLabel(m_soundLabel, IDC_FIREWALL_SOUND_LABEL, face.Label_Sound, kLabelSound);
    AttachLabel(m_messageLabel, IDC_FIREWALL_MESSAGE_LABEL, face.Label_Message, kLabelBlockMessage);
    AttachLabel(m_logUnitLabel, IDC_FIREWALL_LOG_UNIT_LABEL, face.Label_Log_Unit, kLabelLogUnit);
    AttachLabel(m_stealthLabel, IDC_FIREWALL_STEALTH_LABEL, face.Label_Stealth, kLabelStealth);
    m_logSize.SubclassDlgItem(IDC_FIREWALL_LOG_SIZE, this);
    m_logSize.MoveWindow(&face.Combox_LogSize);
    AttachButtons(face.But_Apply, face.But_Ok, face.But_Cancel, images);
    // The list must be filled before LoadState selects from it. Entries must stay in numeric
    // order, since a size's index is its distance from MinLogSize: MinLogSize + 3 is at index 3.
    // Sorting as text would put "10" before "2".
    for (int size = MinLogSize; size <= MaxLogSize; ++size) {
        CString text;
        text.Format("%d", size);
        m_logSize.AddString(text);
    }
    LoadState();
    EnableApply(false);
    return TRUE;
}

int CSetFirewallPage::ShownLogSize(int stored) {
    // Clamps the stored size, so the selection index always falls inside the list.
    return stored < MinLogSize ? MinLogSize : (stored > MaxLogSize ? MaxLogSize : stored);
}

void CSetFirewallPage::LoadState() {
    const AclFileHeader& header = *m_stores.rules->GetHeader();
    m_log.SetState(CheckValue(header.logConnections));
    m_sound.SetState(CheckValue(header.soundAlert));
    m_message.SetState(CheckValue(header.windowAlert));
    m_stealth.SetState(CheckValue(m_stores.skin->Face.MainDlg.bShowWarnDialog));
    m_logSize.SetCurSel(ShownLogSize(header.logSizeLimit) - MinLogSize);
    // The size can be changed only while logging is on.
    m_logSize.EnableWindow(StateOf(m_log) != 0);
}

int CSetFirewallPage::IsModified() {
    const AclFileHeader& header = *m_stores.rules->GetHeader();
    // Flags are compared as 0 or 1, so a stored 5 equals a set check. The size is compared
    // unclamped, so a stored value outside the list's range counts as modified.
    return StateOf(m_log) != CheckValue(header.logConnections) ||
           StateOf(m_sound) != CheckValue(header.soundAlert) ||
           StateOf(m_message) != CheckValue(header.windowAlert) ||
           SelectedLogSize() != header.logSizeLimit ||
           StateOf(m_stealth) != CheckValue(m_stores.skin->Face.MainDlg.bShowWarnDialog);
}

BOOL CSetFirewallPage::OnCmdMsg(UINT id, int code) {
    // Windows sends this for the user's choice but not for SetCurSel, so loading values does not
    // enable Apply.
    if (id == IDC_FIREWALL_LOG_SIZE && code == CBN_SELCHANGE) {
        EnableApply(IsModified() != 0);
        return TRUE;
    }
    return COptionPage::OnCmdMsg(id, code);
}

void CSetFirewallPage::OnCheckClicked(UINT id) {
    // Disabling the list keeps its selection, which is still compared and stored while logging is
    // off.
    if (id == IDC_FIREWALL_LOG) m_logSize.EnableWindow(StateOf(m_log) != 0);
}

bool CSetFirewallPage::Store() {
    AclFileHeader& header = *m_stores.rules->GetHeader();
    header.logConnections = static_cast<BYTE>(StateOf(m_log));
    header.soundAlert = static_cast<BYTE>(StateOf(m_sound));
    header.windowAlert = static_cast<BYTE>(StateOf(m_message));
    header.logSizeLimit = static_cast<WORD>(SelectedLogSize());
    // Must follow the assignments above, because the block is written from the header in memory.
    WriteOptionBlock();
    // The warning switch is no part of the rule header, so it is set in the skin data and saved
    // separately.
    m_stores.skin->Face.MainDlg.bShowWarnDialog = StateOf(m_stealth);
    m_stores.skin->SaveShowWarnDialog(StateOf(m_stealth));
    return true;
}
