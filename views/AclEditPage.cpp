#include "AclEditPage.h"

#include "AclAddDlg.h"

const char kEditorTextRequired[] = "The URL or IP of the banned site is required. Please specify.";

CAclEditPage::CAclEditPage(UINT templateId) : CSkinDialog(templateId, nullptr) {}

BOOL CAclEditPage::CreateIn(CAclAddDlg* host, CWnd* frame) {
    m_host = host;
    return Create(m_nIDTemplate, frame);
}

void CAclEditPage::OnCancel() {
    EndHost(IDCANCEL);
}

void CAclEditPage::EndHost(int result) {
    if (m_host) m_host->EndDialog(result);
}
