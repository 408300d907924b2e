#include "HeapDialog.h"

BOOL CHeapDialog::CreateOrFree(CWnd* parent) {
    // A window made and destroyed inside the creation has freed the object already.
    bool freed = false;
    m_freedDuringCreate = &freed;
    const BOOL created = Create(m_nIDTemplate, parent);
    if (freed) return FALSE;
    m_freedDuringCreate = nullptr;
    if (!created) {
        // Without a window there was no WM_NCDESTROY to free the object.
        delete this;
        return FALSE;
    }
    return TRUE;
}

void CHeapDialog::PostNcDestroy() {
    if (m_freedDuringCreate) *m_freedDuringCreate = true;
    delete this;
}
