#include "AclAppSub.h"

#include "AclAppQuery.h"
#include "AclWebQuery.h"
#include "AppInfoDlg.h"
#include "ListHelpers.h"
#include "LogRecord.h"
#include "ProgramIcon.h"
#include "SlotHold.h"
#include "ViewPage.h"
#include "../engine/PacketMonitor.h"
#include "../grid/GridCheckCell.h"
#include "../grid/GridRadioCell.h"
#include "../grid/GridStatueCell.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

namespace {

const int kIconSize = 16;
const int kIconGrowth = 50;
// The radio cell splits it into its three options, in the order of the access rights.
const char kAccessOptions[] = "Pass;Block;Ask";
// Serves the waiting queries as often as a query polls its slot.
const UINT_PTR kQueryLineTimer = 3000;

}  // namespace

CAclAppSub::CAclAppSub(CWnd* parent, CAclFile* rules)
    : CSkinDialog(IDD_ACL_APP_SUB, parent), m_rules(rules), m_queries([this](AclEventRecord* slot, BYTE request) {
          return request == SESSION_APP_QUERY ? CAclAppQuery::Open(this, m_rules, this, slot)
                                              : CAclWebQuery::Open(this, m_rules, m_sites, slot);
      }) {}

CAclAppSub::~CAclAppSub() {
    // Harmless after OnDestroy has done the same: CloseInfoPopup clears the handle, so a second
    // call finds nothing to close.
    CloseInfoPopup();
}

BOOL CAclAppSub::Create(CWnd* parent) {
    return CSkinDialog::Create(IDD_ACL_APP_SUB, parent);
}

void CAclAppSub::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_GRID, m_grid);
}

BOOL CAclAppSub::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // Must come before LayoutView, ApplySkin and FillGrid, which all read m_face. The image list
    // likewise has to exist before FillGrid adds icons to it.
    m_face = &GetSkinStore()->Face.Acl_AppDlg;
    LayoutView();
    m_images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 0, kIconGrowth);
    ApplySkin();
    FillGrid();
    return TRUE;
}

void CAclAppSub::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
}

void CAclAppSub::OnPaint() {
    // The main window's frame changes size without telling its views.
    LayoutView();
    CSkinDialog::OnPaint();
}

void CAclAppSub::OnDestroy() {
    CloseInfoPopup();
    CSkinDialog::OnDestroy();
}

// Moves the page and the grid to the rectangles for the current window size. It runs on every
// paint, so it moves a window only when its place differs, and a paint with nothing changed causes
// no further moves. m_expanded points to a flag kept elsewhere; null counts as not expanded.
void CAclAppSub::LayoutView() {
    const bool expanded = m_expanded && *m_expanded;
    const CRect page(expanded ? m_face->PageMax : m_face->PageMin);
    const CRect list(expanded ? m_face->List_Max : m_face->List_Min);
    CRect now;
    GetWindowRect(&now);
    // The window rectangle is in screen coordinates, while MoveWindow takes the parent's, so it is
    // converted before the comparison.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&now);
    if (now != CRect(0, 0, page.Width(), page.Height())) MoveWindow(0, 0, page.Width(), page.Height());
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (grid != list) m_grid.MoveWindow(&list);
}

void CAclAppSub::ApplySkin() {
    CSkinData* skin = GetSkinStore();
    ApplyGridSkin(m_grid, *skin, m_face->List_Bk_Color);
    const GridButtonBlock& strips = skin->Images.Grid_Cell;
    SetGridCellImage(m_grid, *skin, strips.Radio, GridImageRadio);
    SetGridCellImage(m_grid, *skin, strips.Check, GridImageCheck);
    Invalidate(FALSE);
}

void CAclAppSub::FillGrid() {
    SetRowList(&m_grid);
    m_grid.SetSkinnedDraw(TRUE);
    m_grid.SetGridBkColor(m_face->List_Bk_Color);
    m_grid.DeleteAllCells();
    SetGridColumns(&m_grid, kProgramFilterColumns);
    m_grid.SetImageList(&m_images);
    const AclFileHeader* header = m_rules ? m_rules->GetHeader() : nullptr;
    if (!header) return;
    for (DWORD address = header->lists[AclHeadSlot(ACL_LIST_APP)].head; address != 0;) {
        // In the rule memory a link is the address of the next record in this process.
        const auto* rule = reinterpret_cast<const AppRuleRecord*>(static_cast<uintptr_t>(address));
        AddRuleRow(*rule);
        address = rule->next;
    }
}

void CAclAppSub::AddRuleRow(const AppRuleRecord& rule) {
    CString path(rule.path, static_cast<int>(strnlen(rule.path, sizeof rule.path)));
    const CString name = GetProgramDisplayName(path);
    const int row = m_grid.InsertRow("");
    if (row < 0) return;
    // The list keeps its own copy of the icon. Row r shows image r - 1: a row without
    // its icon would shift every later row's.
    CProgramIcon icon(path);
    if (m_images.Add(icon.Get()) < 0) {
        m_grid.DeleteRow(row);
        return;
    }
    SetRowCells(row, rule, name);
}

void CAclAppSub::SetRowCells(int row, const AppRuleRecord& rule, const CString& name) {
    m_grid.SetItemData(row, ColActive, 0);
    m_grid.SetItemData(row, ColPassLock, rule.passLock);
    // A row whose cells cannot all take their types keeps what it has so far.
    if (!m_grid.SetCellType(row, ColActive, RUNTIME_CLASS(CGridStatueCell)) ||
        !m_grid.SetCellType(row, ColAccess, RUNTIME_CLASS(CGridRadioCell)) ||
        !m_grid.SetCellType(row, ColPassLock, RUNTIME_CLASS(CGridCheckCell)))
        return;
    AddState(row, ColActive, GVIS_READONLY);
    // The key of the row: FindRule, OnRuleActive and OnRuleDeleted all identify the rule by this
    // value.
    m_grid.SetItemData(row, ColApplication, static_cast<LPARAM>(rule.number));
    m_grid.GetCell(row, ColApplication)->SetImage(row - 1);
    m_grid.SetItemText(row, ColApplication, name);
    AddState(row, ColApplication, GVIS_READONLY);
    m_grid.SetItemData(row, ColAccess, rule.access);
    m_grid.SetItemText(row, ColAccess, kAccessOptions);
    AddState(row, ColAccess, GVIS_READONLY);
    m_grid.SetItemData(row, ColPassLock, rule.passLock);
    AddState(row, ColPassLock, GVIS_READONLY);
    // The net lock choice applies only to a program that may pass, so it is disabled for Block and
    // Ask. The stored value is left as it is.
    if (rule.access != ACCESS_PASS) AddState(row, ColPassLock, PassLockDisabled);
}

void CAclAppSub::AddState(int row, int col, UINT bits) {
    m_grid.SetItemState(row, col, m_grid.GetItemState(row, col) | bits);
}

void CAclAppSub::RedrawRules() {
    m_grid.Invalidate(FALSE);
}

// Null when there is no store or the record is gone, so callers check the result. The pointer
// leads to the stored record itself: writing through it changes the rule, and Save must follow.
AppRuleRecord* CAclAppSub::FindRule(int row) const {
    if (!m_rules) return nullptr;
    const DWORD number = static_cast<DWORD>(m_grid.GetItemData(row, ColApplication));
    return reinterpret_cast<AppRuleRecord*>(m_rules->FindRecord(number, ACL_LIST_APP));
}

bool CAclAppSub::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_ACCESS_QUERY: OnQuery(wParam, lParam); break;
    case WM_RULE_ACTIVE: OnRuleActive(wParam, lParam); break;
    case WM_RULE_DELETE: OnRuleDeleted(lParam); break;
    default: return CSkinDialog::OnMessage(message, wParam, lParam, result);
    }
    result = 0;
    return true;
}

// The monitor posts the query again on every pass until the slot is taken: a slot
// that is taken already is left alone.
void CAclAppSub::OnQuery(WPARAM wParam, LPARAM index) {
    if (wParam != 0) return;
    AclEventRecord* slot = GetSessionSlot(index);
    if (!slot) return;
    volatile AclEventRecord& shared = *slot;
    const BYTE state = shared.state;
    if (state < SESSION_APP_QUERY) return;
    if (state != SESSION_APP_QUERY && state != SESSION_SITE_QUERY) {
        AnswerSlot(shared, RESULT_PASS);
        return;
    }
    shared.state = static_cast<BYTE>(state - 50);
    m_queries.Add(slot, state);
    if (!m_queries.IsEmpty()) SetTimer(kQueryLineTimer, CAclAppQuery::PollPeriodMs);
}

void CAclAppSub::OnTimer(UINT_PTR id) {
    if (id != kQueryLineTimer) {
        CSkinDialog::OnTimer(id);
        return;
    }
    m_queries.Serve();
    if (m_queries.IsEmpty()) KillTimer(kQueryLineTimer);
}

void CAclAppSub::OnRuleActive(WPARAM number, LPARAM active) {
    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        if (m_grid.GetItemData(row, ColApplication) != static_cast<LPARAM>(number)) continue;
        // A lamp that already shows this state is not redrawn, which avoids needless painting for
        // repeated messages.
        if (m_grid.GetItemData(row, ColActive) == active) continue;
        m_grid.SetItemData(row, ColActive, active);
        // The lamp is a cell of the grid, which paints itself.
        m_grid.RedrawCell(row, ColActive);
        return;
    }
}

// The record is deleted and saved even when no row shows it. The popup is closed because it may
// describe the rule that has just gone.
void CAclAppSub::OnRuleDeleted(LPARAM number) {
    if (m_rules) {
        m_rules->DeleteRecord(static_cast<DWORD>(number), ACL_LIST_APP);
        m_rules->Save();
    }
    CloseInfoPopup();
    int row = 1;
    while (row < m_grid.GetRowCount() && m_grid.GetItemData(row, ColApplication) != number) ++row;
    if (row >= m_grid.GetRowCount()) return;
    m_grid.DeleteRow(row);
    m_grid.Invalidate(FALSE);
    // Removing an image moves the later ones down by one. With rules in rows 1 to 3, deleting row
    // 2 removes image 1; the old row 3 is now row 2 and its icon has become image 1, which the
    // loop below assigns.
    m_images.Remove(row - 1);
    // Each row keeps its own program's icon.
    for (int later = row; later < m_grid.GetRowCount(); ++later)
        m_grid.GetCell(later, ColApplication)->SetImage(later - 1);
}

void CAclAppSub::CloseInfoPopup() {
    // FromHandlePermanent finds only windows with a lasting C++ object and makes no temporary
    // wrapper, which the cast to CAppInfoDlg depends on.
    if (CAppInfoDlg* info = static_cast<CAppInfoDlg*>(CWnd::FromHandlePermanent(InfoWindow()))) info->Close();
    m_info = nullptr;
}

HWND CAclAppSub::InfoWindow() const {
    // The popup may have closed by itself since its handle was stored, so the handle is checked at
    // each use.
    return m_info && ::IsWindow(m_info) ? m_info : nullptr;
}

BOOL CAclAppSub::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* notify = reinterpret_cast<const GridCellNotify*>(lParam);
    // Only the header is read until the sender is known to be the grid; the row and column fields
    // exist only in the grid's own notifications.
    if (wParam != IDC_GRID || !notify || notify->hdr.idFrom != IDC_GRID)
        return CSkinDialog::OnNotify(wParam, lParam, result);
    switch (notify->hdr.code) {
    case NM_CLICK: OnGridClick(notify->iRow, notify->iColumn); break;
    case NM_DBLCLK: OnGridDblClick(notify->iRow, notify->iColumn); break;
    case NM_RCLICK: OnGridRClick(notify->iRow, notify->iColumn); break;
    default: return CSkinDialog::OnNotify(wParam, lParam, result);
    }
    if (result) *result = 0;
    return TRUE;
}

void CAclAppSub::ClearSelection() {
    m_grid.SelectRange(-1, -1, -1, -1, FALSE, TRUE);
}

void CAclAppSub::OnGridClick(int row, int col) {
    CloseInfoPopup();
    if (row < 1) {
        ClearSelection();
        return;
    }
    AppRuleRecord* rule = FindRule(row);
    if (!rule) return;
    // The cell's data is taken as the user's choice and compared with the record, so a click that
    // changes nothing does not write the file.
    const LPARAM value = m_grid.GetItemData(row, col);
    if (col == ColAccess && rule->access != value) {
        const UINT state = m_grid.GetItemState(row, ColPassLock);
        // Going from Pass to Block sets the disabled bit, and going back to Pass clears it. The
        // other state bits are kept, and so is the rule's passLock, which therefore applies again
        // afterwards.
        m_grid.SetItemState(row, ColPassLock, value != ACCESS_PASS ? state | PassLockDisabled : state & ~PassLockDisabled);
        rule->access = static_cast<BYTE>(value);
        m_rules->Save();
        m_grid.RedrawCell(row, ColPassLock);
    } else if (col == ColPassLock && rule->passLock != value) {
        rule->passLock = static_cast<BYTE>(value);
        m_rules->Save();
    }
}

void CAclAppSub::OnGridDblClick(int row, int col) {
    CloseInfoPopup();
    // Only a double click on the top left heading cell restores the default column widths.
    if (row != 0 || col != 0) return;
    for (int i = 0; i < kProgramFilterColumns.count; ++i) m_grid.SetColumnWidth(i, kProgramFilterColumns.widths[i]);
    m_grid.Invalidate(TRUE);
}

void CAclAppSub::OnGridRClick(int row, int) {
    CloseInfoPopup();
    if (row < 1) {
        ClearSelection();
        return;
    }
    m_grid.SelectRange(row, 0, row, m_grid.GetColumnCount() - 1, FALSE, TRUE);
    const AppRuleRecord* rule = FindRule(row);
    if (!rule) return;
    // Only the window handle is kept. If no popup opens, m_info stays null from the CloseInfoPopup
    // call above.
    if (CAppInfoDlg* info = CAppInfoDlg::OpenForRule(this, *rule)) m_info = info->m_hWnd;
}
