// The dialog base of the skinned windows: a caption of two overlaid labels, a window
// region with rounded corners, dragging by the top strip (or anywhere) and plain OK and
// Cancel endings. Each derived window lays itself out from its own skin records in its
// OnInitDialog; the base reads no skin.
#pragma once

#include "../framework/Dialog.h"
#include "MyFileBitmap.h"
#include "SkinLabel.h"

#include <initializer_list>

class CSkinDialog : public CDialog {
public:
    // Presses above this line of the client area drag the window in strip mode.
    static constexpr int DragStripHeight = 30;

    CSkinDialog(UINT templateId, CWnd* parent);
    ~CSkinDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Shared by the windows that exchange no data.
    void DoDataExchange(CDataExchange* dx) override;

    // Creates the two caption labels; a null text creates none.
    void SetCaption(LPCSTR text);
    void SetCaptionText(LPCSTR text);
    // Radii of the two top corners and of the two bottom corners.
    void SetRoundRegion(int top, int bottom);

    void OnLButtonDown(UINT flags, CPoint point) override;
    // Escape ends the window through OnCancel (an override runs), then the default
    // handling; only for a window that routes its key presses here.
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // 1: only a press in the top strip drags; 0: a press anywhere drags this window.
    int m_dragStrip = 1;
    // 1: a press in the strip drags the parent window (pages inside a frame).
    int m_dragParent = 1;
    // The About dialog routes its key presses to OnKeyDown; every other window keeps
    // the default key handling, so that Escape does only what the window itself says.
    bool m_routeKeyDown = false;

protected:
    // A window's WM_ERASEBKGND answer: picture drawn over the whole client area (SRCCOPY,
    // from its top-left corner), and the background reported erased.
    BOOL EraseWithPicture(CDC* dc, const CMyFileBitmap& picture);
    // Enter on one of this window's buttons presses it, as it does a push button: the
    // dialog manager takes an owner-drawn button for no push button and would give Enter
    // to the window's default instead. True when msg was that press.
    bool PressOnEnter(const MSG& msg, std::initializer_list<const CWnd*> buttons);
    template <class Button, size_t N>
    bool PressOnEnter(const MSG& msg, const Button (&buttons)[N]) {
        for (const Button& button : buttons) {
            if (PressIfEnterOn(msg, button)) return true;
        }
        return false;
    }

    CSkinLabel m_captionShadow{0};
    CSkinLabel m_caption{0};

private:
    bool PressIfEnterOn(const MSG& msg, const CWnd& button);
};
