#include "MonitorSub.h"

#include "AclAppBlockMsg.h"
#include "ListHelpers.h"
#include "SessionSlots.h"
#include "ViewPage.h"
#include "TrafficAnim.h"
#include "../engine/Utility.h"
#include "../engine/WindowMessages.h"
#include "../framework/Sound.h"
#include "../resources/TessarineRes.h"

namespace {

const char kBlockSound[] = "msg.wav";

}  // namespace

CMonitorSub::CMonitorSub(const ViewContext& context)
    : CSkinDialog(IDD_NET_STATE_VIEW, context.mainWindow), m_context(context) {}

CMonitorSub::~CMonitorSub() {
    Trace("~CMonitorSub()--Start", "MonitorSub");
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

BOOL CMonitorSub::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_context.skin) m_face = &m_context.skin->Face.MonitorDlg;
    m_meter.SubclassDlgItem(IDC_FLUX_METER, this);
    LayoutControls();
    m_grid.SetSkinnedDraw(TRUE);
    m_grid.SetListMode(TRUE);
    SetGridColumns(&m_grid, kNetStateColumns);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 50);
    m_grid.SetImageList(&m_images);

    TrafficAnimEnvironment animation;
    animation.setIcon = m_context.setTrayIcon;
    animation.currentIcon = m_context.currentTrayIcon;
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
    m_grid.SetCellImage(&skin.Buttons.Bitmap, skin.Images.Grid_Cell.Shut, GridImageButton);
    m_grid.SetCellMask(&skin.ButtonsMask.Bitmap, skin.Images.Grid_Cell.Shut, GridImageButton);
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
    // The filter side changes the slot meanwhile: act on the state as read once.
    const BYTE state = slot.state;
    if (slot.direction <= DIRECTION_LISTEN) {
        slot.seenMark = 6;
        if (state == SESSION_CLOSED) {
            CloseSession(*found);
            FreeSessionSlot(slot);
        } else if (state == SESSION_OPEN) {
            UpdateSession(*found, index);
        }
    } else if (state == SESSION_CLOSED) {
        FreeSessionSlot(slot);
    }
    const LONG rule = slot.ruleNumber;
    if (rule != -1) SendRuleActive(rule, slot.inUse != 0 && slot.state != SESSION_SHUT ? 1 : 0);
}

void CMonitorSub::UpdateSession(const AclEventRecord& slot, LPARAM index) {
    const TrafficDelta delta = m_traffic.Update(slot, static_cast<DWORD>(index));
    if (delta.received != 0) PostMessage(WM_TRAFFIC_DELTA, kTrafficReceived, delta.received);
    if (delta.sent != 0) PostMessage(WM_TRAFFIC_DELTA, kTrafficSent, delta.sent);
    UpdateRow(slot);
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

void CMonitorSub::UpdateRow(const AclEventRecord& slot) {
    const CString remote = RemoteEndText(ReadSharedText(slot.siteName), slot.remoteAddress, slot.remotePort);
    int row = m_grid.FindRowByData(slot.inUse, slot.sessionId);
    bool changed = false;
    if (row < 0) {
        row = AddRow(slot, remote);
        if (row < 0) return;
        changed = true;
    }
    const CString texts[] = {remote, ProtocolText(slot.protocol), DirectionText(slot.direction)};
    const int columns[] = {NET_REMOTE, NET_PROTOCOL, NET_STATUS};
    for (int i = 0; i < 3; ++i) {
        if (m_grid.GetItemText(row, columns[i]) == texts[i]) continue;
        m_grid.SetItemText(row, columns[i], texts[i]);
        changed = true;
    }
    if (changed) m_grid.Invalidate();
}

// -1 when the row could not be made whole; the row then stays without its button.
int CMonitorSub::AddRow(const AclEventRecord& slot, const CString& remote) {
    const CProgramInfoCache::Entry& program = m_programs.Lookup(ReadSharedText(slot.appPath));
    m_images.Add(program.icon.Get());
    const int row = m_grid.InsertRow(remote, 1, -1);
    if (row < 0) return -1;
    m_grid.SetItemData(row, NET_REMOTE, slot.inUse);
    m_grid.SetItemData(row, NET_PROGRAM, slot.sessionId);
    if (CGridCellBase* cell = m_grid.GetCell(row, NET_PROGRAM)) cell->SetImage(row - 1);
    m_grid.SetItemText(row, NET_PROGRAM, ProgramEndText(program.displayName, slot.localPort));
    for (int column = 0; column < NET_COLUMNS; ++column)
        m_grid.SetItemState(row, column, m_grid.GetItemState(row, column) | GVIS_READONLY);
    return row;
}

void CMonitorSub::CloseSession(const AclEventRecord& slot) {
    m_traffic.Remove(slot.inUse, slot.sessionId);
    m_record = BuildLogRecord(slot, CurrentLogTime());
    if (m_record.status == 6 || m_record.status == 10) {
        ShowBlockedAlert(slot);
        LogSession(m_record);
    }
    // A connection the user shut has no row any more.
    const int row = m_grid.FindRowByData(slot.inUse, slot.sessionId);
    if (row < 0 || m_grid.GetItemData(row, NET_PROGRAM) != static_cast<LPARAM>(slot.sessionId)) return;
    RemoveRow(row);
}

void CMonitorSub::ShowBlockedAlert(const AclEventRecord& slot) {
    const AclFileHeader* header = m_context.RuleHeader();
    if (!header) return;
    AlertKind kind;
    if (!BlockAlertKindOf(slot.result, kind)) return;
    if (m_context.mainWindow) m_context.mainWindow->PostMessage(WM_ALERT_BLINK, kAlertBlinkTag, kind);
    if (header->workMode == 1 && header->windowAlert != 0 && m_context.skin)
        CAclAppBlockMsg::Show(slot, this, *m_context.skin);
    if (header->soundAlert != 0) AfxPlaySound(m_context.soundFolder + kBlockSound);
}

void CMonitorSub::LogSession(const LogRecord& record) {
    const AclFileHeader* header = m_context.RuleHeader();
    if (!header || header->logConnections == 0 || !m_context.logView) return;
    m_context.logView->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&record));
}

// The icons stay in step with the rows: row r shows image r - 1.
void CMonitorSub::RemoveRow(int row) {
    m_grid.DeleteRow(row);
    m_images.Remove(row - 1);
    for (int r = row; r < m_grid.GetRowCount(); ++r) {
        if (CGridCellBase* cell = m_grid.GetCell(r, NET_PROGRAM)) cell->SetImage(r - 1);
    }
    Invalidate();
}

void CMonitorSub::SendRuleActive(LONG rule, LPARAM active) {
    if (m_context.programFilterView)
        m_context.programFilterView->SendMessage(WM_RULE_ACTIVE, static_cast<WPARAM>(rule), active);
}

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
