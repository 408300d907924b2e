#include "AclWebQuery.h"

#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

namespace {

const int kLabelIds[] = {IDC_PRODUCT, IDC_SITE_LABEL, IDC_SITE};
const char kCut[] = "...";

// Copies text into a field with its terminator: a site text too long for the field is
// cut at its end, a path keeps its end (the program's file name) behind "...".
void FitText(char* field, size_t size, const CString& text, bool keepEnd) {
    const int room = static_cast<int>(size) - 1;
    CString fitted = text;
    if (text.GetLength() > room) {
        // The array's size counts the terminator, so 1 comes off to leave the three dots. In a
        // field of 20 bytes room is 19, and a path of 30 characters becomes the dots and its last
        // 16.
        const int cut = static_cast<int>(sizeof kCut) - 1;
        fitted = keepEnd ? CString(kCut) + text.Right(room - cut) : text.Left(room);
    }
    lstrcpynA(field, fitted, static_cast<int>(size));
}

}  // namespace

BannedSiteRecord CAclWebQuery::MakeRecord(const CString& site, const CString& programPath, BYTE access) {
    BannedSiteRecord record{};
    FitText(record.text, sizeof record.text, site, false);
    FitText(record.memo, sizeof record.memo, programPath, true);
    record.access = access;
    return record;
}

bool CAclWebQuery::Open(CWnd* view, CAclFile* rules, CSiteRuleList* sites, AclEventRecord* slot) {
    // Refused before the allocation, so that no window comes up with nobody to answer.
    if (!slot) return false;
    auto* query = new CAclWebQuery(view, rules, sites, slot);
    // The base's Open is named in full because the static Open of this class hides it. A failed
    // creation has already freed query, so only the result is used.
    return query->CCornerWindow::Open(view) != FALSE;
}

CAclWebQuery::CAclWebQuery(CWnd* view, CAclFile* rules, CSiteRuleList* sites, AclEventRecord* slot)
    : CCornerWindow(IDD_ACL_WEB_QUERY, view, Rise::Slide, SinkEnd::Close), m_hold(slot), m_rules(rules),
      m_sites(sites) {}

BOOL CAclWebQuery::OnInitDialog() {
    const BOOL result = CCornerWindow::OnInitDialog();
    CSkinData* skin = GetSkinStore();
    // Set before the placing and LayOut, which read it unchecked, as OnEraseBkgnd does later.
    m_face = &skin->Face.Query_WebDlg;
    PlaceBelowScreen(m_face->Dlg);
    m_group.Attach(IDC_GROUP_INFO, this);
    m_group.m_frameMode = 1;
    for (size_t i = 0; i < sizeof kLabelIds / sizeof kLabelIds[0]; ++i) m_labels[i].Attach(kLabelIds[i], this);
    m_pass.SubclassDlgItem(IDC_PASS, this);
    m_block.SubclassDlgItem(IDC_BLOCK, this);
    LayOut();
    const QueryImages& images = skin->Images.Query_WebDlg;
    m_pass.SetImage(&skin->Buttons, images.Pass);
    m_pass.SetMask(&skin->ButtonsMask, images.Pass);
    m_block.SetImage(&skin->Buttons, images.Block);
    m_block.SetMask(&skin->ButtonsMask, images.Block);
    m_icon.Load(m_hold.Path());
    SetDlgItemText(IDC_GROUP_INFO, "New Site Found");
    SetDlgItemText(IDC_PRODUCT, GetProgramDisplayName(m_hold.Path()));
    SetDlgItemText(IDC_SITE, m_hold.SiteName());
    SetRoundRegion(m_face->Radius.x, m_face->Radius.y);
    SetDefID(IDC_PASS);
    // The first tick reads the window's height, so the placing must be done by now.
    StartRise();
    return result;
}

void CAclWebQuery::LayOut() {
    const QueryWebFace& f = *m_face;
    struct Placed {
        int id;
        const RECT& rect;
    } placed[] = {
        {IDC_GROUP_INFO, f.GroupInfo}, {IDC_PROGRAM_ICON, f.Icon}, {IDC_PRODUCT, f.ProductName},
        {IDC_SITE_LABEL, f.RemoteSite}, {IDC_SITE, f.RemoteSite_V}, {IDC_PASS, f.But_Pass},
        {IDC_BLOCK, f.But_Block},
    };
    for (const Placed& p : placed) GetDlgItem(p.id)->MoveWindow(&p.rect);
    // The static only marks a place: OnEraseBkgnd paints the icon there itself.
    GetDlgItem(IDC_PROGRAM_ICON)->ShowWindow(SW_HIDE);
}

BOOL CAclWebQuery::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_face->Color);
    dc->DrawIcon(m_face->Icon.left, m_face->Icon.top, m_icon.Get());
    return TRUE;
}

BOOL CAclWebQuery::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED && id == IDC_PASS) {
        OnAnswer(RESULT_PASS);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_BLOCK) {
        OnAnswer(RESULT_BLOCK);
        return TRUE;
    }
    return CCornerWindow::OnCmdMsg(id, code);
}

// The window answers at once and closes, however far it has risen.
void CAclWebQuery::OnAnswer(BYTE answer) {
    DeliverAnswer(answer);
    Close(IDOK);
}

// A question nobody asks any more, its slot given to another request while the window
// still rises, closes at once without an answer.
void CAclWebQuery::OnTimer(UINT_PTR id) {
    if (id == IDT_SLIDE_IN && !m_hold.IsMine()) {
        Close(IDCANCEL);
        return;
    }
    CCornerWindow::OnTimer(id);
}

// No answer adds no record: the rule base stays as it was and only the slot learns of the
// time-out.
void CAclWebQuery::OnHold() {
    KillTimer(IDT_HOLD);
    m_hold.Answer(RESULT_TIMEOUT);
    Close(IDCANCEL);
}

void CAclWebQuery::DeliverAnswer(BYTE answer) {
    if (m_rules) {
        const BannedSiteRecord record = MakeRecord(m_hold.SiteName(), m_hold.Path(), answer);
        DWORD number = 0;
        const bool added = m_rules->AddRecord(&record, ACL_LIST_SITE, &number) == ACL_OK;
        // Saved whatever the add gave: the file then holds what the memory holds.
        m_rules->Save();
        if (added && m_sites) {
            // The row is made from the stored record, found by the number AddRecord gave, so the
            // list shows what the rule base holds.
            const BYTE* stored = m_rules->FindRecord(number, ACL_LIST_SITE);
            if (stored) m_sites->AddSiteRow(*reinterpret_cast<const BannedSiteRecord*>(stored));
        }
    }
    if (m_sites) m_sites->RedrawSites();
    // The slot is answered last, after the rule has been added and saved. Without a rule base the
    // answer still goes out, but no rule is kept.
    m_hold.Answer(answer);
}
