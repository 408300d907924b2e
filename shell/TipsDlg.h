// The tip of the day: a modeless skinned window of the main window that shows one tip of
// the skin at a time and lets the user turn the tips at start-up off. Closing only hides it.
#pragma once

#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinLabel.h"

class CSkinData;

class CTipsDlg : public CSkinDialog {
public:
    explicit CTipsDlg(CSkinData* skin);

    // Created hidden; the owner shows it.
    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    // Closing (or Enter) keeps the window for the next "Show Tips": it only hides.
    void OnCancel() override;
    void OnOK() override { OnCancel(); }

    void ShowNextTip();
    void OnShowAtStartup();

    CMyBitmapButton m_close, m_next, m_close2, m_showAtStartup;
    CSkinLabel m_question{0}, m_tip{0}, m_showLabel{0};

protected:
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    CSkinData* m_skin;
    CMyFileBitmap m_background;
};
