// The alert that tells the user that a pop-up window was stopped. It rises from the
// screen's corner, stays 5 seconds and sinks; a click makes it sink at once. It works on
// its own copy of the request slot, so the filter side may reuse the slot meanwhile.
#pragma once

#include "CornerWindow.h"
#include "ProgramIcon.h"
#include "../engine/PacketMonitor.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinData.h"

// The alert's two texts for a slot: the page the pop-up came from and its address, an
// address of more than 45 characters cut to 42 and "...".
struct PopupAlertTexts {
    CString source;
    CString address;
};
PopupAlertTexts MakePopupAlertTexts(const PopupRequestSlot& slot);

class CAclPopupBlockMsg : public CCornerWindow {
public:
    static constexpr UINT HoldMs = 5000;

    // programPath: the program that asked for the pop-up, as the pop-up memory names it.
    CAclPopupBlockMsg(const PopupRequestSlot& slot, const CString& programPath, CWnd* parent, CSkinData& skin);

    // Makes an alert for a copy of slot and shows it; it frees itself. An alert that finds
    // no room in the corner is not shown: FALSE.
    static BOOL Show(const PopupRequestSlot& slot, const CString& programPath, CWnd* parent, CSkinData& skin);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // No dragging: a press makes the alert sink.
    void OnLButtonDown(UINT flags, CPoint point) override;
    UINT HoldPeriod() const override { return HoldMs; }

private:
    PopupRequestSlot m_slot;
    CString m_programPath;
    const BlockMessagePopupFace& m_face;
    CMyFileBitmap m_background;
    CProgramIcon m_icon;
    CSkinLabel m_group{0};
    CSkinLabel m_labels[3] = {CSkinLabel{0}, CSkinLabel{0}, CSkinLabel{0}};
};
