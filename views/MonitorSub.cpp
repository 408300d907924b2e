/*
 * Turns WM_SESSION_UPDATE messages, each naming a session slot, into grid rows, traffic and log
 * records. An open slot goes through UpdateSession, which posts its new bytes back to this window
 * and updates its row; a closed one goes through CloseSession and is then freed. A row is tied to
 * its connection by inUse and sessionId, kept as item data of two cells. m_slotRows and m_images
 * follow the row numbers, so connection rows must come and go through AddRow and RemoveRow.
 */
#include "MonitorSub.h"

#include "AclAppBlockMsg.h"
#include "AppInfoDlg.h"
#include "ListHelpers.h"
#include "SessionSlots.h"
#include "ViewPage.h"
#include "TrafficAnim.h"
#include "../engine/Utility.h"
#include "../engine/WindowMessages.h"
#include "../framework/Sound.h"
#include "../grid/GridBtnCell.h"
#include "../resources/TessarineRes.h"

namespace {

const char kBlockSound[] = "msg.wav";

}  // namespace

CMonitorSub::CMonitorSub(const ViewContext& context)
    : CSkinDialog(IDD_NET_STATE_VIEW, context.mainWindow), m_context(context) {}

CMonitorSub::~CMonitorSub() {
    Trace("~CMonitorSub()--Start", "MonitorSub");
    // The main window deletes its views without calling their DestroyWindow.
    StopTrafficAnim();
    Trace("~CMonitorSub()--End", "MonitorSub");
}

BOOL CMonitorSub::Create(CWnd* parent) {
    return CDialog::Create(IDD_NET_STATE_VIEW, parent);
}

BOOL CMonitorSub::DestroyWindow() {
    StopTrafficAnim();
    return CSkinDialog::DestroyWindow();
}

void CMonitorSub::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_GRID, m_grid);
}

// The meter is subclassed before LayoutControls, which places it only when it has a window.
// ApplySkin comes before Start because it loads the meter's skin pieces.
BOOL CMonitorSub::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_context.skin) m_face = &m_context.skin->Face.MonitorDlg;
    m_meter.SubclassDlgItem(IDC_FLUX_METER, this);
    LayoutControls();
    m_grid.SetSkinnedDraw(TRUE);
    SetRowList(&m_grid);
    SetGridColumns(&m_grid, kNetStateColumns);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 50);
    m_grid.SetImageList(&m_images);

    TrafficAnimEnvironment animation;
    animation.setIcon = m_context.setTrayIcon;
    animation.currentIcon = m_context.currentTrayIcon;
    // The callback holds its own copy of the context and not this, so it does not depend on the
    // view's life. It gives 0 while there is no rule header.
    const ViewContext context = m_context;
    animation.workMode = [context] {
        const AclFileHeader* header = context.RuleHeader();
        return header ? static_cast<int>(header->workMode) : 0;
    };
    SetTrafficAnimEnvironment(animation);
    StartTrafficAnim();

    ApplySkin();
    if (m_context.skin) m_meter.Start(m_context.skin);
    return TRUE;
}

void CMonitorSub::ApplySkin() {
    if (!m_context.skin) return;
    CSkinData& skin = *m_context.skin;
    m_meter.LoadSkinPieces();
    ApplyGridSkin(m_grid, skin, m_face->List_Bk_Color);
    SetGridCellImage(m_grid, skin, skin.Images.Grid_Cell.Shut, GridImageButton);
    Invalidate();
}

bool CMonitorSub::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SESSION_UPDATE: OnSessionUpdate(wParam, lParam); break;
    case WM_TRAFFIC_DELTA: OnTrafficDelta(wParam, static_cast<DWORD>(lParam)); break;
    default: return CSkinDialog::OnMessage(message, wParam, lParam, result);
    }
    result = 0;
    return true;
}

void CMonitorSub::OnSessionUpdate(WPARAM wParam, LPARAM index) {
    if (wParam != 0) return;
    AclEventRecord* found = m_context.SessionSlot(index);
    if (!found) return;
    volatile AclEventRecord& slot = *found;
    // An update queued behind the one that ended its connection finds the slot free:
    // there is no connection left to show, count or shut.
    if (slot.inUse == 0) return;
    // The filter side changes the slot meanwhile: act on the state as read once.
    const BYTE state = slot.state;
    if (slot.direction <= DIRECTION_LISTEN) {
        slot.seenMark = 6;
        if (state == SESSION_CLOSED) {
            // CloseSession still needs the slot's identity and contents, so freeing comes after
            // it.
            CloseSession(*found, index);
            FreeSessionSlot(slot);
        } else if (state == SESSION_OPEN) {
            UpdateSession(*found, index);
        }
    } else if (state == SESSION_CLOSED) {
        // Directions above DIRECTION_LISTEN get no row, traffic or log record here; their closed
        // slots are just freed.
        FreeSessionSlot(slot);
    }
    // A rule number of -1 sends nothing. The slot is read again instead of using state, so that
    // the message tells how things stand after the branches above.
    const LONG rule = slot.ruleNumber;
    if (rule != -1) SendRuleActive(rule, slot.inUse != 0 && slot.state != SESSION_SHUT ? 1 : 0);
}

void CMonitorSub::UpdateSession(const AclEventRecord& slot, LPARAM index) {
    const TrafficDelta delta = m_traffic.Update(slot, static_cast<DWORD>(index));
    // Posted, not sent: the row is updated first, and the bytes are counted when the message loop
    // gets to them. A zero count posts nothing.
    if (delta.received != 0) PostMessage(WM_TRAFFIC_DELTA, kTrafficReceived, delta.received);
    if (delta.sent != 0) PostMessage(WM_TRAFFIC_DELTA, kTrafficSent, delta.sent);
    UpdateRow(slot, index);
}

void CMonitorSub::OnTrafficDelta(WPARAM kind, DWORD bytes) {
    if (kind == kTrafficReceived) {
        AddProcessTraffic(kind, bytes);
        m_meter.AddReceived(bytes);
    } else if (kind == kTrafficSent) {
        AddProcessTraffic(kind, bytes);
        m_meter.AddSent(bytes);
    }
}

void CMonitorSub::UpdateRow(const AclEventRecord& slot, LPARAM index) {
    const CString remote = RemoteEndText(ReadSharedText(slot.siteName), slot.remoteAddress, slot.remotePort);
    int row = FindRow(slot, index);
    bool changed = false;
    if (row < 0) {
        row = AddRow(slot, index, remote);
        if (row < 0) return;
        changed = true;
    }
    const CString texts[] = {remote, ProtocolText(slot.protocol), DirectionText(slot.direction)};
    const int columns[] = {NET_REMOTE, NET_PROTOCOL, NET_STATUS};
    for (int i = 0; i < 3; ++i) {
        // An unchanged cell is left alone, so an update that brings only new byte counts does not
        // repaint the grid.
        if (m_grid.GetItemText(row, columns[i]) == texts[i]) continue;
        m_grid.SetItemText(row, columns[i], texts[i]);
        changed = true;
    }
    if (changed) m_grid.Invalidate();
}

// -1 when the row could not be made whole; the row then stays without its button.
int CMonitorSub::AddRow(const AclEventRecord& slot, LPARAM index, const CString& remote) {
    const CProgramInfoCache::Entry& program = m_programs.Lookup(ReadSharedText(slot.appPath));
    const int row = m_grid.InsertRow(remote, 1, -1);
    if (row < 0) return -1;
    // Row r shows image r - 1: a row without its icon would shift every later row's.
    if (m_images.Add(program.icon.Get()) < 0) {
        m_grid.DeleteRow(row);
        return -1;
    }
    // FindRow must have run for this index first: it makes m_slotRows long enough.
    m_slotRows[index] = row;
    // These two values are the row's identity, by which RowShows, FindRow, ShutSession and
    // OpenInfoPopup match it to a connection.
    m_grid.SetItemData(row, NET_REMOTE, slot.inUse);
    m_grid.SetItemData(row, NET_PROGRAM, slot.sessionId);
    // Row and image were both added at the end: with three connections shown, the new one is row 4
    // and its icon is image 3.
    if (CGridCellBase* cell = m_grid.GetCell(row, NET_PROGRAM)) cell->SetImage(row - 1);
    m_grid.SetItemText(row, NET_PROGRAM, ProgramEndText(program.displayName, slot.localPort));
    if (!m_grid.SetCellType(row, NET_ACTION, RUNTIME_CLASS(CGridBtnCell))) return -1;
    for (int column = 0; column < NET_COLUMNS; ++column)
        m_grid.SetItemState(row, column, m_grid.GetItemState(row, column) | GVIS_READONLY);
    return row;
}

int CMonitorSub::FindRow(const AclEventRecord& slot, LPARAM index) {
    // Grows on demand: index 5 in an empty vector makes six entries, all -1.
    if (static_cast<size_t>(index) >= m_slotRows.size()) m_slotRows.resize(index + 1, -1);
    int& row = m_slotRows[index];
    if (!RowShows(row, slot)) row = m_grid.FindRowByData(slot.inUse, slot.sessionId);
    return row;
}

// Row 0 holds the headings, so neither 0 nor -1 can match. The identity is compared because a
// freed slot can be used again for another connection.
bool CMonitorSub::RowShows(int row, const AclEventRecord& slot) const {
    return row > 0 && row < m_grid.GetRowCount() &&
           m_grid.GetItemData(row, NET_REMOTE) == static_cast<LPARAM>(slot.inUse) &&
           m_grid.GetItemData(row, NET_PROGRAM) == static_cast<LPARAM>(slot.sessionId);
}

void CMonitorSub::CloseSession(const AclEventRecord& slot, LPARAM index) {
    m_traffic.Remove(slot.inUse, slot.sessionId);
    m_record = BuildLogRecord(slot, CurrentLogTime());
    // Just these two status values lead to an alert and a log record; the traffic entry and the
    // row are removed whatever the status.
    if (m_record.status == 6 || m_record.status == 10) {
        ShowBlockedAlert(slot);
        LogSession(m_record);
    }
    // A connection the user shut has no row any more.
    const int row = FindRow(slot, index);
    if (row > 0) RemoveRow(row);
}

void CMonitorSub::ShowBlockedAlert(const AclEventRecord& slot) {
    const AclFileHeader* header = m_context.RuleHeader();
    if (!header) return;
    AlertKind kind;
    if (!BlockAlertKindOf(slot.result, kind)) return;
    if (m_context.mainWindow) m_context.mainWindow->PostMessage(WM_ALERT_BLINK, kAlertBlinkTag, kind);
    // The window needs work mode 1 as well as its own setting; the blink and the sound do not
    // depend on the mode.
    if (header->workMode == 1 && header->windowAlert != 0 && m_context.skin)
        CAclAppBlockMsg::Show(slot, this, *m_context.skin);
    if (header->soundAlert != 0) AfxPlaySound(m_context.soundFolder + kBlockSound);
}

void CMonitorSub::LogSession(const LogRecord& record) {
    const AclFileHeader* header = m_context.RuleHeader();
    if (!header || header->logConnections == 0 || !m_context.logView) return;
    // Sent, not posted: the log view copies the record before this returns, so a pointer to
    // m_record will do even though the next close overwrites it.
    m_context.logView->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&record));
}

// The icons stay in step with the rows: row r shows image r - 1.
void CMonitorSub::RemoveRow(int row) {
    m_grid.DeleteRow(row);
    m_images.Remove(row - 1);
    // The later rows and images have both moved up by one, but the cells still hold the old image
    // numbers. Removing row 2 of 4 turns rows 3 and 4 into 2 and 3, and their images change from 2
    // and 3 to 1 and 2.
    for (int r = row; r < m_grid.GetRowCount(); ++r) {
        if (CGridCellBase* cell = m_grid.GetCell(r, NET_PROGRAM)) cell->SetImage(r - 1);
    }
    // In the same example a remembered row 2 becomes -1, 3 becomes 2 and 4 becomes 3.
    for (int& shown : m_slotRows) {
        if (shown == row) shown = -1;
        else if (shown > row) --shown;
    }
    Invalidate();
}

void CMonitorSub::ShutSession(int row) {
    const DWORD inUse = static_cast<DWORD>(m_grid.GetItemData(row, NET_REMOTE));
    const DWORD sessionId = static_cast<DWORD>(m_grid.GetItemData(row, NET_PROGRAM));
    // A free slot holds no connection, whatever its identity words still say.
    AclEventRecord* slot = nullptr;
    // The row does not hold its slot's index, so the slots are searched by identity. The null
    // after the last slot ends the loop and leaves slot null when no connection matches.
    for (LPARAM i = 0; (slot = m_context.SessionSlot(i)) != nullptr; ++i) {
        if (slot->inUse != 0 && slot->inUse == inUse && slot->sessionId == sessionId) break;
    }
    if (!slot) return;
    // A connection the filter side has ended meanwhile keeps its end: the next update
    // logs it, frees the slot and removes the row.
    if (!ShutSessionSlot(*slot)) return;
    // The slot is not freed here. When an update reports it closed, CloseSession can still log it
    // and finds no row to remove.
    m_traffic.Remove(inUse, sessionId);
    RemoveRow(row);
    SendRuleActive(slot->ruleNumber, 0);
    Invalidate();
}

void CMonitorSub::SendRuleActive(LONG rule, LPARAM active) {
    if (m_context.programFilterView)
        m_context.programFilterView->SendMessage(WM_RULE_ACTIVE, static_cast<WPARAM>(rule), active);
}

BOOL CMonitorSub::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ID_ADD_BANNED_SITE) AddToBannedSites();
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CMonitorSub::AddToBannedSites() {
    if (m_menuHost.IsEmpty() || !m_context.bannedSites) return;
    m_context.bannedSites->SendMessage(WM_ADD_BANNED_SITE, 0, reinterpret_cast<LPARAM>(&m_menuHost));
}

// The host part of a row's remote end, without the space before " : "; a text that
// starts with its ":" has no host at all.
CString CMonitorSub::HostOfRow(int row) const {
    const CString text = m_grid.GetItemText(row, NET_REMOTE);
    const int colon = text.Find(':');
    // For "host : 80" the colon is at index 5 and Left(4) gives "host". A text without a colon
    // gives -1 and so an empty host too.
    return colon > 0 ? text.Left(colon - 1) : CString();
}

BOOL CMonitorSub::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const GridCellNotify* notify = reinterpret_cast<const GridCellNotify*>(lParam);
    if (notify && notify->hdr.idFrom == IDC_GRID) {
        switch (notify->hdr.code) {
        case NM_CLICK: OnGridClick(notify->iRow, notify->iColumn); return TRUE;
        case NM_DBLCLK: OnGridDblClick(notify->iRow, notify->iColumn); return TRUE;
        case NM_RCLICK: OnGridRClick(notify->iRow, notify->iColumn); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CMonitorSub::CloseInfoPopup() {
    if (CAppInfoDlg* info = static_cast<CAppInfoDlg*>(CWnd::FromHandlePermanent(InfoWindow()))) info->Close();
    m_info = nullptr;
}

// A handle is kept rather than a pointer, because IsWindow can tell when the window has already
// gone.
HWND CMonitorSub::InfoWindow() const {
    return m_info && ::IsWindow(m_info) ? m_info : nullptr;
}

void CMonitorSub::OnGridClick(int row, int column) {
    CloseInfoPopup();
    if (row <= 0) {
        m_grid.ClearSelection();
        return;
    }
    if (column == NET_ACTION && m_grid.GetItemData(row, NET_ACTION) != 0) ShutSession(row);
}

void CMonitorSub::OnGridDblClick(int row, int column) {
    CloseInfoPopup();
    if (row == 0 && column == 0) {
        for (int i = 0; i < NET_COLUMNS; ++i) m_grid.SetColumnWidth(i, kNetStateColumns.widths[i]);
        m_grid.Invalidate();
    }
    if (row <= 0) m_grid.ClearSelection();
}

void CMonitorSub::OnGridRClick(int row, int column) {
    CloseInfoPopup();
    if (row <= 0) {
        m_grid.ClearSelection();
        return;
    }
    m_grid.SelectRange(CGridCellRange(row, 0, row, m_grid.GetColumnCount() - 1));
    if (column == NET_PROGRAM) {
        OpenInfoPopup(row);
        return;
    }
    if (column != NET_REMOTE) return;
    // Rows come and go while the menu is open: its command bans the host clicked now.
    m_menuHost = HostOfRow(row);
    CMenu menu;
    if (!menu.LoadMenu(IDR_TRAY_MENU)) return;
    CMenu* sites = menu.GetSubMenu(1);
    if (!sites) return;
    POINT cursor;
    GetCursorPos(&cursor);
    // The call returns once the menu is closed, so the local menu lives long enough. The choice
    // arrives as a WM_COMMAND in OnCommand, which uses m_menuHost.
    sites->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

void CMonitorSub::OpenInfoPopup(int row) {
    // The row holds no path: its identity leads to the traffic entry, the entry to the slot, and
    // the slot to the program's path. When a link is missing, no window opens.
    const TrafficEntry* entry = m_traffic.Find(static_cast<DWORD>(m_grid.GetItemData(row, NET_REMOTE)),
                                               static_cast<DWORD>(m_grid.GetItemData(row, NET_PROGRAM)));
    const AclEventRecord* slot = entry ? m_context.SessionSlot(entry->slotIndex) : nullptr;
    if (!slot || InfoWindow()) return;
    if (CAppInfoDlg* info = CAppInfoDlg::OpenForProgram(this, ReadSharedText(slot->appPath))) m_info = info->m_hWnd;
}

// Runs from OnInitDialog and before each paint. Without a skin the controls stay where they are.
void CMonitorSub::LayoutControls() {
    if (!m_face) return;
    LayOutViewPage(*this, m_grid, *m_face, m_context.Expanded());
    if (m_meter.m_hWnd) PlaceControl(*this, m_meter, m_face->FluxFram);
}

void CMonitorSub::OnPaint() {
    LayoutControls();
    CSkinDialog::OnPaint();
}

BOOL CMonitorSub::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CMonitorSub::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
}
