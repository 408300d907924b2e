#include "AclListDlg.h"
#include "ViewPage.h"

#include "../engine/AclFormat.h"
#include "../framework/WinApp.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

namespace {

const UINT kHelpCommand = 15;
const UINT kLabelIds[] = {IDC_LABEL_DONT_FILTER, IDC_LABEL_FILTER, IDC_LABEL_DEFAULT};
const char* const kLabelTexts[] = {"Don't filter site", "Filter site", "Default"};

// These indexes, the rows of kButtons, m_buttons and the strips array in Relayout share one order.
// A button added or moved in one must change in all, or it gets another button's picture.
enum ButtonIndex { Help, Close, Add, Delete, Finish, RadioOff, RadioOn };

struct ButtonPlace {
    UINT id;
    RECT AclListFace::*rect;
    bool masked;
};
const ButtonPlace kButtons[] = {
    {IDC_LIST_HELP, &AclListFace::TitleButHelp, true}, {IDC_LIST_CLOSE, &AclListFace::Close, true},
    {IDC_LIST_ADD, &AclListFace::ButAdd, false},       {IDC_LIST_DELETE, &AclListFace::ButDel, false},
    {IDOK, &AclListFace::ButFinish, false},            {IDC_RADIO_DONT_FILTER, &AclListFace::RadioPass, false},
    {IDC_RADIO_FILTER, &AclListFace::RadioQuery, false},
};

}  // namespace

CAclListDlg::CAclListDlg(UINT templateId, CWnd* parent, const char* title, DWORD helpId)
    : CSkinDialog(templateId, parent), m_title(title), m_helpId(helpId) {}

// The int is tested before the cast to BYTE, so a large value cannot wrap into the range: 257
// gives Ask, not 1. CB_ERR (-1), from a combo box without a selection, gives Ask too.
BYTE CAclListDlg::ClampAccess(int value) {
    return value >= ACCESS_PASS && value <= ACCESS_ASK ? static_cast<BYTE>(value) : static_cast<BYTE>(ACCESS_ASK);
}

void CAclListDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_GRID, m_grid);
}

BOOL CAclListDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The window drags itself by its top strip.
    m_dragParent = 0;
    SetCaption(m_title);
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) m_buttons[i].SubclassDlgItem(kButtons[i].id, this);
    for (int i = 0; i < 3; ++i) {
        m_labels[i].Attach(kLabelIds[i], this);
        m_labels[i].SetWindowText(kLabelTexts[i]);
    }
    m_default.SubclassDlgItem(IDC_DEFAULT_ANSWER, this);
    // The combo index is used directly as the access right by SelectedDefault and ShowDefault, so
    // the order of these texts must follow the values.
    FillComboBox(&m_default, kAccessTexts, 3);
    Relayout();
    LoadSettings();
    return TRUE;
}

void CAclListDlg::Relayout() {
    const AclListFace& face = Face();
    const AclListImages& images = Images();
    const CRect size(face.Dlg);
    MoveWindow(0, 0, size.Width(), size.Height());
    CenterWindow();
    SetRoundRegion(face.Radius.x, face.Radius.y);
    m_background.LoadFile(face.Picture);

    CSkinData* skin = GetSkinStore();
    // Same order as kButtons: at i = 5 the table gives IDC_RADIO_DONT_FILTER, and the strip is
    // Radio[0].
    const RECT* strips[] = {&images.TitleButHelp, &images.Close, &images.Add, &images.Del,
                            &images.Finish, &images.Radio[0], &images.Radio[1]};
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) {
        const ButtonPlace& b = kButtons[i];
        m_buttons[i].Place(this, b.id, face.*b.rect, &skin->Buttons, *strips[i],
                           b.masked ? &skin->ButtonsMask : nullptr);
    }
    const RECT* labelRects[] = {&face.Label_Pass, &face.Label_Query, &face.Label_Default};
    for (int i = 0; i < 3; ++i) m_labels[i].MoveWindow(labelRects[i]);
    m_default.MoveWindow(&face.Combox);
    m_grid.MoveWindow(&face.List);

    ApplyGridSkin(m_grid, *skin, face.List_Bk_Color);
    Invalidate(TRUE);
}

BOOL CAclListDlg::PreTranslateMessage(MSG* msg) {
    const CMyBitmapButton* b = m_buttons;
    return PressOnEnter(*msg, {&b[Help], &b[Close], &b[Add], &b[Delete], &b[Finish], &b[RadioOff], &b[RadioOn]});
}

BOOL CAclListDlg::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}

BOOL CAclListDlg::OnCmdMsg(UINT id, int code) {
    // The combo box is tested before the click filter, because CBN_SELCHANGE differs from
    // BN_CLICKED and would go to the base class there.
    if (id == IDC_DEFAULT_ANSWER) {
        if (code != CBN_SELCHANGE) return CSkinDialog::OnCmdMsg(id, code);
        OnDefaultChanged();
        return TRUE;
    }
    if (code != BN_CLICKED) return CSkinDialog::OnCmdMsg(id, code);
    switch (id) {
    case IDC_LIST_ADD: OnAdd(); return TRUE;
    case IDC_LIST_DELETE: OnDelete(); return TRUE;
    // OnHide is virtual, so a derived list can add its own work. The window is not destroyed and
    // keeps its contents.
    case IDOK:
    case IDC_LIST_CLOSE: OnHide(); return TRUE;
    case IDC_LIST_HELP:
        if (CWinApp* app = AfxGetApp()) app->WinHelp(m_helpId, kHelpCommand);
        return TRUE;
    case IDC_RADIO_DONT_FILTER: OnDontFilter(); return TRUE;
    case IDC_RADIO_FILTER: OnFilter(); return TRUE;
    default: return CSkinDialog::OnCmdMsg(id, code);
    }
}

BOOL CAclListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* notify = reinterpret_cast<const GridCellNotify*>(lParam);
    if (wParam != IDC_GRID || !notify || notify->hdr.idFrom != IDC_GRID)
        return CSkinDialog::OnNotify(wParam, lParam, result);
    switch (notify->hdr.code) {
    case NM_CLICK: OnGridClick(notify->iRow); break;
    case NM_DBLCLK: OnGridDblClick(notify->iRow); break;
    default: return CSkinDialog::OnNotify(wParam, lParam, result);
    }
    if (result) *result = 0;
    return TRUE;
}

void CAclListDlg::OnHide() {
    ShowWindow(SW_HIDE);
}

void CAclListDlg::OnGridClick(int row) {
    // The header (0) and a click outside the cells (-1) are stored too, so that a following delete
    // is refused instead of hitting the row chosen earlier.
    m_selectedRow = row;
    if (row < 1) ClearSelection();
}

void CAclListDlg::ShowFiltering(bool on) {
    // The chosen radio is drawn disabled and takes no clicks.
    m_buttons[RadioOff].SetDisabled(on ? 0 : 1);
    m_buttons[RadioOn].SetDisabled(on ? 1 : 0);
    m_default.EnableWindow(on);
}

BYTE CAclListDlg::SelectedDefault() const {
    return ClampAccess(m_default.GetCurSel());
}

void CAclListDlg::ShowDefault(int access) {
    // SetCurSel sends no CBN_SELCHANGE, so a caller that wants the clamped value stored must call
    // OnDefaultChanged itself.
    m_default.SetCurSel(ClampAccess(access));
}

void CAclListDlg::ResetGrid(const GridColumnSet& columns) {
    m_grid.SetSkinnedDraw(TRUE);
    SetRowList(&m_grid);
    m_grid.DeleteAllCells();
    m_grid.SetGridBkColor(Face().List_Bk_Color);
    SetGridColumns(&m_grid, columns);
}

void CAclListDlg::SelectRow(int row) {
    // After the last site is deleted this is called with row 0: the header becomes the selected
    // row, and the next delete does nothing.
    m_selectedRow = row;
    m_grid.SelectRange(row, 0, row, m_grid.GetColumnCount() - 1, FALSE, TRUE);
}

void CAclListDlg::ClearSelection() {
    m_grid.SelectRange(-1, -1, -1, -1, FALSE, TRUE);
}

void CAclListDlg::AddReadOnly(int row, int col) {
    m_grid.SetItemState(row, col, m_grid.GetItemState(row, col) | GVIS_READONLY);
}

// To find further matches, pass the row after the last hit; a start past the last row gives -1.
// Starting at 1 leaves the header out.
int CAclListDlg::FindRowText(const char* text, int fromRow) const {
    for (int row = fromRow; row < m_grid.GetRowCount(); ++row) {
        if (m_grid.GetItemText(row, 0) == text) return row;
    }
    return -1;
}
