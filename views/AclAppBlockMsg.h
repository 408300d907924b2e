// The alert that tells the user, without asking anything, that a program's connection
// or a connection to a banned site was just blocked. It rises from the screen's corner,
// stays 5 seconds and sinks; a click makes it sink at once. It works on its own copy of
// the slot, so the filter side may reuse the slot meanwhile.
#pragma once

#include "CornerWindow.h"
#include "ProgramIcon.h"
#include "../engine/PacketMonitor.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinData.h"

// The alert's texts for a slot and its program's display name.
struct BlockedAlertTexts {
    CString group;
    CString message;
    CString remoteLabel;
    CString localPort;
    CString remoteSite;
    CString remotePort;
};
BlockedAlertTexts MakeBlockedAlertTexts(const AclEventRecord& slot, const CString& displayName);

class CAclAppBlockMsg : public CCornerWindow {
public:
    static constexpr UINT HoldMs = 5000;

    CAclAppBlockMsg(const AclEventRecord& slot, CWnd* parent, CSkinData& skin);
    ~CAclAppBlockMsg() override;

    // Makes an alert for a copy of slot and shows it; it frees itself. An alert that finds
    // no room in the corner is not shown: FALSE.
    static BOOL Show(const AclEventRecord& slot, CWnd* parent, CSkinData& skin);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // No dragging: a press makes the alert sink.
    void OnLButtonDown(UINT flags, CPoint point) override;
    UINT HoldPeriod() const override { return HoldMs; }

private:
    void LayOut();

    AclEventRecord m_record;
    CSkinData& m_skin;
    const BlockMessageAppFace& m_face;
    CMyFileBitmap m_background;
    CProgramIcon m_icon;
    CSkinLabel m_group{0};
    CSkinLabel m_labels[7] = {CSkinLabel{0}, CSkinLabel{0}, CSkinLabel{0}, CSkinLabel{0},
                              CSkinLabel{0}, CSkinLabel{0}, CSkinLabel{0}};
};
