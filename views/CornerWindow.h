// The windows that rise from the bottom-right corner of the screen, hold, sink back and
// free themselves: the query windows and the block alerts. Each is a modeless, topmost
// dialog created on the heap; nobody keeps a pointer to it. A corner window never takes
// the focus from the user's work: it shows without activation and sets no focus, so
// only a click of the user activates it.
#pragma once

#include "HeapDialog.h"

class CCornerWindow : public CHeapDialog {
public:
    enum TimerId : UINT_PTR {
        IDT_SLIDE_IN = 1000,   // one step of the rise per tick
        IDT_SLIDE_OUT = 1001,  // one step of the sinking per tick
        IDT_HOLD = 2000,       // the time shown at full height
    };
    // How the window comes up: Grow rises by a twentieth of its height per tick, its
    // bottom edge fixed; Slide moves the whole window up 3 pixels per tick.
    enum class Rise { Grow, Slide };
    // How the sinking ends: Close ends on the 20th tick; HideThenClose moves on the
    // 20th tick too, hides there and ends one tick later.
    enum class SinkEnd { Close, HideThenClose };

    // They all rise into the one corner and overlap there: beyond a few the user sees
    // nothing more, while each costs window handles and a share of the motion's ticks,
    // which one thread runs for all of them. An alert finds room only in the first
    // places, so that a flood of blocks never keeps a question off the screen.
    static constexpr int MostOnScreen = 6;
    static constexpr int MostAlertsOnScreen = 3;
    // The corner windows that exist now, from their making until they free themselves.
    static int OnScreen();
    static bool HasRoomForQuery() { return OnScreen() < MostOnScreen; }
    static bool HasRoomForAlert() { return OnScreen() < MostAlertsOnScreen; }

    static constexpr int MotionTicks = 20;
    static constexpr int BottomGap = 34;  // the risen window's bottom edge above the screen's
    static constexpr int SinkDrop = 5;
    static constexpr int SlideStep = 3;

    // Creates the window from its template, owned by parent's window, and shows it
    // below the screen without activating it. The object frees itself when it closes,
    // also when the creation fails (then Open returns FALSE).
    BOOL Open(CWnd* parent);

    bool IsClosing() const { return m_closing; }
    bool IsRising() const { return m_rising; }

protected:
    CCornerWindow(UINT templateId, CWnd* parent, Rise rise, SinkEnd sinkEnd);
    ~CCornerWindow() override;

    // The set-up of OnInitDialog: the window gets the skin rectangle's size and lies
    // just below the screen's bottom-right corner, topmost.
    void PlaceBelowScreen(const RECT& skinSize);
    void StartRise();
    // Starts the sinking unless it was started before; drop first moves the window
    // 5 pixels down.
    void StartSinking(bool drop);
    // Kills the hold timer and sinks, dropping 5 pixels first.
    void EndHold();
    // The alerts' click: stops the rise or the hold and sinks from where the window is.
    void SinkNow();
    // Ends the dialog with result, destroys the window and frees the object: nothing of
    // this object may be touched afterwards.
    void Close(int result);

    // The hold timer's period, asked when the rise ends.
    virtual UINT HoldPeriod() const = 0;
    // An IDT_HOLD tick; by default the end of the hold.
    virtual void OnHold() { EndHold(); }
    // The last tick of the sinking; by default the window closes with IDCANCEL.
    virtual void OnSunk() { Close(IDCANCEL); }

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    // Enter and Esc never end a corner window: only its buttons and its motion do.
    void OnOK() override {}
    void OnCancel() override {}

    // The motion state: the window rectangle as last read or computed, the full height,
    // the step and the two counters (20 each from the first rise tick, 0 before).
    CRect m_rect;
    int m_height = 0;
    int m_step = 0;
    int m_riseCount = 0;
    int m_sinkCount = 0;

private:
    // The first rise tick: the window, that tall, at the corner with its top edge where
    // the risen window's bottom edge goes, shown without activation.
    void ShowAtRiseStart(int height);
    void GrowTick();
    void SlideTick();
    void SinkTick();
    void FinishRise();
    void MoveToRect();

    Rise m_rise;
    SinkEnd m_sinkEnd;
    bool m_closing = false;
    bool m_rising = false;
};
