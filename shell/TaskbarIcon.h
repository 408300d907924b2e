// The program's one notification-area (tray) icon: adds, changes and removes it, shows
// the tray menu with its check marks and turns a double click into the menu's default
// command. Icon changes come from the UI thread, the alert blink thread and the traffic
// animation thread; each change after the early same-icon test runs under the lock the
// program hands over (its one critical section).
#pragma once

#include "../framework/Wnd.h"

#include <atomic>

class CTaskbarIcon {
public:
    // The shell's notification record in its first version: 88 bytes.
    struct NotifyData {
        DWORD cbSize;
        HWND hWnd;
        UINT uID;
        UINT uFlags;
        UINT uCallbackMessage;
        HICON hIcon;
        CHAR szTip[64];
    };

    static constexpr UINT MenuId = 300;
    static constexpr UINT OpenItemPosition = 6;

    CTaskbarIcon();
    virtual ~CTaskbarIcon();
    CTaskbarIcon(const CTaskbarIcon&) = delete;
    CTaskbarIcon& operator=(const CTaskbarIcon&) = delete;

    // The lock every icon change takes; set before the icon is created.
    void SetLock(CRITICAL_SECTION* lock) { m_lock = lock; }

    void Reset();
    // Adds the icon; refused on systems before version 4. The tip is cut at 63 characters.
    BOOL Create(CWnd* window, UINT callbackMessage, LPCSTR tip, HICON icon, UINT id);
    // Deletes the icon from the notification area; the object forgets it.
    void Remove();
    // Deletes the icon from the notification area for good (the tray's Exit).
    void Hide();
    // Shows icon resource id at 16 x 16. A resource that cannot be loaded leaves the
    // previous picture in the tray and in this record, and returns FALSE.
    BOOL SetIcon(UINT id);
    BOOL SetDefaultItem(UINT item, BOOL byPosition);
    // The icon's mouse message for the main window: the menu on a right button up (its
    // first three items checked by check0..check2), the default command on a left double
    // click. TRUE when handled.
    virtual LRESULT OnNotify(UINT id, UINT message, BOOL check0, BOOL check1, BOOL check2, BOOL topmost);

    // The icon resource id last asked for; 0 at start.
    UINT GetIconId() const { return m_iconId.load(); }
    bool IsCreated() const { return m_created != 0; }
    bool IsHidden() const { return m_hidden != 0; }
    bool IsMenuOpen() const { return m_menuOpen; }
    HICON GetIconHandle() const { return m_icon; }
    // The tip as the record handed to the shell holds it.
    LPCSTR GetTip() const { return m_data.szTip; }

private:
    BOOL Notify(DWORD command, UINT flags);
    HWND Target() const { return m_data.hWnd; }

    HICON m_icon = nullptr;
    BOOL m_created = FALSE;
    BOOL m_hidden = FALSE;
    NotifyData m_data{};
    UINT m_defaultItem = OpenItemPosition;
    BOOL m_defaultByPosition = TRUE;
    std::atomic<UINT> m_iconId{0};
    bool m_menuOpen = false;
    CRITICAL_SECTION* m_lock = nullptr;
};

static_assert(sizeof(CTaskbarIcon::NotifyData) == 88, "the first version of the notification record is 88 bytes");

// The program's tray icon, alive for the whole process.
CTaskbarIcon& TheTaskbarIcon();
