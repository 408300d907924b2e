#include "AclPopupBlockMsg.h"

#include "../resources/TessarineRes.h"

namespace {

const int kAddressShown = 45;
// The cut text and its three dots make 45 characters, the longest address shown whole.
const int kAddressCut = 42;

}  // namespace

PopupAlertTexts MakePopupAlertTexts(const PopupRequestSlot& slot) {
    PopupAlertTexts texts;
    texts.source.Format("The stopped pop-up window was from %s", ReadSharedText(slot.site).GetString());
    const CString address = ReadSharedText(slot.url);
    // An address of 45 characters stays as it is; one of 46 loses its last four and gets the dots.
    texts.address = address.GetLength() <= kAddressShown ? address : address.Left(kAddressCut) + "...";
    return texts;
}

CAclPopupBlockMsg::CAclPopupBlockMsg(const PopupRequestSlot& slot, const CString& programPath, CWnd* parent,
                                     CSkinData& skin)
    : CCornerWindow(IDD_POPUP_BLOCK_MSG, parent, Rise::Grow, SinkEnd::Close), m_slot(slot),
      m_programPath(programPath), m_face(skin.Face.Block_Message_Popup) {}

BOOL CAclPopupBlockMsg::Show(const PopupRequestSlot& slot, const CString& programPath, CWnd* parent, CSkinData& skin) {
    if (!HasRoomForAlert()) return FALSE;
    return (new CAclPopupBlockMsg(slot, programPath, parent, skin))->Open(parent);
}

BOOL CAclPopupBlockMsg::OnInitDialog() {
    const BOOL result = CCornerWindow::OnInitDialog();
    m_background.LoadFile(m_face.Msg_Popup_Dialog);
    PlaceBelowScreen(m_face.Dlg);

    struct Placed {
        UINT id;
        const RECT& rect;
    };
    const Placed labels[] = {{IDC_POPUP_SOURCE, m_face.Source_Site},
                             {IDC_POPUP_ADDRESS_LABEL, m_face.PopupURL},
                             {IDC_POPUP_ADDRESS, m_face.PopupURL_V}};
    const PopupAlertTexts texts = MakePopupAlertTexts(m_slot);
    // These pointers lead into the strings of texts, which therefore has to be a named local that
    // lives until the loop ends.
    const char* values[] = {texts.source, "Popup URL:", texts.address};
    for (int i = 0; i < 3; ++i) {
        if (CWnd* control = GetDlgItem(labels[i].id)) control->MoveWindow(&labels[i].rect);
        m_labels[i].Attach(labels[i].id, this);
        m_labels[i].SetTextColor(RGB(0, 0, 0));
        m_labels[i].SetWindowText(values[i]);
    }
    if (CWnd* icon = GetDlgItem(IDC_PROGRAM_ICON)) {
        icon->MoveWindow(&m_face.Icon);
        // The control is hidden because OnEraseBkgnd draws the icon itself, at the same place in
        // the face.
        icon->ShowWindow(SW_HIDE);
    }
    if (CWnd* group = GetDlgItem(IDC_GROUP_INFO)) group->MoveWindow(&m_face.GroupInfo);
    m_group.Attach(IDC_GROUP_INFO, this);
    m_group.m_frameMode = 1;
    m_group.SetWindowText("Stopped a Pop-Up window ");
    m_icon.Load(m_programPath);

    SetRoundRegion(m_face.Radius.x, m_face.Radius.y);
    // Comes last, so that the window rises with its texts, region and icon already set.
    StartRise();
    return result;
}

BOOL CAclPopupBlockMsg::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    m_background.Draw(CRect(0, 0, client.Width(), client.Height()), dc, SRCCOPY, 0, 0);
    if (m_icon.Get()) dc->DrawIcon(m_face.Icon.left, m_face.Icon.top, m_icon.Get());
    // TRUE tells Windows that the background is done, so no brush is painted over the picture.
    return TRUE;
}

void CAclPopupBlockMsg::OnLButtonDown(UINT, CPoint) {
    SinkNow();
}
