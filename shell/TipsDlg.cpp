/*
 * Shows one tip at a time in a skinned window that is hidden, not destroyed, when closed. The tip
 * texts, the current index and the show-at-startup choice belong to the skin's face data, so the
 * position outlives the dialog. Opening the window and clicking Next both go through ShowNextTip,
 * which advances first and then displays.
 */
#include "TipsDlg.h"

#include "../framework/Module.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

CTipsDlg::CTipsDlg(CSkinData* skin) : CSkinDialog(IDD_TIPS, nullptr), m_skin(skin) {}

BOOL CTipsDlg::Create(CWnd* parent) { return CSkinDialog::Create(IDD_TIPS, parent); }

BOOL CTipsDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const TipsForDayFace& face = m_skin->Face.TipsForDay;
    const TipsForDayImages& images = m_skin->Images.TipsForDay;
    m_dragParent = 0;
    SetIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_TESSARINE)), TRUE);
    SetWindowText(face.Text_Title);
    SetCaption(face.Text_Title);
    // The skin's rectangle supplies the size; CenterWindow then replaces the position.
    MoveWindow(&face.Dlg);
    CenterWindow();
    SetRoundRegion(face.Radius.x, face.Radius.y);

    m_background.LoadFile(face.Tips_Dialog);
    PlaceSkinButtons(this,
                     {{m_showAtStartup, IDC_TIPS_SHOW, face.Check, images.Check, false},
                      {m_next, IDC_TIPS_NEXT, face.But_Next, images.Next, false},
                      {m_close, IDC_TIPS_CLOSE, face.But_Close, images.Close, true},
                      {m_close2, IDCANCEL, face.But_Close2, images.Close2, false}},
                     &m_skin->Buttons, &m_skin->ButtonsMask);
    m_showAtStartup.SetToggle();
    // The check is made a toggle before its first state is set from the skin.
    m_showAtStartup.SetState(face.Show ? 1 : 0);
    struct Label {
        CSkinLabel& label;
        UINT id;
        const RECT& rect;
    } labels[] = {{m_question, IDC_TIPS_QUESTION, face.Static_1},
                  {m_tip, IDC_TIPS_TEXT, face.Static_2},
                  {m_showLabel, IDC_TIPS_SHOW_LABEL, face.Check_Static}};
    // The entries hold references, so the loop attaches and places the member labels themselves.
    // Texts are set only afterwards, when the labels have windows.
    for (Label& l : labels) {
        l.label.Attach(l.id, this);
        l.label.m_transparent = 1;
        l.label.MoveWindow(&l.rect);
    }
    m_question.SetWindowText(face.Text_Query);
    // Advances before showing: with a stored index of 3 and more than four tips, the window opens
    // on tip 4.
    ShowNextTip();
    return TRUE;
}

BOOL CTipsDlg::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TIPS_NEXT: ShowNextTip(); return TRUE;
        case IDC_TIPS_SHOW: OnShowAtStartup(); return TRUE;
        case IDC_TIPS_CLOSE: OnCancel(); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnCmdMsg(id, code);
}

void CTipsDlg::OnCancel() {
    // The flags make the zero position and size ignored; only the hiding takes effect.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

// The index goes round the tips; the skin store writes the one shown last back at exit,
// so each start shows the next tip.
void CTipsDlg::ShowNextTip() {
    TipsForDayFace& face = m_skin->Face.TipsForDay;
    const unsigned current = static_cast<unsigned>(face.Current);
    const unsigned last = static_cast<unsigned>(face.Count) - 1;
    // With 5 tips, 2 goes to 3 and 4 goes back to 0. As unsigned, a stored -1 becomes the largest
    // value and also goes to 0.
    face.Current = static_cast<int>(current < last ? current + 1 : 0);
    const size_t shown = static_cast<unsigned>(face.Current);
    // Count is kept apart from the list, so the index is tested against the real size; past the
    // end, the old text stays.
    if (shown < face.Tips.size()) m_tip.SetWindowText(face.Tips[shown]);
    // Hidden and shown again, the transparent label repaints the picture behind it.
    m_tip.ShowWindow(SW_HIDE);
    m_tip.ShowWindow(SW_SHOW);
}

// Read once at the main window's first paint: only the file changes.
void CTipsDlg::OnShowAtStartup() {
    // Flips the toggle, then saves the state read back from the button, so file and picture agree.
    m_showAtStartup.SetState(m_showAtStartup.GetToggleState() ? 0 : 1);
    m_skin->SaveTipsShow(m_showAtStartup.GetToggleState());
}

BOOL CTipsDlg::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}
