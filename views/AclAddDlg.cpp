#include "AclAddDlg.h"

#include "ListHelpers.h"
#include "../framework/MessageBox.h"
#include "../framework/Module.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

namespace {

// A text that names the firewall's own site is not a site to list.
const char kOwnSite[] = "ostrevane";

// Borrowed, and null until SetOpenModalCount is called; the number behind it must outlive every
// dialog that may still raise or lower it.
DWORD* g_openModalCount = nullptr;

// Every scheme word with every separator and every tail, the bare forms last in each
// group: the order in which the prefixes are tried.
std::vector<CString> MakeSchemePrefixes() {
    const char* const words[] = {"http", "ftp"};
    const char* const separators[] = {":", ";", "\"", "'", ""};
    const char* const tails[] = {"\\\\", "\\", "//", "/", ""};
    std::vector<CString> prefixes;
    for (const char* word : words) {
        for (const char* separator : separators) {
            for (const char* tail : tails) prefixes.push_back(CString(word) + separator + tail);
        }
    }
    return prefixes;
}

CString TrimLeadingSpaces(const CString& text) {
    int start = 0;
    while (start < text.GetLength() && text[start] == ' ') ++start;
    return text.Mid(start);
}

// The length is bounded by the field's size, so a field filled to its last byte without a
// terminator is not read past its end.
CString FieldText(const char* field, size_t size) {
    return CString(field, static_cast<int>(strnlen(field, size)));
}

}  // namespace

CString StripUrlScheme(const CString& text) {
    static const std::vector<CString> prefixes = MakeSchemePrefixes();
    CString cleaned = TrimLeadingSpaces(text);
    for (const CString& prefix : prefixes) {
        if (cleaned.Left(prefix.GetLength()) == prefix) {
            cleaned = cleaned.Mid(prefix.GetLength());
            break;
        }
    }
    return TrimLeadingSpaces(cleaned);
}

// ---------------------------------------------------------------------------- pages

CSiteEditPage::CSiteEditPage(UINT templateId, UINT urlLabelId, UINT accessLabelId, int memoLimit)
    : CAclEditPage(templateId), m_urlLabelId(urlLabelId), m_accessLabelId(accessLabelId), m_memoLimit(memoLimit) {}

BOOL CSiteEditPage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const SiteEditFace& face = Face();
    const SiteEditImages& images = Images();
    CSkinData* skin = GetSkinStore();
    // Both pages fill the frame as their skin rectangle says, whatever their template's size.
    MoveWindow(&face.Dlg);
    // The order fixes the meaning of the m_labels indexes used below: 0 is the URL, 1 the access
    // right, 2 the memo.
    const UINT labelIds[] = {m_urlLabelId, m_accessLabelId, IDC_EDIT_MEMO_LABEL};
    for (int i = 0; i < 3; ++i) m_labels[i].Attach(labelIds[i], this);
    m_url.SubclassDlgItem(IDC_EDIT_URL, this);
    m_memo.SubclassDlgItem(IDC_EDIT_MEMO, this);
    m_access.SubclassDlgItem(IDC_EDIT_ACCESS, this);
    m_labels[0].SetWindowText("URL or IP:");
    m_labels[2].SetWindowText("Memo:");
    struct Placed {
        CWnd& control;
        const RECT& rect;
    } placed[] = {{m_labels[0], face.Label_WebSite}, {m_url, face.Edit_WebSite}, {m_labels[1], face.Label_Right},
                  {m_access, face.Combox_Right},     {m_labels[2], face.Label_Memo}, {m_memo, face.Edit_Memo}};
    for (const Placed& p : placed) p.control.MoveWindow(&p.rect);
    m_ok.Place(this, IDOK, face.But_Ok, &skin->Buttons, images.Ok);
    m_cancel.Place(this, IDCANCEL, face.But_Cancel, &skin->Buttons, images.Cancel);
    // The list is filled before ShowRecord, whose SetCurSel needs the items to be there.
    FillComboBox(&m_access, kAccessTexts, 3);
    m_url.LimitText(UrlLimit);
    m_memo.LimitText(m_memoLimit);
    ShowRecord();
    return TRUE;
}

BOOL CSiteEditPage::PreTranslateMessage(MSG* msg) {
    return PressOnEnter(*msg, {&m_ok, &m_cancel});
}

void CSiteEditPage::OnPaint() {
    CPaintDC dc(this);
    if (!Host()) return;
    CRect client;
    GetClientRect(&client);
    const RECT& frame = FrameRect();
    Host()->Background().Draw(client, &dc, SRCCOPY, frame.left, frame.top);
}

BOOL CSiteEditPage::OnEraseBkgnd(CDC* dc) {
    if (Host() && !Host()->Background().IsEmpty()) return TRUE;
    return CSkinDialog::OnEraseBkgnd(dc);
}

CString CSiteEditPage::ReadUrl() {
    const CString url = StripUrlScheme(m_url.GetWindowText());
    if (url.IsEmpty() || url == kOwnSite) {
        AfxMessageBox(kEditorTextRequired);
        GotoDlgCtrl(&m_url);
        return CString();
    }
    return url;
}

CString CSiteEditPage::ReadMemo() const {
    return m_memo.GetWindowText();
}

CAclWebSet::CAclWebSet() : CSiteEditPage(IDD_ACL_WEB_SET, IDC_WEB_URL_LABEL, IDC_WEB_ACCESS_LABEL, MemoLimit) {}

const SiteEditFace& CAclWebSet::Face() const { return GetSkinStore()->Face.WebEditDlg; }
const SiteEditImages& CAclWebSet::Images() const { return GetSkinStore()->Images.WebEditDlg; }
const RECT& CAclWebSet::FrameRect() const { return GetSkinStore()->Face.EditDlg.Sub_Fram_Web; }

BOOL CAclWebSet::OnInitDialog() {
    const BOOL result = CSiteEditPage::OnInitDialog();
    // Sites are banned: the page asks for no access right.
    GetDlgItem(IDC_WEB_ACCESS_LABEL)->ShowWindow(SW_HIDE);
    m_access.ShowWindow(SW_HIDE);
    return result;
}

void CAclWebSet::ShowRecord() {
    m_access.SetCurSel(m_record.access);
    m_url.SetWindowText(FieldText(m_record.text, sizeof m_record.text));
    m_memo.SetWindowText(FieldText(m_record.memo, sizeof m_record.memo));
}

void CAclWebSet::OnOK() {
    const CString memo = ReadMemo();
    const CString url = ReadUrl();
    if (url.IsEmpty()) return;
    // The hidden list still carries the record's right from ShowRecord. A stored value without an
    // item, such as 7 with three items, selects nothing; GetCurSel then gives -1, which differs
    // from the record, and 0 is stored.
    const int access = m_access.GetCurSel();
    const bool unchanged = memo == FieldText(m_record.memo, sizeof m_record.memo) &&
                           url == FieldText(m_record.text, sizeof m_record.text) && access == m_record.access;
    if (!unchanged) {
        m_record.access = static_cast<BYTE>(access >= 0 ? access : 0);
        // Copies at most the field's size less one and always terminates, so longer text is cut to
        // fit.
        lstrcpynA(m_record.text, url, sizeof m_record.text);
        lstrcpynA(m_record.memo, memo, sizeof m_record.memo);
    }
    EndHost(IDOK);
}

CAclPopupSet::CAclPopupSet() : CSiteEditPage(IDD_ACL_POPUP_SET, IDC_POPUP_URL_LABEL, IDC_POPUP_ACCESS_LABEL, UrlLimit) {}

const SiteEditFace& CAclPopupSet::Face() const { return GetSkinStore()->Face.PopupEditDlg; }
const SiteEditImages& CAclPopupSet::Images() const { return GetSkinStore()->Images.PopupEditDlg; }
const RECT& CAclPopupSet::FrameRect() const { return GetSkinStore()->Face.EditDlg.Sub_Fram_Popup; }

void CAclPopupSet::ShowRecord() {
    m_access.SetCurSel(m_record.access & 0x0F);
    m_url.SetWindowText(FieldText(m_record.site, sizeof m_record.site));
}

void CAclPopupSet::OnOK() {
    const CString url = ReadUrl();
    const CString memo = ReadMemo();
    if (url.IsEmpty()) return;
    if (url != FieldText(m_record.site, sizeof m_record.site)) {
        const int access = m_access.GetCurSel();
        // Only the low four bits hold the access choice; the high four are carried over. With 0x21
        // stored and item 2 chosen, the result is 0x22. No selection gives 0 in the low bits.
        m_record.access = static_cast<BYTE>((m_record.access & 0xF0) | (access >= 0 ? access & 0x0F : 0));
        lstrcpynA(m_record.site, url, sizeof m_record.site);
        lstrcpynA(m_record.memo, memo, sizeof m_record.memo);
    }
    // IDOK is returned only after the store has accepted the record and been flushed. A missing
    // store or any other result ends the host with IDCANCEL.
    if (m_store && m_store->AddRecord(m_record) == POPUPACL_DONE) {
        m_store->Flush();
        EndHost(IDOK);
        return;
    }
    EndHost(IDCANCEL);
}

// ---------------------------------------------------------------------------- host

void CAclAddDlg::SetOpenModalCount(DWORD* count) {
    g_openModalCount = count;
}

CAclAddDlg::CAclAddDlg(CWnd* parent) : CSkinDialog(IDD_ACL_ADD, parent) {}

CAclAddDlg::~CAclAddDlg() = default;

void CAclAddDlg::SetUp(const CString& title, const CString& prompt, BYTE mode) {
    m_title = title;
    m_prompt = prompt;
    m_mode = mode;
}

CAclEditPage* CAclAddDlg::Page() {
    switch (m_mode) {
    case ModeApplication: return &m_appPage;
    case ModeBannedSite: return &m_webPage;
    case ModePopup: return &m_popupPage;
    default: return nullptr;
    }
}

BOOL CAclAddDlg::OnInitDialog() {
    if (g_openModalCount) ++*g_openModalCount;
    m_counted = true;
    CSkinDialog::OnInitDialog();
    ModifyStyle(0xFFFFFFFF, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX);
    CSkinData* skin = GetSkinStore();
    const EditDlgFace& face = skin->Face.EditDlg;
    m_dragParent = 0;
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_TESSARINE))) SetIcon(icon, TRUE);
    SetWindowText(m_title);
    SetCaption(m_title);

    const RECT* sizes[] = {&face.Dlg_App, &face.Dlg_Web, &face.Dlg_Popup};
    const RECT* frames[] = {&face.Sub_Fram_App, &face.Sub_Fram_Web, &face.Sub_Fram_Popup};
    if (m_mode <= ModePopup) {
        const CRect size(*sizes[m_mode]);
        MoveWindow(0, 0, size.Width(), size.Height());
    }
    CenterWindow();

    m_background.LoadFile(face.Edit_Dialog);
    m_close.Place(this, IDC_EDIT_CLOSE, face.But_Close, &skin->Buttons, skin->Images.EditDlg.Close,
                  &skin->ButtonsMask);
    m_promptLabel.Attach(IDC_EDIT_PROMPT, this);
    m_promptLabel.SetWindowText(m_prompt);
    m_promptLabel.SetFont("Arial", -14, 400, FALSE, FALSE, FALSE);
    m_promptLabel.MoveWindow(&face.Label_Info);
    m_frame.SubclassDlgItem(IDC_EDIT_FRAME, this);
    if (m_mode <= ModePopup) m_frame.MoveWindow(frames[m_mode]);

    if (CAclEditPage* page = Page()) {
        if (page->CreateIn(this, &m_frame)) page->ShowWindow(SW_SHOW);
    }
    SetRoundRegion(face.Radius.x, face.Radius.y);
    SetTimer(IDT_FOCUS_PAGE, 10);
    return TRUE;
}

void CAclAddDlg::OnTimer(UINT_PTR id) {
    if (id == IDT_FOCUS_PAGE) {
        CAclEditPage* page = Page();
        if (page && page->m_hWnd) page->SetFocus();
        KillTimer(id);
    }
    CSkinDialog::OnTimer(id);
}

BOOL CAclAddDlg::DestroyWindow() {
    // The test for zero keeps the unsigned count from wrapping round to 0xFFFFFFFF, and clearing
    // the flag makes a second call harmless to the count.
    if (m_counted && g_openModalCount && *g_openModalCount > 0) --*g_openModalCount;
    m_counted = false;
    return CSkinDialog::DestroyWindow();
}

BOOL CAclAddDlg::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}

void CAclAddDlg::OnOK() {
    if (CAclEditPage* page = Page()) {
        if (page->m_hWnd) page->SendMessage(WM_COMMAND, IDOK);
    }
}

BOOL CAclAddDlg::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED && id == IDC_EDIT_CLOSE) {
        // Closes without asking the page, so its record stays as it was.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CSkinDialog::OnCmdMsg(id, code);
}
