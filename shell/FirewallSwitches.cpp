#include "FirewallSwitches.h"

#include "ShellTexts.h"
#include "../engine/AclFile.h"
#include "../engine/AclPopupFile.h"
#include "../engine/PacketMonitor.h"
#include "../framework/MessageBox.h"
#include "../skin/SkinData.h"

CFirewallSwitches::CFirewallSwitches(const SwitchTargets& targets) : m_targets(targets) {}

void CFirewallSwitches::SetWorkMode(BYTE mode) {
    if (mode == m_workMode) return;
    if (!m_targets.qyIoControl) {
        AfxMessageBox(kNoFilterFunction);
        return;
    }
    QyIoBlock block{};
    block.byte0 = mode;
    if (m_targets.qyIoControl(QYIO_SET_WORK_MODE, &block) != 0) {
        AfxMessageBox(kFailSaveWorkMode);
        return;
    }
    if (m_targets.qyIoControl(QYIO_SET_WORK_MODE, &block) != 0) AfxMessageBox(kFailSaveFile);
    m_workMode = mode;
    if (ShowModeIcon) ShowModeIcon(mode);
    if (m_skipNextSave) {
        m_skipNextSave = false;
        return;
    }
    if (!m_targets.rules || m_targets.rules->WriteHeaderBytes(kAclWorkModeOffset, &m_workMode, 1) == 0) {
        AfxMessageBox(kFailSaveWorkMode);
        return;
    }
    // The file is written even while the store has no rule memory to hold the mode.
    if (AclFileHeader* header = m_targets.rules->GetHeader()) header->workMode = m_workMode;
}

void CFirewallSwitches::TellDriverWorkMode() {
    if (!m_targets.sharedState) return;
    if (m_workMode == ModeNormal || m_workMode == ModeNetLock) m_targets.sharedState->workMode = m_workMode;
}

void CFirewallSwitches::StartWorkMode() {
    const AclFileHeader* header = m_targets.rules ? m_targets.rules->GetHeader() : nullptr;
    if (header) SetWorkMode(header->workMode);
    TellDriverWorkMode();
}

void CFirewallSwitches::ToggleNetLock() {
    SetWorkMode(m_workMode == ModeNormal ? ModeNetLock : ModeNormal);
    // Passes on m_workMode and not the wanted mode: when SetWorkMode was refused, the driver is
    // told the old mode again.
    TellDriverWorkMode();
}

// Any word but 0 counts as hidden, so a stray value can always be switched off.
int CFirewallSwitches::ToggleStealth() {
    if (!m_targets.sharedState) return 0;
    WORD& hidden = m_targets.sharedState->hideComputer;
    if (hidden == 0) {
        if (m_targets.skin && m_targets.skin->Face.MainDlg.bShowWarnDialog && ShowStealthWarning) ShowStealthWarning();
        hidden = 1;
    } else {
        hidden = 0;
    }
    if (m_targets.skin) m_targets.skin->SaveHideComputer(hidden);
    return hidden;
}

int CFirewallSwitches::TogglePopupStopper() {
    PopupAclHeader header;
    if (!m_targets.popupFile || m_targets.popupFile->ReadFullHeader(header) != POPUPACL_DONE) {
        AfxMessageBox(kFailReadPopupSettings);
        return -1;
    }
    // The high four bits are the filter flag and the low four the default answer. 0x12 counts as
    // on and becomes 0x02; 0x02 becomes 0x12. Any non-zero high part counts as on.
    const int filterOn = (header.answerAndFilter >> 4) == 0 ? 1 : 0;
    header.answerAndFilter = static_cast<BYTE>((filterOn << 4) | (header.answerAndFilter & 0x0F));
    if (m_targets.popupFile->WriteHeader(header) != POPUPACL_DONE || m_targets.popupFile->Flush() != POPUPACL_DONE) {
        AfxMessageBox(kFailSaveFile);
        return -1;
    }
    // The running filter changes only after the file is written and flushed, so a failure above
    // leaves it as it was.
    PopupMemoryHeader* memory = m_targets.popupMemory ? m_targets.popupMemory() : nullptr;
    if (memory) memory->filterOn = static_cast<DWORD>(filterOn);
    return filterOn;
}

void CFirewallSwitches::SendRuleMemoryHandle() {
    if (!m_targets.qyIoControl) {
        AfxMessageBox(kNoFilterLibrary);
        return;
    }
    QyIoBlock block{};
    // Windows handles have 32 significant bits, so the cast loses nothing in a 64-bit build.
    block.arg1 = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_targets.rules ? m_targets.rules->GetMapping() : nullptr));
    m_targets.qyIoControl(QYIO_SET_RULE_MAPPING, &block);
}

int CFirewallSwitches::LockButtonState(BYTE mode) {
    if (mode == ModeNetLock) return 0;
    if (mode == ModeNormal) return 1;
    return KeepButton;
}

int CFirewallSwitches::StealthButtonState(int hideComputer) { return hideComputer ? 0 : 1; }
