#include "AclWeb.h"

#include "AclAddDlg.h"
#include "../engine/WindowMessages.h"
#include "../framework/MessageBox.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <cstddef>

namespace {

const char kTitle[] = "Tessarine -- Banned Sites List";
const char kEditorTitle[] = "Tessarine -- Add Banned Site";
const char kEditorPrompt[] = "Please enter an URL or IP to block access to.";
const DWORD kHelpId = 0x20000 + IDD_ACL_WEB;

}  // namespace

CAclWeb::CAclWeb(CWnd* parent, CAclFile* rules) : CAclListDlg(IDD_ACL_WEB, parent, kTitle, kHelpId), m_rules(rules) {}

BOOL CAclWeb::Create() {
    return CDialog::Create(IDD_ACL_WEB, m_pParentWnd);
}

const AclListFace& CAclWeb::Face() const { return GetSkinStore()->Face.Acl_WebDlg; }
const AclListImages& CAclWeb::Images() const { return GetSkinStore()->Images.Acl_WebDlg; }

BOOL CAclWeb::OnInitDialog() {
    const BOOL result = CAclListDlg::OnInitDialog();
    // Drops the template's other styles, caption and border included, since the skin draws the
    // frame.
    ModifyStyle(0xFFFFFFFF, WS_MINIMIZEBOX);
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return result;
}

bool CAclWeb::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_ADD_BANNED_SITE) return CAclListDlg::OnMessage(message, wParam, lParam, result);
    // lParam points to the sender's string, which must stay alive until this call returns. It is
    // only read here, so the sender still owns it.
    if (const auto* host = reinterpret_cast<const CString*>(lParam)) OnAddSite(*host);
    result = 0;
    return true;
}

void CAclWeb::LoadSettings() {
    const AclFileHeader* header = m_rules ? m_rules->GetHeader() : nullptr;
    if (header) {
        ShowDefault(header->defaultSiteAccess);
        OnDefaultChanged();
        // The switch only has to be shown, as it was just read from the header; calling OnFilter
        // would write and save it again.
        ShowFiltering(header->siteFiltering != 0);
    }
    FillGrid();
}

void CAclWeb::FillGrid() {
    ResetGrid(kBannedSitesColumns);
    const AclFileHeader* header = m_rules ? m_rules->GetHeader() : nullptr;
    if (!header) return;
    // The list ends at a link of 0, so an empty list, whose head is 0, gives no rows.
    for (DWORD address = header->lists[AclHeadSlot(ACL_LIST_SITE)].head; address != 0;) {
        // In the rule memory a link is the address of the next record in this process.
        const auto* site = reinterpret_cast<const BannedSiteRecord*>(static_cast<uintptr_t>(address));
        AddRow(*site);
        address = site->next;
    }
}

// Takes the last row's number plus one, which relies on the rows standing in ascending order of
// number. With sites 1, 2 and 3, deleting 2 makes the next number 4, while deleting 3 makes it 3
// again.
DWORD CAclWeb::NextSiteNumber() const {
    const int rows = m_grid.GetRowCount();
    if (rows == 0) return 1;
    return static_cast<DWORD>(m_grid.GetItemData(rows - 1, 0)) + 1;
}

// The header row is no site: a host whose text is the header's title is listed too.
bool CAclWeb::AddRow(const BannedSiteRecord& site) {
    const CString host(site.text, static_cast<int>(strnlen(site.text, sizeof site.text)));
    if (FindRowText(host, 1) >= 0) return false;
    const int row = m_grid.InsertRow("");
    if (row < 0) return false;
    m_grid.SetItemData(row, 0, static_cast<LPARAM>(site.number));
    m_grid.SetItemText(row, 0, host);
    AddReadOnly(row, 0);
    m_grid.SetItemText(row, 1, CString(site.memo, static_cast<int>(strnlen(site.memo, sizeof site.memo))));
    AddReadOnly(row, 1);
    return true;
}

// A row shows a site only once the store holds it, with the number the store gave it:
// Delete removes by that number.
int CAclWeb::StoreSite(const BannedSiteRecord& site) {
    DWORD number = 0;
    const int added = m_rules->AddRecord(&site, ACL_LIST_SITE, &number);
    if (added != ACL_OK) return added;
    if (const BYTE* stored = m_rules->FindRecord(number, ACL_LIST_SITE))
        AddRow(*reinterpret_cast<const BannedSiteRecord*>(stored));
    return added;
}

// A host from a session slot may be longer than the field: it keeps its first 63
// characters, as the site query does with a site text.
void CAclWeb::OnAddSite(const CString& host) {
    if (!m_rules) return;
    BannedSiteRecord record{};
    lstrcpynA(record.text, host, sizeof record.text);
    record.number = NextSiteNumber();
    // A host that the list holds already is refused there; the file is saved unchanged.
    StoreSite(record);
    m_rules->Save();
    m_grid.Invalidate(FALSE);
}

bool CAclWeb::RunEditor(BannedSiteRecord& record) {
    CAclAddDlg editor(nullptr);
    editor.SetUp(kEditorTitle, kEditorPrompt, CAclAddDlg::ModeBannedSite);
    // Hands the preset number to the page, so that the record copied back after OK still has a
    // number along with the typed text.
    editor.WebPage().Record() = record;
    if (editor.DoModal() != IDOK) return false;
    record = editor.WebPage().Record();
    return true;
}

void CAclWeb::OnAdd() {
    BannedSiteRecord record{};
    record.number = NextSiteNumber();
    if (!RunEditor(record) || !m_rules) return;
    const int added = StoreSite(record);
    if (added == ACL_ALREADY_EXISTS) {
        for (int row = FindRowText(record.text, 1); row >= 0; row = FindRowText(record.text, row + 1)) SelectRow(row);
        return;
    }
    if (added != ACL_OK) {
        AfxMessageBox(CAclFile::GetErrorText(added));
        return;
    }
    m_rules->Save();
    SelectRow(m_grid.GetRowCount() - 1);
    m_grid.Invalidate(FALSE);
}

void CAclWeb::OnDelete() {
    const int rows = m_grid.GetRowCount();
    if (m_selectedRow <= 0 || m_selectedRow > rows - 1) return;
    // Read before the row is deleted, because the row's item data is the only link to the record.
    const DWORD number = static_cast<DWORD>(m_grid.GetItemData(m_selectedRow, 0));
    m_grid.DeleteRow(m_selectedRow);
    m_grid.Invalidate(FALSE);
    if (m_selectedRow >= m_grid.GetRowCount()) m_selectedRow = m_grid.GetRowCount() - 1;
    SelectRow(m_selectedRow);
    if (m_rules) {
        m_rules->DeleteRecord(number, ACL_LIST_SITE);
        m_rules->Save();
    }
}

void CAclWeb::OnHide() {
    // The callback is optional and runs while the window is still on the screen.
    if (OnHidden) OnHidden();
    CAclListDlg::OnHide();
}

// The filter side reads the option bytes from the rule memory at once; the file follows.
void CAclWeb::WriteOption(size_t offset, BYTE value) {
    AclFileHeader* header = m_rules ? m_rules->GetHeader() : nullptr;
    if (!header) return;
    // Writes exactly one byte, so offset must name a BYTE field of the header. The volatile access
    // keeps the compiler from dropping or delaying a store that other code reads from the same
    // memory.
    reinterpret_cast<volatile BYTE*>(header)[offset] = value;
    m_rules->Save();
}

void CAclWeb::OnDontFilter() {
    ShowFiltering(false);
    WriteOption(offsetof(AclFileHeader, siteFiltering), 0);
}

void CAclWeb::OnFilter() {
    ShowFiltering(true);
    WriteOption(offsetof(AclFileHeader, siteFiltering), 1);
}

void CAclWeb::OnDefaultChanged() {
    // Also reached from LoadSettings, where it replaces an undefined access right in the header by
    // Ask.
    WriteOption(offsetof(AclFileHeader, defaultSiteAccess), SelectedDefault());
}
