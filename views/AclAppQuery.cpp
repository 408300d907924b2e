#include "AclAppQuery.h"

#include "../engine/Utility.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <cstring>

namespace {

// By the connection's direction; a repeat request always asks the listen question.
const char* const kQuestions[] = {
    "%s is trying to accept a connection from the internet. Do you want to allow it?",
    "%s is trying to access the internet. Do you want to allow it?",
    "",
    "%s is trying to broadcast. Do you want to allow it?",
    "%s is trying to initialize a listen port to be ready for accepting a connection from the internet. "
    "Do you want to allow it?",
};
const BYTE kListenQuestion = DIRECTION_LISTEN;
// A direction the table does not know is asked as a plain access.
const BYTE kDefaultQuestion = DIRECTION_OUT;

// Read once by each query as it is constructed, so a change leaves the open windows at their old
// limit.
int g_pollLimit = CAclAppQuery::DefaultPollLimit;

// The texts of the window, in the order of its label members.
const int kLabelIds[] = {IDC_PRODUCT,     IDC_LABEL_LOCAL_PORT, IDC_LABEL_REMOTE_SITE,
                         IDC_LABEL_REMOTE_PORT, IDC_LOCAL_PORT, IDC_REMOTE_SITE,
                         IDC_REMOTE_PORT, IDC_LABEL_NET_LOCK,   IDC_LABEL_REMEMBER};

}  // namespace

void CAclAppQuery::SetPollLimit(int polls) {
    g_pollLimit = polls;
}

int CAclAppQuery::PollLimit() {
    return g_pollLimit;
}

const char* CAclAppQuery::QuestionFormat(BYTE direction) {
    return direction < sizeof kQuestions / sizeof kQuestions[0] ? kQuestions[direction] : kQuestions[kDefaultQuestion];
}

bool CAclAppQuery::Open(CWnd* view, CAclFile* rules, CAppRuleList* list, AclEventRecord* slot) {
    if (!slot) return false;
    auto* query = new CAclAppQuery(view, rules, list, slot);
    // The base class has to be named, because the static Open of this class hides the inherited
    // one.
    return query->CCornerWindow::Open(view) != FALSE;
}

// A rule number of -1 in the slot means that the program has no rule yet; any other number makes
// this a repeat request. m_repeat is computed from m_hold, so m_hold must stay declared before it
// in the class.
CAclAppQuery::CAclAppQuery(CWnd* view, CAclFile* rules, CAppRuleList* list, AclEventRecord* slot)
    : CCornerWindow(IDD_ACL_APP_QUERY, view, Rise::Grow, SinkEnd::HideThenClose), m_hold(slot), m_rules(rules),
      m_list(list), m_repeat(m_hold.RuleNumber() != -1), m_pollLimit(g_pollLimit) {}

BOOL CAclAppQuery::OnInitDialog() {
    const BOOL result = CCornerWindow::OnInitDialog();
    CSkinData* skin = GetSkinStore();
    // These two pointers must be set first: the layout, button and paint code all read the skin
    // through them.
    m_face = &skin->Face.Query_AppDlg;
    m_images = &skin->Images.Query_AppDlg;
    m_background.LoadFile(m_repeat ? m_face->Query_App_Dialog_Repeat : m_face->Query_App_Dialog_New);
    PlaceBelowScreen(m_repeat ? m_face->Dlg_Repeat : m_face->Dlg_New);
    AttachControls();
    LayOut();
    SetButtonImages();
    m_icon.Load(m_hold.Path());
    SetTexts();
    SetRoundRegion(m_face->Radius.x, m_face->Radius.y);
    // Enter answers Pass once the user has clicked into the window.
    SetDefID(IDC_PASS);
    StartRise();
    return result;
}

void CAclAppQuery::AttachControls() {
    m_checkNetLock.SubclassDlgItem(IDC_CHECK_NET_LOCK, this);
    m_checkNetLock.SetToggle();
    // Unticked agrees with the initial PASSLOCK_BLOCK in m_netLock, which is updated only when the
    // box is clicked. Change both together.
    m_checkNetLock.SetState(0);
    m_checkRemember.SubclassDlgItem(IDC_CHECK_REMEMBER, this);
    m_checkRemember.SetToggle();
    // Remember starts ticked, so a plain Pass or Block on a new program becomes its lasting rule.
    m_checkRemember.SetState(1);
    m_pass.SubclassDlgItem(IDC_PASS, this);
    m_block.SubclassDlgItem(IDC_BLOCK, this);
    m_group.Attach(IDC_GROUP_INFO, this);
    m_group.m_frameMode = 1;
    for (size_t i = 0; i < sizeof kLabelIds / sizeof kLabelIds[0]; ++i) m_labels[i].Attach(kLabelIds[i], this);
}

void CAclAppQuery::LayOut() {
    const QueryAppFace& f = *m_face;
    struct Placed {
        int id;
        const RECT& rect;
    } placed[] = {
        {IDC_GROUP_INFO, f.GroupInfo},
        {IDC_PROGRAM_ICON, f.Icon},
        {IDC_PRODUCT, f.ProductName},
        {IDC_LABEL_LOCAL_PORT, f.LocalPort},
        {IDC_LABEL_REMOTE_SITE, f.RemoteSite},
        {IDC_LABEL_REMOTE_PORT, f.RemotePort},
        {IDC_LOCAL_PORT, f.LocalPort_V},
        {IDC_REMOTE_SITE, f.RemoteSite_V},
        {IDC_REMOTE_PORT, f.RemotePort_V},
        {IDC_CHECK_NET_LOCK, f.Check_LockPass},
        {IDC_LABEL_NET_LOCK, f.Label_LockPass},
        {IDC_CHECK_REMEMBER, f.Check_Save},
        {IDC_LABEL_REMEMBER, f.Label_Save},
        {IDC_PASS, m_repeat ? f.But_Pass_Repeat : f.But_Pass_New},
        {IDC_BLOCK, m_repeat ? f.But_Block_Repeat : f.But_Block_New},
    };
    // Each id in the table must be a control of the dialog template, since the pointer is used at
    // once.
    for (const Placed& p : placed) GetDlgItem(p.id)->MoveWindow(&p.rect);
    GetDlgItem(IDC_PROGRAM_ICON)->ShowWindow(SW_HIDE);
    if (m_hold.Slot()->direction == DIRECTION_LISTEN) {
        // Only the local port is shown, in the remote port's row.
        for (int id : {IDC_LABEL_REMOTE_SITE, IDC_REMOTE_SITE, IDC_LABEL_REMOTE_PORT, IDC_REMOTE_PORT})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_LABEL_LOCAL_PORT)->MoveWindow(&f.RemotePort);
        GetDlgItem(IDC_LOCAL_PORT)->MoveWindow(&f.RemotePort_V);
    }
    // A repeat request creates no rule, so the two choices that would go into one are hidden.
    if (m_repeat) {
        for (int id : {IDC_CHECK_NET_LOCK, IDC_CHECK_REMEMBER, IDC_LABEL_NET_LOCK, IDC_LABEL_REMEMBER})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
}

void CAclAppQuery::SetButtonImages() {
    CSkinData* skin = GetSkinStore();
    struct Strip {
        CMyBitmapButton& button;
        const RECT& strip;
    } strips[] = {{m_checkNetLock, m_images->Check[0]},
                  {m_checkRemember, m_images->Check[1]},
                  {m_pass, m_images->Pass},
                  {m_block, m_images->Block}};
    for (Strip& s : strips) {
        // Picture and mask are cut from two bitmaps with the same rectangle, so both bitmaps must
        // share one layout.
        s.button.SetImage(&skin->Buttons, s.strip);
        s.button.SetMask(&skin->ButtonsMask, s.strip);
    }
}

void CAclAppQuery::SetTexts() {
    // The slot can be written by the filter side while it is read here, hence volatile. Values are
    // copied or cast before they go to functions that take plain arguments.
    volatile const AclEventRecord& slot = *m_hold.Slot();
    SetDlgItemText(IDC_LABEL_LOCAL_PORT, "Local Port:");
    SetDlgItemText(IDC_LABEL_REMOTE_PORT, "Remote Port:");
    SetDlgItemText(IDC_LABEL_NET_LOCK, "Pass Net Lock");
    CString question;
    question.Format(QuestionFormat(m_repeat ? kListenQuestion : slot.direction),
                    static_cast<const char*>(GetProgramDisplayName(m_hold.Path())));
    SetDlgItemText(IDC_PRODUCT, question);
    SetDlgItemText(IDC_GROUP_INFO, m_repeat ? "Repeat Application" : "New Application");
    CString number;
    number.Format("%u", static_cast<unsigned>(slot.localPort));
    SetDlgItemText(IDC_LOCAL_PORT, number);
    const CString site = m_hold.SiteName();
    if (!site.IsEmpty()) {
        SetDlgItemText(IDC_LABEL_REMOTE_SITE, "Remote Site:");
        SetDlgItemText(IDC_REMOTE_SITE, site);
    } else {
        const DWORD address = slot.remoteAddress;
        SetDlgItemText(IDC_LABEL_REMOTE_SITE, "Remote Ip:");
        SetDlgItemText(IDC_REMOTE_SITE, IpToString(&address));
    }
    number.Format("%u", static_cast<unsigned>(slot.remotePort));
    SetDlgItemText(IDC_REMOTE_PORT, number);
}

BOOL CAclAppQuery::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // A colour of 0 means "use the picture", so a skin cannot ask for a plain black fill, which
    // has that same value.
    if (m_face->Color != 0) {
        dc->FillSolidRect(&client, m_face->Color);
    } else {
        m_background.Draw(client, dc, SRCCOPY, 0, 0);
    }
    dc->DrawIcon(m_face->Icon.left, m_face->Icon.top, m_icon.Get());
    return TRUE;
}

BOOL CAclAppQuery::OnCmdMsg(UINT id, int code) {
    if (code != BN_CLICKED) return CCornerWindow::OnCmdMsg(id, code);
    switch (id) {
    case IDC_PASS: OnAnswer(RESULT_PASS); return TRUE;
    case IDC_BLOCK: OnAnswer(RESULT_BLOCK); return TRUE;
    case IDC_CHECK_NET_LOCK:
        OnToggle(m_checkNetLock);
        // Read after the toggle, so it holds the new state. The Remember box needs no such copy:
        // AddNewRule reads it when the answer is delivered, so it counts as it stands then.
        m_netLock = m_checkNetLock.GetToggleState() ? PASSLOCK_PASS : PASSLOCK_BLOCK;
        return TRUE;
    case IDC_CHECK_REMEMBER: OnToggle(m_checkRemember); return TRUE;
    default: return CCornerWindow::OnCmdMsg(id, code);
    }
}

void CAclAppQuery::OnToggle(CMyBitmapButton& check) {
    check.SetState(check.GetToggleState() ? 0 : 1);
}

// The last answer given before the window has sunk is the one delivered; a query that
// gave up has answered its slot already and takes no answer any more.
void CAclAppQuery::OnAnswer(BYTE answer) {
    if (m_timedOut) return;
    m_answer = answer;
    StartSinking(false);
}

// The filter side may give the slot to another request at any time, also while the
// window still rises: a question nobody asks any more sinks at once, however far it has
// risen. An answered one sinks anyway and delivers only to its own request.
void CAclAppQuery::OnTimer(UINT_PTR id) {
    if (id == IDT_SLIDE_IN && m_answer < 0 && !m_hold.IsMine()) {
        SinkNow();
        return;
    }
    CCornerWindow::OnTimer(id);
}

void CAclAppQuery::OnHold() {
    // An answered query does not poll: the answer goes into the slot when it has sunk.
    if (m_answer >= 0) {
        KillTimer(IDT_HOLD);
        return;
    }
    // The count before this call is compared, so the first call sees 0. With a limit of 1200,
    // calls 1 to 1200 return and the next one gives up.
    const int poll = m_polls++;
    if (!m_hold.IsMine()) {
        // The filter side gave the slot to another request: it is not ours to answer.
        KillTimer(IDT_HOLD);
        StartSinking(true);
        return;
    }
    if (poll < m_pollLimit) return;
    KillTimer(IDT_HOLD);
    // The slot gets its result before the sinking starts, so the filter side does not wait for the
    // animation. m_answer stays -1, which keeps OnSunk from answering a second time.
    m_hold.Answer(RESULT_TIMEOUT);
    m_timedOut = true;
    StartSinking(true);
}

void CAclAppQuery::OnSunk() {
    if (m_answer >= 0) DeliverAnswer();
    Close(IDCANCEL);
}

// The result is written last: by then a new rule has been stored, its number offered to the slot
// and the list updated. If no rule could be added, the answer still reaches the slot.
void CAclAppQuery::DeliverAnswer() {
    if (!m_repeat) {
        AddNewRule();
    } else if (m_hold.IsMine()) {
        // The rule stays as it is: a repeat request only reports the answer.
        SendRuleActive(static_cast<DWORD>(m_hold.RuleNumber()));
        if (m_list) m_list->RedrawRules();
    }
    m_hold.Answer(static_cast<BYTE>(m_answer));
}

void CAclAppQuery::AddNewRule() {
    if (!m_rules) return;
    AppRuleRecord rule{};
    lstrcpynA(rule.path, m_hold.Path(), sizeof rule.path);
    // With Remember ticked the answer itself is stored as the access right, so RESULT_PASS and
    // RESULT_BLOCK must agree with the matching access values. Unticked, the rule says Ask: the
    // answer serves this request only, and later ones ask again.
    rule.access = m_checkRemember.GetToggleState() ? static_cast<BYTE>(m_answer) : static_cast<BYTE>(ACCESS_ASK);
    rule.passLock = m_netLock;
    DWORD number = 0;
    // A program that has a rule by now (added meanwhile) keeps it.
    if (m_rules->AddRecord(&rule, ACL_LIST_APP, &number) != ACL_OK) return;
    m_rules->Save();
    // The row is built from the stored record and not from the local one, because OnRuleActive and
    // the other list code look rows up by the number in the record.
    const auto* stored = reinterpret_cast<const AppRuleRecord*>(m_rules->FindRecord(number, ACL_LIST_APP));
    if (stored && m_list) m_list->AddRuleRow(*stored);
    // The row has to exist before this message, since its receiver searches the grid for the
    // number. If the slot does not accept the number, no lamp is changed.
    if (m_hold.SetRuleNumber(static_cast<LONG>(number))) SendRuleActive(number);
    if (m_list) m_list->RedrawRules();
}

// The message is sent and not posted, so the view has handled it when this returns. wParam carries
// the rule number, lParam 1 for Pass and 0 for any other answer.
void CAclAppQuery::SendRuleActive(DWORD number) {
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        ::SendMessageA(m_pParentWnd->m_hWnd, WM_RULE_ACTIVE, number, m_answer == RESULT_PASS ? 1 : 0);
}
