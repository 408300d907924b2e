// The site query window, "New Site Found": asks whether a program may reach a remote
// site, for a session slot that the program filter view took. An answer becomes a
// banned-sites record with that access right and the slot's result; without an answer
// the window closes shortly after it has risen and answers with the time-out result.
#pragma once

#include "CornerWindow.h"
#include "ProgramIcon.h"
#include "RuleLists.h"
#include "LogRecord.h"
#include "SlotHold.h"
#include "../engine/AclFile.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/SkinLabel.h"
#include "../skin/SkinRecords.h"

class CAclWebQuery : public CCornerWindow {
public:
    // The time the risen window waits for an answer.
    static constexpr UINT HoldMs = 500;

    // Opens the query for slot, owned by the program filter view; the banned-sites list
    // shows the site it adds. The window frees itself; false when it could not be made.
    static bool Open(CWnd* view, CAclFile* rules, CSiteRuleList* sites, AclEventRecord* slot);

    // The record an answer adds: the site text and the memo (the program's path) fitted
    // into their fields.
    static BannedSiteRecord MakeRecord(const CString& site, const CString& programPath, BYTE access);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnTimer(UINT_PTR id) override;
    UINT HoldPeriod() const override { return HoldMs; }
    void OnHold() override;

private:
    CAclWebQuery(CWnd* view, CAclFile* rules, CSiteRuleList* sites, AclEventRecord* slot);

    void LayOut();
    void OnAnswer(BYTE answer);
    void DeliverAnswer(BYTE answer);

    CSlotHold m_hold;
    CAclFile* m_rules;
    CSiteRuleList* m_sites;

    const QueryWebFace* m_face = nullptr;
    CProgramIcon m_icon;
    CMyBitmapButton m_pass;
    CMyBitmapButton m_block;
    CSkinLabel m_group{0};
    CSkinLabel m_labels[3]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};
