// The three switches that change how the whole firewall behaves: the work mode (normal or
// net lock), stealth and the pop-up stopper. Each keeps its places in step: the filter
// library, the driver-shared block, the rule header, the skin file, the pop-up exception
// file and the pop-up memory. The main window shows the results on its toolbar buttons
// and the tray.
#pragma once

#include "../engine/FilterLink.h"

#include <functional>

class CAclFile;
class CAclPopupFile;
class CSkinData;
struct PopupMemoryHeader;

// What the switches act on; any of them may be missing.
struct SwitchTargets {
    QyIoControlProc qyIoControl = nullptr;
    DriverSharedState* sharedState = nullptr;
    CAclFile* rules = nullptr;
    CAclPopupFile* popupFile = nullptr;
    // The pop-up memory, looked up at each switch: it is made after the main window.
    std::function<PopupMemoryHeader*()> popupMemory;
    CSkinData* skin = nullptr;
};

class CFirewallSwitches {
public:
    enum : BYTE { ModeUnset = 255, ModeNormal = 1, ModeNetLock = 2 };
    // A toolbar button state for a value that none stands for: leave the button as it is.
    static constexpr int KeepButton = -1;

    explicit CFirewallSwitches(const SwitchTargets& targets);

    // The tray shows the mode (called with each new mode).
    std::function<void(BYTE mode)> ShowModeIcon;
    // Shown modally before stealth goes on while the warning is enabled.
    std::function<void()> ShowStealthWarning;

    BYTE GetWorkMode() const { return m_workMode; }
    void SetWorkMode(BYTE mode);
    // Net lock on when the mode is normal, else normal; the driver follows.
    void ToggleNetLock();
    // The hide-computer word after the switch.
    int ToggleStealth();
    // The new filtering flag (1 on, 0 off), or -1 when the exception file could not be
    // read or written: then nothing changed.
    int TogglePopupStopper();
    // The rule memory's mapping to the filter library.
    void SendRuleMemoryHandle();
    // The start-up switch to the stored mode, the driver told the result.
    void StartWorkMode();

    // Toolbar states: 0 while the feature is on, 1 while it is off.
    static int LockButtonState(BYTE mode);
    static int StealthButtonState(int hideComputer);
    static int PopupButtonState(int filterOn) { return filterOn ? 0 : 1; }

private:
    // Only the two defined modes ever reach the driver.
    void TellDriverWorkMode();

    SwitchTargets m_targets;
    BYTE m_workMode = ModeUnset;
    // The start-up switch restores the stored mode and so does not write it back.
    bool m_skipNextSave = true;
};
