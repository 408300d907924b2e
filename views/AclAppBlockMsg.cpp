#include "AclAppBlockMsg.h"

#include "../engine/Utility.h"
#include "../resources/TessarineRes.h"

namespace {

const char* const kBlockedTexts[] = {
    "%s was prevented from accepting a connection from the internet.",
    "%s was prevented from connecting to the below banned site.",
    "Block an new access_out",
    "Block an new broadcast",
    "%s was prevented from initializing a listen port.",
};
// A direction beyond the table: the filter side wrote a code this program does not know.
const char kBlockedUnknownText[] = "A connection of %s was blocked.";

}  // namespace

BlockedAlertTexts MakeBlockedAlertTexts(const AclEventRecord& slot, const CString& displayName) {
    BlockedAlertTexts texts;
    const bool site = slot.siteFlag != 0;
    texts.group = site ? "Blocked Banned Site" : "Blocked Connection ";
    texts.remoteLabel = site ? "Remote Site:" : "Remote Ip:";
    // Directions 0 to 4 index the table, so 4 gives the listen port text, while 5 takes the
    // fallback. Each of these formats holds exactly one %s, to match the single argument below; a
    // new text must keep to that.
    const char* format = slot.direction < 5 ? kBlockedTexts[slot.direction] : kBlockedUnknownText;
    // Only the table's formats reach the formatter; the name is an argument.
    texts.message.Format(format, displayName.GetString());
    if (slot.localPort == 0)
        texts.localPort = "N/A";
    else
        texts.localPort.Format("%u", slot.localPort);
    const CString siteName = ReadSharedText(slot.siteName);
    const DWORD address = slot.remoteAddress;
    // The name counts only when the slot is flagged as a site. A flagged slot with an empty name
    // shows the address instead.
    texts.remoteSite = site && !siteName.IsEmpty() ? siteName : IpToString(&address);
    texts.remotePort.Format("%u", slot.remotePort);
    return texts;
}

// m_face refers into skin and is not a copy, so the skin data must outlive the window.
CAclAppBlockMsg::CAclAppBlockMsg(const AclEventRecord& slot, CWnd* parent, CSkinData& skin)
    : CCornerWindow(IDD_APP_BLOCK_MSG, parent, Rise::Grow, SinkEnd::Close), m_record(slot), m_skin(skin),
      m_face(skin.Face.Block_Message_App) {}

CAclAppBlockMsg::~CAclAppBlockMsg() {
    Trace("~CAclAppBlockMsg()--Start", "AclAppBlockMsg");
    Trace("~CAclAppBlockMsg()--End", "AclAppBlockMsg");
}

BOOL CAclAppBlockMsg::Show(const AclEventRecord& slot, CWnd* parent, CSkinData& skin) {
    if (!HasRoomForAlert()) return FALSE;
    return (new CAclAppBlockMsg(slot, parent, skin))->Open(parent);
}

BOOL CAclAppBlockMsg::OnInitDialog() {
    const BOOL result = CCornerWindow::OnInitDialog();
    m_background.LoadFile(m_face.Msg_App_Site_Dialog);
    PlaceBelowScreen(m_face.Dlg);
    // LayOut also attaches the labels to their controls, so it has to run before any text is set.
    LayOut();

    const CString path = ReadSharedText(m_record.appPath);
    m_icon.Load(path);
    const BlockedAlertTexts texts = MakeBlockedAlertTexts(m_record, GetProgramDisplayName(path));
    m_group.SetWindowText(texts.group);
    // The order must match the labels table in LayOut: value i goes to label i. The pointers lead
    // into texts, which lives until this method returns.
    const char* values[] = {texts.message,    "Local Port:",    texts.remoteLabel, "Remote Port:",
                            texts.localPort,  texts.remoteSite, texts.remotePort};
    for (int i = 0; i < 7; ++i) m_labels[i].SetWindowText(values[i]);

    SetRoundRegion(m_face.Radius.x, m_face.Radius.y);
    StartRise();
    return result;
}

void CAclAppBlockMsg::LayOut() {
    struct Placed {
        UINT id;
        const RECT& rect;
    };
    const Placed labels[] = {{IDC_PRODUCT, m_face.Label_Product},          {IDC_LABEL_LOCAL_PORT, m_face.Label_Local_Port},
                             {IDC_LABEL_REMOTE_SITE, m_face.Label_Remote_Site}, {IDC_LABEL_REMOTE_PORT, m_face.Label_Remote_Port},
                             {IDC_LOCAL_PORT, m_face.Local_Port},          {IDC_REMOTE_SITE, m_face.Remote_Site},
                             {IDC_REMOTE_PORT, m_face.Remote_Port}};
    for (int i = 0; i < 7; ++i) {
        if (CWnd* control = GetDlgItem(labels[i].id)) control->MoveWindow(&labels[i].rect);
        m_labels[i].Attach(labels[i].id, this);
        m_labels[i].SetTextColor(RGB(0, 0, 0));
    }
    if (CWnd* icon = GetDlgItem(IDC_PROGRAM_ICON)) {
        icon->MoveWindow(&m_face.Icon);
        // The control only marks a place in the template; OnEraseBkgnd paints the icon itself.
        icon->ShowWindow(SW_HIDE);
    }
    if (CWnd* group = GetDlgItem(IDC_GROUP_INFO)) group->MoveWindow(&m_face.Label_Group_Info);
    m_group.Attach(IDC_GROUP_INFO, this);
    m_group.m_frameMode = 1;
}

BOOL CAclAppBlockMsg::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    m_background.Draw(CRect(0, 0, client.Width(), client.Height()), dc, SRCCOPY, 0, 0);
    if (m_icon.Get()) dc->DrawIcon(m_face.Icon.left, m_face.Icon.top, m_icon.Get());
    return TRUE;
}

void CAclAppBlockMsg::OnLButtonDown(UINT, CPoint) {
    SinkNow();
}
