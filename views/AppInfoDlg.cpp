#include "AppInfoDlg.h"

#include "ListHelpers.h"

#include "../engine/AppFileInfo.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <algorithm>

namespace {

// Every static of the window; the first three are the group frames.
struct Text {
    int id;
    const char* text;  // null: a value filled from the file or the rule
};
const Text kFrames[] = {
    {IDC_INFO_GROUP_FILE, "Application Information"},
    {IDC_INFO_GROUP_RIGHTS, "Permissions  "},
    {IDC_INFO_GROUP_MEMO, ""},
};
// FillTexts attaches entry i to m_labels[i] and writes the fixed texts; FillFileInformation later
// fills the entries that have none.
const Text kLabels[] = {
    {IDC_PRODUCT, "Product Name:"},
    {IDC_INFO_FILE_LABEL, "File Name:"},
    {IDC_INFO_VERSION_LABEL, "Product Version:"},
    {IDC_INFO_CREATED_LABEL, "Created Date:"},
    {IDC_INFO_SIZE_LABEL, "File Size:"},
    {IDC_INFO_PRODUCT, nullptr},
    {IDC_INFO_FILE_LINE1, nullptr},
    {IDC_INFO_FILE_LINE2, nullptr},
    {IDC_INFO_VERSION, nullptr},
    {IDC_INFO_CREATED, nullptr},
    {IDC_INFO_SIZE, nullptr},
    {IDC_INFO_ACCESS_LABEL, " Access Right:"},
    {IDC_INFO_LOCK_LABEL, " When computer locked:"},
    {IDC_INFO_ACCESS, nullptr},
    {IDC_INFO_LOCK, nullptr},
    {IDC_INFO_MEMO,
     "If you want delete this program from this list of the program filter, please click the Delete button."},
};
// The header writes out 16 label members, and a longer table would make FillTexts run past the
// last one.
static_assert(sizeof kLabels / sizeof kLabels[0] == 16, "one label member per static");

// What only the rule mode shows.
const int kRuleOnly[] = {IDC_INFO_GROUP_RIGHTS, IDC_INFO_ACCESS_LABEL, IDC_INFO_ACCESS, IDC_INFO_LOCK_LABEL,
                         IDC_INFO_LOCK,         IDC_INFO_GROUP_MEMO,   IDC_INFO_MEMO,   IDC_INFO_DELETE};

const char* const kLockTexts[] = {"Yes", "No"};  // by PassLock: 0 passes while locked

// N comes from the array itself, so a value past its end gives an empty text instead of a read
// outside it: with the two lock texts, 2 gives "".
template <size_t N>
const char* TextOf(const char* const (&texts)[N], BYTE value) {
    return value < N ? texts[value] : "";
}

// Keeps the window on the screen, 32 pixels clear of its bottom edge.
const int kBottomMargin = 32;

}  // namespace

CAppInfoDlg::CAppInfoDlg(CWnd* view, Mode mode) : CHeapDialog(IDD_APP_INFO, view), m_mode(mode) {}

CAppInfoDlg* CAppInfoDlg::OpenForRule(CWnd* view, const AppRuleRecord& rule) {
    auto* dialog = new CAppInfoDlg(view, RuleMode);
    dialog->m_rule = rule;
    // The path field may be full to its last byte. Ending it here keeps the copy into m_path
    // inside the field, at the cost of the last character of a path that fills it.
    dialog->m_rule.path[sizeof dialog->m_rule.path - 1] = '\0';
    dialog->m_path = dialog->m_rule.path;
    return Open(dialog, view);
}

CAppInfoDlg* CAppInfoDlg::OpenForProgram(CWnd* view, const CString& path) {
    auto* dialog = new CAppInfoDlg(view, InformationMode);
    dialog->m_path = path;
    return Open(dialog, view);
}

CAppInfoDlg* CAppInfoDlg::Open(CAppInfoDlg* dialog, CWnd* view) {
    // After a failed creation the object is already freed, so dialog must not be used again and
    // the caller gets null.
    if (!dialog->CreateOrFree(view)) return nullptr;
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

void CAppInfoDlg::Close() {
    ShowWindow(SW_HIDE);
    PostMessage(WM_CLOSE);
}

// Runs for the message that Close posts and for any other request to close; destroying the window
// is what frees the object.
void CAppInfoDlg::OnClose() {
    DestroyWindow();
}

// Breaks the path before its last backslash within reach, which then starts the second line.
// "C:\Program Files\Vendor\App\tool.exe" has 36 characters and backslashes at 2, 16, 23 and 27, so
// it becomes "C:\Program Files\Vendor\App" and "\tool.exe". From 59 characters on the break is
// always at 30, and the second line takes the rest, whatever its length.
void CAppInfoDlg::SplitPath(const CString& path, CString& line1, CString& line2) {
    const int length = path.GetLength();
    if (length <= PathLineLength) {
        line1 = path;
        line2.Empty();
        return;
    }
    int split = -1;
    // The path has more than 30 characters here, so the index stays inside it.
    for (int i = 1; i < PathLineLength; ++i) {
        if (path[i] == '\\') split = i;
    }
    // A split near the start, or one that leaves a second line of 30 or more, is not
    // made: the first line takes 30 characters instead.
    if (split <= 2 || length - split >= PathLineLength) split = PathLineLength;
    line1 = path.Left(split);
    line2 = path.Mid(split);
}

BOOL CAppInfoDlg::OnInitDialog() {
    CHeapDialog::OnInitDialog();
    CSkinData* skin = GetSkinStore();
    m_face = &skin->Face.MenuEdit_App;
    m_background.LoadFile(m_mode == RuleMode ? m_face->RightMenu_AppEdit : m_face->AppInfo);
    PlaceAtPointer();
    m_dragStrip = 0;
    m_dragParent = 0;
    LayoutControls();
    FillTexts();
    SetButtonImages();
    m_icon.Load(m_path);
    static_cast<CStatic*>(GetDlgItem(IDC_PROGRAM_ICON))->SetIcon(m_icon.Get());
    FillFileInformation();
    SetRoundRegion(m_face->Radius.x, m_face->Radius.y);
    SetTimer(IDT_REPAINT, 10);
    // The focus starts on Cancel, not on Delete, the first button: a stray Space would
    // delete the rule.
    GotoDlgCtrl(&m_cancel);
    return FALSE;
}

// Opens the window with its top-left corner at the pointer and pushes it back only as far as it
// would stick out. On a screen of 1024 by 768, a window of 300 by 400 opened at (900, 500) goes to
// left 724 and top 336, which leaves the 32 pixels free below it.
void CAppInfoDlg::PlaceAtPointer() {
    const CRect size(m_mode == RuleMode ? m_face->Dlg_AclApp : m_face->Dlg_Monitor);
    POINT pointer{};
    GetCursorPos(&pointer);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int left = pointer.x;
    int top = pointer.y;
    if (left + size.Width() > screenWidth) left = screenWidth - size.Width();
    if (top + size.Height() > screenHeight - kBottomMargin) top = screenHeight - size.Height() - kBottomMargin;
    MoveWindow(left, top, size.Width(), size.Height());
}

void CAppInfoDlg::LayoutControls() {
    const MenuEditAppFace& f = *m_face;
    // The entries refer to the skin's rectangles without copying them. Cancel has a place for each
    // mode because the window's size depends on the mode.
    struct Placed {
        int id;
        const RECT& rect;
    } placed[] = {
        {IDC_INFO_GROUP_FILE, f.Label_Group_Info1},
        {IDC_INFO_GROUP_RIGHTS, f.Label_Group_Info2},
        {IDC_INFO_GROUP_MEMO, f.Label_Group_Info3},
        {IDC_PROGRAM_ICON, f.Icon},
        {IDC_PRODUCT, f.Label_Product},
        {IDC_INFO_FILE_LABEL, f.Label_FileName},
        {IDC_INFO_VERSION_LABEL, f.Label_Product_version},
        {IDC_INFO_CREATED_LABEL, f.Label_Create_Date},
        {IDC_INFO_SIZE_LABEL, f.Label_File_Size},
        {IDC_INFO_PRODUCT, f.Product},
        {IDC_INFO_FILE_LINE1, f.FileName1},
        {IDC_INFO_FILE_LINE2, f.FileName2},
        {IDC_INFO_VERSION, f.Product_version},
        {IDC_INFO_CREATED, f.Create_Date},
        {IDC_INFO_SIZE, f.File_Size},
        {IDC_INFO_ACCESS_LABEL, f.Label_Access_Right},
        {IDC_INFO_LOCK_LABEL, f.Label_Lock_Right},
        {IDC_INFO_ACCESS, f.Access_Right},
        {IDC_INFO_LOCK, f.Lock_Right},
        {IDC_INFO_MEMO, f.Label_Memo},
        {IDC_INFO_DELETE, f.But_Delete},
        {IDCANCEL, m_mode == RuleMode ? f.But_Cancel_AclApp : f.But_Cancel_Monitor},
    };
    // Each id in the table must exist in the dialog template, as the control is used without a
    // null check.
    for (const Placed& p : placed) GetDlgItem(p.id)->MoveWindow(&p.rect);
}

void CAppInfoDlg::FillTexts() {
    for (size_t i = 0; i < sizeof kFrames / sizeof kFrames[0]; ++i) {
        m_frames[i].Attach(kFrames[i].id, this);
        m_frames[i].m_frameMode = 1;
        SetDlgItemText(kFrames[i].id, kFrames[i].text);
    }
    for (size_t i = 0; i < sizeof kLabels / sizeof kLabels[0]; ++i) {
        m_labels[i].Attach(kLabels[i].id, this);
        if (kLabels[i].text) SetDlgItemText(kLabels[i].id, kLabels[i].text);
    }
    GetDlgItem(IDC_PROGRAM_ICON)->ShowWindow(SW_HIDE);
    m_delete.SubclassDlgItem(IDC_INFO_DELETE, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    // Both modes share one template and one set-up, so the controls of the rule mode are attached
    // first and then hidden here.
    if (m_mode == InformationMode) {
        for (int id : kRuleOnly) GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
}

void CAppInfoDlg::SetButtonImages() {
    CSkinData* skin = GetSkinStore();
    const MenuEditAppImages& images = skin->Images.MenuEdit_App;
    m_delete.SetImage(&skin->Buttons, images.Delete);
    m_delete.SetMask(&skin->ButtonsMask, images.Delete);
    m_cancel.SetImage(&skin->Buttons, images.Cancel);
    m_cancel.SetMask(&skin->ButtonsMask, images.Cancel);
}

void CAppInfoDlg::FillFileInformation() {
    CAppFileInfo info;
    // Load gives 0 on success. Otherwise the value fields keep the text they have, and only the
    // path lines below are filled.
    if (info.Load(m_path) == 0) {
        SetDlgItemText(IDC_INFO_PRODUCT, info.GetDescription());
        SetDlgItemText(IDC_INFO_VERSION, info.GetProductVersion());
        SetDlgItemText(IDC_INFO_CREATED, info.GetCreationTimeText());
        SetDlgItemText(IDC_INFO_SIZE, info.GetSizeText("B"));
        if (m_mode == RuleMode) {
            SetDlgItemText(IDC_INFO_ACCESS, TextOf(kAccessTexts, m_rule.access));
            SetDlgItemText(IDC_INFO_LOCK, TextOf(kLockTexts, m_rule.passLock));
        }
    }
    CString line1, line2;
    SplitPath(m_path, line1, line2);
    CWnd* first = GetDlgItem(IDC_INFO_FILE_LINE1);
    // A path on one line ends at the right edge of its field.
    if (line2.IsEmpty()) first->ModifyStyle(SS_TYPEMASK, SS_RIGHT);
    first->SetWindowText(line1);
    SetDlgItemText(IDC_INFO_FILE_LINE2, line2);
}

BOOL CAppInfoDlg::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    m_background.Draw(client, dc, SRCCOPY, 0, 0);
    // Drawn after the background, which would cover it, at the place of the hidden icon static.
    dc->DrawIcon(m_face->Icon.left, m_face->Icon.top, m_icon.Get());
    return TRUE;
}

void CAppInfoDlg::OnTimer(UINT_PTR id) {
    if (id == IDT_REPAINT) {
        // A window timer repeats until it is killed, and this repaint is wanted once.
        KillTimer(IDT_REPAINT);
        Invalidate(FALSE);
    }
    CHeapDialog::OnTimer(id);
}

BOOL CAppInfoDlg::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED && id == IDC_INFO_DELETE) {
        OnDelete();
        return TRUE;
    }
    return CHeapDialog::OnCmdMsg(id, code);
}

void CAppInfoDlg::OnDelete() {
    // In information mode m_rule was never filled, so there is no rule number to send.
    if (m_mode != RuleMode) return;
    ShowWindow(SW_HIDE);
    HWND view = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The view closes this window while handling the message; nothing of this object is
    // touched after it returns.
    if (view) ::SendMessageA(view, WM_RULE_DELETE, 0, static_cast<LPARAM>(m_rule.number));
}
