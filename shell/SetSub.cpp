#include "SetSub.h"

#include "ShellTexts.h"
#include "../engine/AclFile.h"
#include "../engine/Utility.h"
#include "../framework/MessageBox.h"
#include "../framework/WinApp.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

namespace {

struct TabEntry {
    UINT tabId;
    const char* pageName;
    UINT pageTemplate;
};

// By page index: the tab's control, the name the caption shows and the page's dialog,
// whose id also names its help topic.
const TabEntry kTabs[CSetSub::PageCount] = {
    {IDC_OPTIONS_TAB_SYSTEM, "System", IDD_OPTIONS_SYSTEM},
    {IDC_OPTIONS_TAB_FIREWALL, "Firewall", IDD_OPTIONS_FIREWALL},
    {IDC_OPTIONS_TAB_POPUP, "Pop-Up Stopper", IDD_OPTIONS_POPUP},
    {IDC_OPTIONS_TAB_SPYWARE, "Spyware Zorvex", IDD_OPTIONS_SPYWARE},
};

const DWORD kHelpBase = 0x20000;
const UINT kHelpCommand = 15;

}  // namespace

CSetSub::CSetSub(const OptionStores& stores, CWnd* parent)
    : CSkinDialog(IDD_OPTIONS, parent),
      m_stores(stores),
      m_systemPage(stores),
      m_firewallPage(stores),
      m_spywarePage(stores),
      m_popupPage(stores) {}

CSetSub::~CSetSub() = default;

// An index outside the named cases gives the System page.
COptionPage& CSetSub::Page(int index) {
    switch (index) {
    case FirewallPage: return m_firewallPage;
    case PopupPage: return m_popupPage;
    case SpywarePage: return m_spywarePage;
    default: return m_systemPage;
    }
}

INT_PTR CSetSub::DoModal() {
    if (!m_stores.rules || !m_stores.rules->IsLoaded()) {
        AfxMessageBox(CAclFile::GetErrorText(ACL_NO_MEMORY));
        return IDCANCEL;
    }
    return CSkinDialog::DoModal();
}

BOOL CSetSub::OnInitDialog() {
    // Counts this window among the open modal ones; OnDestroy takes the count back. The counter is
    // optional, hence the null test.
    if (m_stores.openModalCount) ++*m_stores.openModalCount;
    CSkinDialog::OnInitDialog();
    const OptionDlgFace& face = m_stores.skin->Face.OptionDlg;
    const OptionDlgImages& images = m_stores.skin->Images.OptionDlg;
    const CRect size(face.Dlg);
    // Only the size matters here, as CenterWindow sets the position.
    MoveWindow(0, 0, size.Width(), size.Height());
    m_dragParent = 0;
    CenterWindow();
    SetCaption(kOptionsCaption);

    m_background.LoadFile(face.Option_Dialog);
    PlaceSkinButtons(this,
                     {{m_help, IDC_OPTIONS_HELP, face.TitleButHelp, images.TitleButHelp, true},
                      {m_close, IDC_OPTIONS_CLOSE, face.But_Close, images.Close, true},
                      {m_tabs[SystemPage], IDC_OPTIONS_TAB_SYSTEM, face.SubBut_system, images.System, false},
                      {m_tabs[FirewallPage], IDC_OPTIONS_TAB_FIREWALL, face.SubBut_Firewall, images.Firewall, false},
                      {m_tabs[PopupPage], IDC_OPTIONS_TAB_POPUP, face.SubBut_Popup, images.Popup, false},
                      {m_tabs[SpywarePage], IDC_OPTIONS_TAB_SPYWARE, face.SubBut_Spyware, images.Spyware, false}},
                     &m_stores.skin->Buttons, &m_stores.skin->ButtonsMask);

    m_pageFrame.SubclassDlgItem(IDC_OPTIONS_PAGE_FRAME, this);
    m_pageFrame.MoveWindow(&face.Sub_Fram);
    const POINT origin{face.Sub_Fram.left, face.Sub_Fram.top};
    // This order differs from PageIndex, with Spyware before Popup. Tabs are not affected, because
    // they reach pages through Page().
    COptionPage* creationOrder[] = {&m_systemPage, &m_firewallPage, &m_spywarePage, &m_popupPage};
    for (COptionPage* page : creationOrder) page->CreatePage(&m_pageFrame, &m_background, origin);

    SetRoundRegion(face.Radius.x, face.Radius.y);
    // Comes last because ShowPage needs the page windows and the tab buttons to exist.
    ShowSystemPage();
    return TRUE;
}

BOOL CSetSub::PreTranslateMessage(MSG* msg) {
    if (PressOnEnter(*msg, {&m_tabs[0], &m_tabs[1], &m_tabs[2], &m_tabs[3], &m_help, &m_close})) return TRUE;
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void CSetSub::OnDestroy() {
    Trace("OnDestroy()--Start", "SetSub");
    CSkinDialog::OnDestroy();
    // The test against zero keeps the counter from going negative.
    if (m_stores.openModalCount && *m_stores.openModalCount > 0) --*m_stores.openModalCount;
    Trace("OnDestroy()--End", "SetSub");
}

BOOL CSetSub::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}

BOOL CSetSub::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED) {
        for (int index = 0; index < PageCount; ++index) {
            if (kTabs[index].tabId == id) {
                ShowPage(index);
                return TRUE;
            }
        }
        if (id == IDC_OPTIONS_CLOSE) {
            OnCloseButton();
            return TRUE;
        }
        if (id == IDC_OPTIONS_HELP) {
            OnHelp();
            return TRUE;
        }
    }
    return CSkinDialog::OnCmdMsg(id, code);
}

void CSetSub::ShowPage(int index) {
    CString caption = kOptionsCaption;
    caption += kTabs[index].pageName;
    SetCaptionText(caption);
    for (int other = 0; other < PageCount; ++other) {
        if (Page(other).m_hWnd) Page(other).ShowWindow(other == index ? SW_SHOW : SW_HIDE);
    }
    // The chosen tab is disabled before the window takes the focus: a disabled tab that
    // kept the focus would leave the keyboard with nowhere to go.
    for (int other = 0; other < PageCount; ++other) m_tabs[other].SetDisabled(other == index ? 1 : 0);
    SetFocus();
    m_currentPage = index;
}

// Yes stores every page with unapplied changes; a page that cannot take its values is
// shown and the options stay open, so that nothing typed is lost.
void CSetSub::OnCloseButton() {
    bool changed = false;
    // Once one page reports a change, the rest are not asked.
    for (int index = 0; index < PageCount; ++index) changed = changed || Page(index).IsApplyEnabled();
    if (changed && AfxMessageBox(kSaveChanges, MB_YESNO) == IDYES) {
        for (int index = 0; index < PageCount; ++index) {
            // Pages before the failing one have been applied by then: if the Pop-Up page (2)
            // refuses, System and Firewall are done and Spyware has not been tried.
            if (!Page(index).Apply()) {
                ShowPage(index);
                return;
            }
        }
    } else {
        // Reached when nothing was changed as well as when the user answers No.
        for (int index = 0; index < PageCount; ++index) Page(index).OnCancel();
    }
    // The result is IDCANCEL after saving too, so a caller cannot learn from it whether anything
    // was stored.
    EndDialog(IDCANCEL);
}

void CSetSub::OnHelp() {
    CWinApp* app = AfxGetApp();
    // The topic is the base plus the dialog id of the page being shown; a template id of 0x65
    // would give 0x20065.
    if (app) app->WinHelp(kHelpBase + kTabs[m_currentPage].pageTemplate, kHelpCommand);
}
