// What the option pages share: the stores they read and write, the Apply, Ok and Cancel
// buttons, two-state check images, skinned labels, and painting the options frame's
// picture through the page. A page lives inside the frame's page control and ends the
// frame, not itself.
#pragma once

#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinLabel.h"
#include "../skin/SkinRecords.h"

#include <utility>
#include <vector>

class CAclFile;
class CAclPopupFile;
class CSkinData;
class CSpywareSettings;

// Handed to the options by the window that opens them.
struct OptionStores {
    CAclFile* rules = nullptr;
    CAclPopupFile* popupFile = nullptr;
    CSkinData* skin = nullptr;
    CSpywareSettings* spyware = nullptr;
    // The program's count of open modal dialogs; the tray reads it. May be null.
    DWORD* openModalCount = nullptr;
};

class COptionPage : public CSkinDialog {
public:
    COptionPage(UINT templateId, const OptionStores& stores);

    // Creates the page inside frame, which lies at frameOrigin of the options window
    // whose picture is backdrop.
    BOOL CreatePage(CWnd* frame, const CMyFileBitmap* backdrop, POINT frameOrigin);

    // Puts the stored values into the controls.
    virtual void LoadState() = 0;
    // 1 when a control differs from its stored value.
    virtual int IsModified() = 0;
    // Stores the values when Apply is enabled, then disables it. False when a value
    // could not be taken: the page stays as it is and has told the user why.
    bool Apply();
    void EnableApply(bool enable);
    bool IsApplyEnabled() const { return m_apply.m_hWnd && m_apply.IsWindowEnabled(); }

    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    // Enter on Apply, Ok or Cancel presses that button; anywhere else in the page it is Ok.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Stores the controls' values; false when one could not be taken.
    virtual bool Store() = 0;
    // A click on a check has flipped its state; pages that follow a check override this.
    virtual void OnCheckClicked(UINT id);

    void LayOutPage(const RECT& page);
    void AttachButtons(const RECT& apply, const RECT& ok, const RECT& cancel, const OptionPageImages& images);
    void AttachCheck(CMyBitmapButton& check, UINT id, const RECT& rect, const RECT& strip);
    void AttachLabel(CSkinLabel& label, UINT id, const RECT& rect, LPCSTR text);
    // The check's state as a stored byte, and a stored byte as a check's state.
    static int StateOf(const CMyBitmapButton& check) { return check.GetToggleState() ? 1 : 0; }
    static int CheckValue(int stored) { return stored ? 1 : 0; }
    void EndFrame(int result);
    // Writes the rule header's option block (bytes 77 to 85) into the rule file; the
    // header in memory already holds the new values and keeps them when this fails.
    void WriteOptionBlock();

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    OptionStores m_stores;
    CMyBitmapButton m_apply, m_ok, m_cancel;

private:
    CMyBitmapButton* FindCheck(UINT id);

    std::vector<std::pair<UINT, CMyBitmapButton*>> m_checks;
    const CMyFileBitmap* m_backdrop = nullptr;
    POINT m_frameOrigin{};
};
