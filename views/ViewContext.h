// What the main window hands the views it owns: the stores, the skin, the program's
// sound folder and where the other windows are. The views reach nothing else of the
// program; a window pointer is read at the moment a message is sent.
#pragma once

#include "../engine/AclFile.h"
#include "../engine/PacketMonitor.h"
#include "../framework/Wnd.h"
#include "../skin/SkinData.h"

#include <functional>

struct ViewContext {
    CSkinData* skin = nullptr;
    CAclFile* rules = nullptr;            // its header is null while no rule base is loaded
    // The rule header the options are read from; the store's unless set.
    std::function<const AclFileHeader*()> ruleHeader;
    const DWORD* viewsExpanded = nullptr; // the main window's expanded-views flag
    CString soundFolder;                  // with a trailing backslash
    CWnd* mainWindow = nullptr;
    CWnd* programFilterView = nullptr;
    CWnd* logView = nullptr;
    CWnd* bannedSites = nullptr;
    // The tray icon, for the traffic animation: its change of image and the icon id it
    // shows now.
    std::function<BOOL(UINT iconId)> setTrayIcon;
    std::function<UINT()> currentTrayIcon;
    // "QyAppLog.dat" in the program folder when empty.
    CString logFilePath;
    // The session slot of an index, null past the last; PacketMonitor's unless set.
    std::function<AclEventRecord*(LPARAM index)> sessionSlot;

    const AclFileHeader* RuleHeader() const {
        if (ruleHeader) return ruleHeader();
        return rules ? rules->GetHeader() : nullptr;
    }
    bool Expanded() const { return viewsExpanded && *viewsExpanded != 0; }
    AclEventRecord* SessionSlot(LPARAM index) const {
        return sessionSlot ? sessionSlot(index) : GetSessionSlot(index);
    }
};
