// A skinned modeless dialog made on the heap that frees itself when its window is
// destroyed: the corner windows and the application information window.
#pragma once

#include "../skin/SkinDialog.h"

class CHeapDialog : public CSkinDialog {
public:
    // Creates the window from the dialog's template, owned by parent's window. On
    // failure the object is freed and FALSE returned: nothing of it may be touched then.
    BOOL CreateOrFree(CWnd* parent);

protected:
    using CSkinDialog::CSkinDialog;
    void PostNcDestroy() override;

private:
    bool* m_freedDuringCreate = nullptr;
};
