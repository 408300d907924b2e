// The rule editor's application-rule page: an application chosen from the rule base's
// programs, typed, or picked with an open-file dialog, and its access right. A valid OK
// fills the page's record for the caller to store.
#pragma once

#include "AclEditPage.h"
#include "../engine/AclFormat.h"
#include "../framework/Controls.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/SkinLabel.h"

class CAclFile;

class CAclSet : public CAclEditPage {
public:
    // The application box's entry that stands for every program.
    static constexpr char AnyProgram[] = "*";

    CAclSet();
    // The rule base whose programs the application box offers; may stay unset.
    void SetRules(const CAclFile* rules) { m_rules = rules; }
    // The caller may fill the record before the run and reads it after an IDOK run.
    AppRuleRecord& Record() { return m_record; }

    // The message that refuses path as the rule's application, or null when it names one.
    static const char* RefusalOf(const CString& path);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    // Enter on a button presses it; anywhere else in the page it is OK.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void FillApplications();
    void ShowRecord();
    void OnBrowse();

    const CAclFile* m_rules = nullptr;
    AppRuleRecord m_record{};
    CComboBox m_application;
    CComboBox m_access;
    CComboBox m_passLock;
    CMyBitmapButton m_browse;
    CMyBitmapButton m_ok;
    CMyBitmapButton m_cancel;
    CSkinLabel m_labels[3]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};
