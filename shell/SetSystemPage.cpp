/*
 * Edits four switches that live in two places: the start and welcome flags in the header of the
 * rules, and the two update flags in the skin's System face. Loading and comparing read the copies
 * in memory, so Store has to update those copies as well as save them; otherwise the page would
 * still count as modified after Apply.
 */
#include "SetSystemPage.h"

#include "ShellTexts.h"
#include "../engine/AclFile.h"
#include "../engine/Install.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CSetSystemPage::CSetSystemPage(const OptionStores& stores) : COptionPage(IDD_OPTIONS_SYSTEM, stores) {}

BOOL CSetSystemPage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const OptionSystemFace& face = m_stores.skin->Face.Option_System_Dlg;
    const OptionPageImages& images = m_stores.skin->Images.Option_System_Dlg;
    LayOutPage(face.Page);
    // The four checks share two pictures: Check[0] serves the first and third, Check[1] the second
    // and fourth.
    AttachCheck(m_autoStart, IDC_SYSTEM_AUTOSTART, face.Check_AutoStart, images.Check[0]);
    AttachCheck(m_welcome, IDC_SYSTEM_WELCOME, face.Check_Welcome, images.Check[1]);
    AttachCheck(m_update, IDC_SYSTEM_UPDATE, face.Check_Update, images.Check[0]);
    AttachCheck(m_updateSpyware, IDC_SYSTEM_UPDATE_SPYWARE, face.Check_UpdateSpyware, images.Check[1]);
    AttachLabel(m_autoStartLabel, IDC_SYSTEM_AUTOSTART_LABEL, face.Label_AutoStart, kLabelAutoStart);
    AttachLabel(m_welcomeLabel, IDC_SYSTEM_WELCOME_LABEL, face.Label_Welcome, kLabelWelcome);
    AttachLabel(m_updateLabel, IDC_SYSTEM_UPDATE_LABEL, face.Label_Update, kLabelUpdate);
    AttachLabel(m_updateSpywareLabel, IDC_SYSTEM_UPDATE_SPYWARE_LABEL, face.Label_UpdateSpyware, kLabelUpdateSpyware);
    AttachButtons(face.But_Apply, face.But_Ok, face.But_Cancel, images);
    LoadState();
    EnableApply(false);
    return TRUE;
}

void CSetSystemPage::LoadState() {
    // GetHeader gives the rules' own record, which must exist, since the pointer is used without a
    // test.
    const AclFileHeader& header = *m_stores.rules->GetHeader();
    const OptionSystemFace& face = m_stores.skin->Face.Option_System_Dlg;
    m_autoStart.SetState(CheckValue(header.startWithWindows));
    m_welcome.SetState(CheckValue(header.welcome));
    m_update.SetState(CheckValue(face.AutoUpdateProgram));
    m_updateSpyware.SetState(CheckValue(face.AutoUpdateDefinitions));
}

int CSetSystemPage::IsModified() {
    const AclFileHeader& header = *m_stores.rules->GetHeader();
    const OptionSystemFace& face = m_stores.skin->Face.Option_System_Dlg;
    // Uses the same CheckValue conversion as LoadState, so both judge a stored value alike. One
    // difference out of the four is enough.
    return StateOf(m_autoStart) != CheckValue(header.startWithWindows) ||
           StateOf(m_welcome) != CheckValue(header.welcome) ||
           StateOf(m_update) != CheckValue(face.AutoUpdateProgram) ||
           StateOf(m_updateSpyware) != CheckValue(face.AutoUpdateDefinitions);
}

bool CSetSystemPage::Store() {
    AclFileHeader& header = *m_stores.rules->GetHeader();
    // The flags go into the shared header before WriteOptionBlock, which is passed no values.
    header.startWithWindows = static_cast<BYTE>(StateOf(m_autoStart));
    header.welcome = static_cast<BYTE>(StateOf(m_welcome));
    WriteOptionBlock();
    // Called for off as well as on, so clearing the check also reaches the startup setting.
    SetRunAtStartup(header.startWithWindows != 0);
    OptionSystemFace& face = m_stores.skin->Face.Option_System_Dlg;
    // The face is changed first and the same two values are then handed to the save.
    face.AutoUpdateProgram = StateOf(m_update);
    face.AutoUpdateDefinitions = StateOf(m_updateSpyware);
    m_stores.skin->SaveAutoUpdate(face.AutoUpdateProgram, face.AutoUpdateDefinitions);
    return true;
}
