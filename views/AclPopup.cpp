#include "AclPopup.h"

#include "AclAddDlg.h"
#include "AclPopupBlockMsg.h"
#include "../engine/WindowMessages.h"
#include "../framework/Module.h"
#include "../framework/Sound.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <cstring>

namespace {

const char kTitle[] = "Tessarine -- Exceptions on Stopping Pop-Up";
const char kEditorTitle[] = "Tessarine -- Add Site Allowing Pop-Up";
const char kEditorPrompt[] = "Please enter an ULR or IP to allow popup.";
const char kPopupSound[] = "popup.wav";
const DWORD kHelpId = 0x20000 + IDD_ACL_POPUP;
const BYTE kNormalMode = 1;

CString FieldText(const char* field, size_t size) {
    // A text may fill its whole field without a terminating zero, so the length is bounded by the
    // field size.
    return CString(field, static_cast<int>(strnlen(field, size)));
}

}  // namespace

CAclPopup::CAclPopup(const ViewContext& context, CAclPopupFile* store)
    : CAclListDlg(IDD_ACL_POPUP, context.mainWindow, kTitle, kHelpId), m_context(context), m_store(store) {}

BOOL CAclPopup::Create() {
    return CDialog::Create(IDD_ACL_POPUP, m_pParentWnd);
}

const AclListFace& CAclPopup::Face() const { return m_context.skin->Face.Acl_PopupDlg; }
const AclListImages& CAclPopup::Images() const { return m_context.skin->Images.Acl_PopupDlg; }

BOOL CAclPopup::OnInitDialog() {
    // Removing all bits first leaves just the three styles given here, whatever the template sets.
    ModifyStyle(0xFFFFFFFF, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX);
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_TESSARINE))) SetIcon(icon, TRUE);
    return CAclListDlg::OnInitDialog();
}

bool CAclPopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_POPUP_REQUEST) return CAclListDlg::OnMessage(message, wParam, lParam, result);
    OnPopupRequest(lParam);
    result = 0;
    return true;
}

void CAclPopup::OnPopupRequest(LPARAM index) {
    PopupMemory* memory = Memory();
    // An index outside the slots is dropped without an answer, as there is no slot to write to.
    if (!memory || index < 0 || index >= static_cast<LPARAM>(kPopupSlotCount)) return;
    volatile PopupRequestSlot& slot = memory->slots[index];
    DWORD answer = 0;
    if (memory->header.filterOn != 0 && m_store) {
        // The slot's texts are the filter side's: only bounded copies are read.
        PopupRequestSlot copy;
        std::memcpy(&copy, const_cast<const PopupRequestSlot*>(&slot), sizeof copy);
        const CString site = ReadSharedText(copy.site);
        BOOL isBlock = FALSE;
        // A listed site passes whatever its access right; a store that cannot answer
        // lets the pop-up through.
        if (m_store->LookupUrl(site, isBlock) == POPUPACL_NOT_FOUND) {
            ShowStoppedAlert(copy, ReadSharedText(memory->header.programPath));
            answer = 1;
        }
    }
    // 1 stops the pop-up, 0 lets it through. The answer must be in place before the state frees
    // the slot, and volatile makes the compiler keep the two writes in this order.
    slot.answer = answer;
    slot.state = POPUP_FREE;
}

void CAclPopup::ShowStoppedAlert(const PopupRequestSlot& slot, const CString& programPath) {
    const AclFileHeader* rules = m_context.RuleHeader();
    if (!rules) return;
    if (m_context.mainWindow) m_context.mainWindow->PostMessage(WM_ALERT_BLINK, kAlertBlinkTag, ALERT_POPUP_STOPPED);
    PopupAclHeader header;
    if (m_store->ReadHeader(header) != POPUPACL_DONE) return;
    // The low four bits switch the alert window and the high four the sound: 0x10 plays the sound
    // only, 0x11 does both. The window also needs normal work mode; the sound does not.
    if (rules->workMode == kNormalMode && (header.alertAndSound & 0x0F) != 0)
        CAclPopupBlockMsg::Show(slot, programPath, this, *m_context.skin);
    if ((header.alertAndSound >> 4) != 0) AfxPlaySound(m_context.soundFolder + kPopupSound);
}

void CAclPopup::LoadSettings() {
    if (m_store) {
        ShowDefault(m_store->GetDefaultAction());
        // Writes the clamped value back, so an undefined access right in the store is replaced by
        // Ask.
        OnDefaultChanged();
        // Starts at 0, so a read that leaves it untouched counts as filtering off.
        DWORD flag = 0;
        m_store->GetFilterFlag(flag);
        if (flag != 0)
            OnFilter();
        else
            OnDontFilter();
    }
    FillGrid();
}

void CAclPopup::FillGrid() {
    m_grid.SetSingleColSelection(TRUE);
    ResetGrid(kPopupExceptionColumns);
    if (!m_store) return;
    PopupAclRecord record;
    for (int status = m_store->FirstRecord(record); status == POPUPACL_DONE; status = m_store->NextRecord(record))
        AddRow(record);
}

bool CAclPopup::AddRow(const PopupAclRecord& record) {
    const CString site = FieldText(record.site, sizeof record.site);
    // The search starts at row 1 so that the header's text is not taken for a listed site.
    if (FindRowText(site, 1) >= 0) return false;
    const int row = m_grid.InsertRow(site);
    if (row < 0) return false;
    m_grid.SetItemText(row, 0, site);
    AddReadOnly(row, 0);
    AddReadOnly(row, 1);
    // OnDelete finds the record in the store by this offset.
    m_grid.SetItemData(row, 0, static_cast<LPARAM>(record.offset));
    m_grid.SetItemText(row, 1, FieldText(record.memo, sizeof record.memo));
    return true;
}

bool CAclPopup::RunEditor(PopupAclRecord& record) {
    CAclAddDlg editor(nullptr);
    editor.SetUp(kEditorTitle, kEditorPrompt, CAclAddDlg::ModePopup);
    editor.PopupPage().SetStore(m_store);
    if (editor.DoModal() == IDCANCEL) return false;
    record = editor.PopupPage().Record();
    return true;
}

void CAclPopup::OnAdd() {
    PopupAclRecord record{};
    if (!RunEditor(record)) return;
    // The editor has stored the record already, so only the row is added here. InsertRow appends,
    // which makes the new row the last one.
    if (!AddRow(record)) return;
    SelectRow(m_grid.GetRowCount() - 1);
    Invalidate(TRUE);
}

void CAclPopup::OnDelete() {
    if (m_selectedRow <= 0 || m_selectedRow >= m_grid.GetRowCount()) return;
    if (m_store) {
        m_store->DeleteRecord(static_cast<DWORD>(m_grid.GetItemData(m_selectedRow, 0)));
        m_store->Flush();
    }
    m_grid.DeleteRow(m_selectedRow);
    m_grid.Invalidate(FALSE);
    // The selection moves to the site that takes the deleted row's place, or to the new last row:
    // with a header and three sites, deleting row 3 leaves three rows and selects row 2.
    if (m_selectedRow >= m_grid.GetRowCount()) m_selectedRow = m_grid.GetRowCount() - 1;
    SelectRow(m_selectedRow);
}

void CAclPopup::SetFiltering(DWORD on) {
    if (m_store) m_store->SetFilterFlag(on);
    if (PopupMemory* memory = Memory()) const_cast<volatile DWORD&>(memory->header.filterOn) = on;
    ShowFiltering(on != 0);
    if (m_store) m_store->Flush();
    if (OnFilteringSwitched) OnFilteringSwitched(on != 0);
}

void CAclPopup::OnDontFilter() { SetFiltering(0); }
void CAclPopup::OnFilter() { SetFiltering(1); }

void CAclPopup::OnDefaultChanged() {
    if (!m_store) return;
    m_store->SetDefaultAction(SelectedDefault());
    m_store->Flush();
}
