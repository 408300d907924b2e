/*
 * Shows two on/off choices packed into one header byte, the sound in the high nibble and the alert
 * window in the low one, and writes them back. Loading, comparing and storing each read the header
 * afresh, so no copy of it is kept between calls. Store tells the user about a failure itself
 * before it returns false.
 */
#include "SetPopupPage.h"

#include "ShellTexts.h"
#include "../engine/AclPopupFile.h"
#include "../framework/MessageBox.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CSetPopupPage::CSetPopupPage(const OptionStores& stores) : COptionPage(IDD_OPTIONS_POPUP, stores) {}

BOOL CSetPopupPage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const OptionPopupFace& face = m_stores.skin->Face.Option_Popup_Dlg;
    const OptionPageImages& images = m_stores.skin->Images.Option_Popup_Dlg;
    LayOutPage(face.Page);
    AttachCheck(m_sound, IDC_POPUP_SOUND, face.Check_Sound, images.Check[0]);
    AttachCheck(m_message, IDC_POPUP_MESSAGE, face.Check_Message, images.Check[1]);
    AttachLabel(m_soundLabel, IDC_POPUP_SOUND_LABEL, face.Label_Sound, kLabelSound);
    AttachLabel(m_messageLabel, IDC_POPUP_MESSAGE_LABEL, face.Label_Message, kLabelPopupMessage);
    AttachButtons(face.But_Apply, face.But_Ok, face.But_Cancel, images);
    LoadState();
    EnableApply(false);
    return TRUE;
}

// A header that cannot be read whole shows both checks off; the page then stores nothing.
void CSetPopupPage::LoadState() {
    PopupAclHeader header;
    m_stores.popupFile->ReadFullHeader(header);
    m_sound.SetState((header.alertAndSound >> 4) ? 1 : 0);
    m_message.SetState((header.alertAndSound & 0x0F) ? 1 : 0);
}

// Sound alone gives 0x10, the window alone 0x01 and both 0x11.
BYTE CSetPopupPage::ChosenAlertByte() const {
    return static_cast<BYTE>(16 * StateOf(m_sound) + StateOf(m_message));
}

int CSetPopupPage::IsModified() {
    PopupAclHeader header;
    // An unreadable header counts as modified, since there is nothing to compare the checks with.
    if (m_stores.popupFile->ReadFullHeader(header) != POPUPACL_DONE) return 1;
    // A nibble counts only as zero or not, so a stored 0x30 matches a checked sound with the
    // window off.
    const int sound = (header.alertAndSound >> 4) ? 1 : 0;
    const int message = (header.alertAndSound & 0x0F) ? 1 : 0;
    return sound != StateOf(m_sound) || message != StateOf(m_message);
}

// Everything but the alert-and-sound byte is written back as it was read, so the record
// count and the filtering byte never change here.
bool CSetPopupPage::Store() {
    PopupAclHeader header;
    if (m_stores.popupFile->ReadFullHeader(header) != POPUPACL_DONE) {
        AfxMessageBox(kFailReadPopupSettings);
        return false;
    }
    header.alertAndSound = ChosenAlertByte();
    // Flush runs only after the header was written; a failure of either step gives the same
    // message.
    if (m_stores.popupFile->WriteHeader(header) != POPUPACL_DONE || m_stores.popupFile->Flush() != POPUPACL_DONE) {
        AfxMessageBox(kFailSaveFile);
        return false;
    }
    return true;
}
