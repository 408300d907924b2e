/*
 * Keeps one shell notification record and sends it to the shell for each change of the tray icon.
 * Create fills the record, SetIcon swaps its picture under the lock, and Remove or Hide deletes
 * the icon. Mouse messages come back through OnNotify, which loads the menu anew for each use and
 * applies the remembered default item and the caller's check marks. Commands go to the window
 * given to Create.
 */
#include "TaskbarIcon.h"

#include "../framework/Controls.h"
#include "../framework/Module.h"

#include <shellapi.h>

namespace {

// Holds the program's lock for one icon change; no lock was handed over in tests that
// drive the icon from one thread.
class IconChangeLock {
public:
    // With a null lock both constructor and destructor do nothing.
    explicit IconChangeLock(CRITICAL_SECTION* lock) : m_lock(lock) {
        if (m_lock) EnterCriticalSection(m_lock);
    }
    ~IconChangeLock() {
        if (m_lock) LeaveCriticalSection(m_lock);
    }
    IconChangeLock(const IconChangeLock&) = delete;
    IconChangeLock& operator=(const IconChangeLock&) = delete;

private:
    CRITICAL_SECTION* m_lock;
};

const int kTrayIconSize = 16;
const int kFirstTrayVersion = 4;

}  // namespace

CTaskbarIcon& TheTaskbarIcon() {
    // Built on the first call; the language makes sure that happens once even when threads arrive
    // together.
    static CTaskbarIcon icon;
    return icon;
}

CTaskbarIcon::CTaskbarIcon() { Reset(); }

CTaskbarIcon::~CTaskbarIcon() {
    Remove();
    if (m_icon) DestroyIcon(m_icon);
}

void CTaskbarIcon::Reset() {
    m_data = NotifyData{};
    m_created = FALSE;
    m_hidden = FALSE;
    m_defaultItem = OpenItemPosition;
    m_defaultByPosition = TRUE;
    m_icon = nullptr;
}

// The flags tell the shell which fields of the record to take, so the others may keep older
// values.
BOOL CTaskbarIcon::Notify(DWORD command, UINT flags) {
    m_data.uFlags = flags;
    return Shell_NotifyIconA(command, reinterpret_cast<NOTIFYICONDATAA*>(&m_data));
}

BOOL CTaskbarIcon::Create(CWnd* window, UINT callbackMessage, LPCSTR tip, HICON icon, UINT id) {
    // The low byte of GetVersion's low word is the major version: 3 is refused, 4 and 10 pass.
    if (LOBYTE(LOWORD(GetVersion())) < kFirstTrayVersion) {
        m_created = FALSE;
        return FALSE;
    }
    m_data.cbSize = sizeof m_data;
    m_data.hWnd = window ? window->GetSafeHwnd() : nullptr;
    m_data.uID = id;
    // This handle goes into the record but not into m_icon, so neither SetIcon nor the destructor
    // destroys it; it stays the caller's.
    m_data.hIcon = icon;
    m_data.uCallbackMessage = callbackMessage;
    lstrcpynA(m_data.szTip, tip ? tip : "", sizeof m_data.szTip);
    m_created = Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    return m_created;
}

void CTaskbarIcon::Remove() {
    // Makes a second call harmless, such as the destructor's after an earlier Remove.
    if (!m_created) return;
    Notify(NIM_DELETE, 0);
    m_created = FALSE;
}

void CTaskbarIcon::Hide() {
    if (!m_created || m_hidden) return;
    Notify(NIM_DELETE, NIF_ICON);
    // m_created stays set, so IsCreated still answers true after Hide; m_hidden stops a second
    // delete from here.
    m_hidden = TRUE;
}

BOOL CTaskbarIcon::SetIcon(UINT id) {
    // Repeated requests for the current picture end here without waiting for the lock.
    if (id == m_iconId.load()) return TRUE;
    IconChangeLock lock(m_lock);
    // Tested before the id is recorded, so an id asked for too early can be asked for again after
    // Create.
    if (!m_created) return FALSE;
    m_iconId = id;
    // Loaded without LR_SHARED, the icon belongs to this object and has to be freed with
    // DestroyIcon.
    HICON icon = static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                               kTrayIconSize, kTrayIconSize, LR_DEFAULTCOLOR));
    if (!icon) return FALSE;
    // The previous picture goes only once the new one is there, so neither the tray nor
    // this record ever holds a destroyed handle.
    if (m_icon) DestroyIcon(m_icon);
    m_icon = icon;
    m_data.hIcon = icon;
    return Notify(NIM_MODIFY, NIF_ICON);
}

BOOL CTaskbarIcon::SetDefaultItem(UINT item, BOOL byPosition) {
    if (item == m_defaultItem && byPosition == m_defaultByPosition) return TRUE;
    // These two members are what lasts: OnNotify applies them to each menu it loads.
    m_defaultItem = item;
    m_defaultByPosition = byPosition;
    CMenu menu;
    if (!menu.LoadMenu(MenuId)) return FALSE;
    CMenu* tray = menu.GetSubMenu(0);
    if (tray) tray->SetDefaultItem(m_defaultItem, m_defaultByPosition);
    return TRUE;
}

LRESULT CTaskbarIcon::OnNotify(UINT id, UINT message, BOOL check0, BOOL check1, BOOL check2, BOOL) {
    if (id != m_data.uID) return 0;
    HWND target = Target();
    if (message == WM_RBUTTONUP) {
        CMenu menu;
        if (!menu.LoadMenu(MenuId)) return 0;
        CMenu* tray = menu.GetSubMenu(0);
        if (!tray) return 0;
        tray->SetDefaultItem(m_defaultItem, m_defaultByPosition);
        POINT cursor{};
        GetCursorPos(&cursor);
        // Without a foreground owner, the menu would not close when the user clicks elsewhere.
        SetForegroundWindow(target);
        // TrackPopupMenu handles messages until the menu closes, so a double click can arrive
        // meanwhile; the flag makes that one be ignored.
        m_menuOpen = true;
        const BOOL checks[] = {check0, check1, check2};
        for (UINT position = 0; position < 3; ++position)
            tray->CheckMenuItem(position, MF_BYPOSITION | (checks[position] ? MF_CHECKED : MF_UNCHECKED));
        // No TPM_RETURNCMD is given, so the chosen item reaches the target as WM_COMMAND.
        TrackPopupMenu(tray->GetSafeHmenu(), TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, target, nullptr);
        m_menuOpen = false;
        // Lets the menu's owner leave its foreground state cleanly.
        PostMessageA(target, WM_NULL, 0, 0);
        return 1;
    }
    if (message == WM_LBUTTONDBLCLK) {
        if (m_menuOpen) return 0;
        SetForegroundWindow(target);
        UINT command = m_defaultItem;
        if (m_defaultByPosition) {
            CMenu menu;
            if (!menu.LoadMenu(MenuId)) return 0;
            CMenu* tray = menu.GetSubMenu(0);
            if (!tray) return 0;
            // A default held as a position, such as 6, has to become that item's command id; one
            // held by command is sent as it is.
            command = tray->GetMenuItemID(static_cast<int>(m_defaultItem));
        }
        SendMessageA(target, WM_COMMAND, command, 0);
        return 1;
    }
    // Other mouse messages of this icon count as handled without any action.
    return 1;
}
