// The application query window: asks whether a program may use the network, for a
// session slot that the program filter view took. For a program without a rule it also
// offers "Pass Net Lock" and "Remember". The answer becomes a new program's rule and, in
// every case, the slot's result; without an answer the window gives up after its polls.
#pragma once

#include "CornerWindow.h"
#include "ProgramIcon.h"
#include "RuleLists.h"
#include "LogRecord.h"
#include "SlotHold.h"
#include "../engine/AclFile.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinLabel.h"
#include "../skin/SkinRecords.h"

class CAclAppQuery : public CCornerWindow {
public:
    // The window polls every 500 ms and gives up after this many polls, ten minutes.
    static constexpr int DefaultPollLimit = 1200;
    static constexpr UINT PollPeriodMs = 500;

    // Opens the query for slot, owned by the program filter view, which gets its
    // WM_RULE_ACTIVE. The window frees itself; false when it could not be made.
    static bool Open(CWnd* view, CAclFile* rules, CAppRuleList* list, AclEventRecord* slot);

    // Polls before a query gives up, for the queries opened from now on.
    static void SetPollLimit(int polls);
    static int PollLimit();
    // The question for a connection's direction, with %s for the program's name.
    static const char* QuestionFormat(BYTE direction);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnTimer(UINT_PTR id) override;
    UINT HoldPeriod() const override { return PollPeriodMs; }
    void OnHold() override;
    void OnSunk() override;

private:
    CAclAppQuery(CWnd* view, CAclFile* rules, CAppRuleList* list, AclEventRecord* slot);

    void AttachControls();
    void LayOut();
    void SetButtonImages();
    void SetTexts();
    void OnAnswer(BYTE answer);
    void OnToggle(CMyBitmapButton& check);
    void DeliverAnswer();
    void AddNewRule();
    void SendRuleActive(DWORD number);

    CSlotHold m_hold;
    CAclFile* m_rules;
    CAppRuleList* m_list;
    const bool m_repeat;  // the program has a rule that says Ask
    const int m_pollLimit;
    int m_polls = 0;
    int m_answer = -1;    // none until a button is pressed
    bool m_timedOut = false;
    BYTE m_netLock = PASSLOCK_BLOCK;

    const QueryAppFace* m_face = nullptr;
    const QueryImages* m_images = nullptr;
    CMyFileBitmap m_background;
    CProgramIcon m_icon;
    CMyBitmapButton m_checkNetLock;
    CMyBitmapButton m_checkRemember;
    CMyBitmapButton m_pass;
    CMyBitmapButton m_block;
    CSkinLabel m_group{0};
    CSkinLabel m_labels[9]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0),
                           CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};
