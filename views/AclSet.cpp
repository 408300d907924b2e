#include "AclSet.h"

#include "ListHelpers.h"
#include "../engine/AclFile.h"
#include "../framework/Dc.h"
#include "../framework/LateBound.h"
#include "../framework/MessageBox.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <commdlg.h>

#include <cstring>

namespace {

const char kWholePathRequired[] = "The file name and the entire path is required. Please specify.";
const char kApplicationNotFound[] =
    "The application is not found in the specified location.\n Please check the file name and the path.";
// The filter as the class library writes it: pairs of texts, each ended by a bar.
const char kProgramFilter[] = "(*.exe)|*.exe||";
const int kPathLimit = static_cast<int>(kAppPathSize) - 1;

const UINT kLabelIds[] = {IDC_APP_PATH_LABEL, IDC_APP_ACCESS_LABEL, IDC_APP_PASS_LOCK_LABEL};
const char* const kLabelTexts[] = {"Application:", "Access Right:", "Pass Net Lock:"};

// The open-file dialog's filter: the bars become the terminators that it reads.
std::vector<char> FileDialogFilter(const char* filter) {
    std::vector<char> pairs(filter, filter + strlen(filter) + 1);
    for (char& c : pairs) {
        if (c == '|') c = '\0';
    }
    return pairs;
}

// A path that ends in a folder or a drive names no file; a trail byte of a double-byte
// character is no separator.
bool EndsWithSeparator(const CString& path) {
    const char* begin = path.GetString();
    const char* end = begin + path.GetLength();
    const char* last = CharPrevA(begin, end);
    return last == end - 1 && (*last == '\\' || *last == ':');
}

bool IsExistingFile(const CString& path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CAclSet::CAclSet() : CAclEditPage(IDD_ACL_SET) {}

const char* CAclSet::RefusalOf(const CString& path) {
    if (path.IsEmpty()) return kEditorTextRequired;
    if (EndsWithSeparator(path)) return kWholePathRequired;
    if (path == AnyProgram || IsExistingFile(path)) return nullptr;
    return kApplicationNotFound;
}

BOOL CAclSet::OnInitDialog() {
    CAclEditPage::OnInitDialog();
    CSkinData* skin = GetSkinStore();
    const AppEditFace& face = skin->Face.AppEditDlg;
    const AppEditImages& images = skin->Images.AppEditDlg;
    MoveWindow(&face.Dlg);
    const RECT* labelRects[] = {&face.Label_App, &face.Label_Right, &face.Label_LockRight};
    for (int i = 0; i < 3; ++i) {
        m_labels[i].Attach(kLabelIds[i], this);
        m_labels[i].SetWindowText(kLabelTexts[i]);
        m_labels[i].MoveWindow(labelRects[i]);
    }
    struct Placed {
        CComboBox& combo;
        UINT id;
        const RECT& rect;
    } combos[] = {{m_application, IDC_APP_PATH, face.Combox_App},
                  {m_access, IDC_EDIT_ACCESS, face.Combox_Right},
                  {m_passLock, IDC_APP_PASS_LOCK, face.Combox_LockRight}};
    for (Placed& p : combos) {
        p.combo.SubclassDlgItem(p.id, this);
        p.combo.MoveWindow(&p.rect);
    }
    PlaceSkinButtons(this,
                     {{m_browse, IDC_APP_BROWSE, face.But_App, images.Application, false},
                      {m_ok, IDOK, face.But_Ok, images.Ok, false},
                      {m_cancel, IDCANCEL, face.But_Cancel, images.Cancel, false}},
                     &skin->Buttons, nullptr);
    FillComboBox(&m_access, kAccessTexts, 3);
    m_application.LimitText(kPathLimit);
    FillApplications();
    ShowRecord();
    return TRUE;
}

// "*" first, then each program of the rule base once: the box compares without regard
// to letter case, as the rule base does.
void CAclSet::FillApplications() {
    m_application.ResetContent();
    m_application.AddString(AnyProgram);
    const AclFileHeader* header = m_rules ? m_rules->GetHeader() : nullptr;
    if (!header) return;
    for (DWORD address = header->lists[AclHeadSlot(ACL_LIST_APP)].head; address != 0;) {
        // In the rule memory a link is the address of the next record in this process.
        const auto* rule = reinterpret_cast<const AppRuleRecord*>(static_cast<uintptr_t>(address));
        const CString path(rule->path, static_cast<int>(strnlen(rule->path, sizeof rule->path)));
        if (m_application.FindStringExact(-1, path) == CB_ERR) m_application.AddString(path);
        address = rule->next;
    }
}

void CAclSet::ShowRecord() {
    m_application.SetWindowText(CString(m_record.path, static_cast<int>(strnlen(m_record.path, sizeof m_record.path))));
    m_access.SetCurSel(m_record.access <= ACCESS_ASK ? m_record.access : static_cast<BYTE>(ACCESS_ASK));
}

BOOL CAclSet::OnCmdMsg(UINT id, int code) {
    if (id == IDC_APP_BROWSE && code == BN_CLICKED) {
        OnBrowse();
        return TRUE;
    }
    return CAclEditPage::OnCmdMsg(id, code);
}

BOOL CAclSet::PreTranslateMessage(MSG* msg) {
    return PressOnEnter(*msg, {&m_browse, &m_ok, &m_cancel});
}

// The program's own current folder stays where it was, whatever folder the user visits.
void CAclSet::OnBrowse() {
    static const auto openFile = AfxLateBound<decltype(&::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    if (!openFile) return;
    const std::vector<char> filter = FileDialogFilter(kProgramFilter);
    char path[kAppPathSize] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetTopLevelParent() ? GetTopLevelParent()->m_hWnd : m_hWnd;
    dialog.lpstrFilter = filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!openFile(&dialog)) return;
    m_application.SetWindowText(path);
    GotoDlgCtrl(&m_application);
}

void CAclSet::OnOK() {
    const CString path = m_application.GetWindowText();
    if (const char* refusal = RefusalOf(path)) {
        AfxMessageBox(refusal);
        GotoDlgCtrl(&m_application);
        return;
    }
    lstrcpynA(m_record.path, path, sizeof m_record.path);
    const int access = m_access.GetCurSel();
    m_record.access = static_cast<BYTE>(access >= ACCESS_PASS && access <= ACCESS_ASK ? access : ACCESS_ASK);
    EndHost(IDOK);
}

void CAclSet::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSkinStore()->Face.AppEditDlg.Color);
}

// The page fills itself with its colour when it paints.
BOOL CAclSet::OnEraseBkgnd(CDC*) {
    return TRUE;
}
