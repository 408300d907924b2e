// Shows the application query window's form, or the main window's buttons, laid out from
// a skin, for a look at the skin under a display: SkinDemo.exe [main] [skin folder]
// (default: Skins\default\ beside the program). Not a test; it stays open until closed.
#include "engine/Utility.h"
#include "framework/Module.h"
#include "skin/MyBitmapButton.h"
#include "skin/SkinData.h"
#include "skin/SkinDialog.h"
#include "skin/SkinLabel.h"

#include "SkinTestRes.h"

namespace {

// A skinned window drawn over its background picture, with image buttons cut from the
// skin's sheets.
class CDemoWindow : public CSkinDialog {
public:
    // Only a reference to the skin is kept, so the skin must outlive the window; main declares it
    // before the demo for that reason. Both demos are built on the same dialog template and have
    // no parent.
    explicit CDemoWindow(CSkinData& skin) : CSkinDialog(IDD_SKIN_DEMO, nullptr), m_skin(skin) {}

    // The picture is loaded by the derived OnInitDialog, so it is in place before the shown window
    // erases its background.
    BOOL OnEraseBkgnd(CDC* dc) override { return EraseWithPicture(dc, m_background); }

protected:
    // state -1: a plain button; otherwise a two-state button in that state.
    void PlaceButton(CMyBitmapButton& button, int id, const RECT& rect, const RECT& strip, int state, bool disabled) {
        // Subclassing comes first because the calls after it work on the control's window.
        // SetToggle precedes SetState, so the state is given to a button that already has two
        // states. State 1 shows the first row of the strip and state 0 the second.
        button.SubclassDlgItem(id, this);
        button.MoveWindow(&rect);
        if (state >= 0) {
            button.SetToggle();
            button.SetState(state);
        }
        // The same strip is cut from both sheets, so the mask sheet must have the layout of the
        // picture sheet; otherwise the transparent parts would not lie over their frames.
        button.SetImage(&m_skin.Buttons, strip);
        button.SetMask(&m_skin.ButtonsMask, strip);
        if (disabled) button.SetDisabled(1);
    }

    CSkinData& m_skin;
    CMyFileBitmap m_background;
};

class CQueryDemo : public CDemoWindow {
public:
    using CDemoWindow::CDemoWindow;

    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        // With both drag settings off, a press anywhere on the form drags this window itself,
        // which suits a top-level window without a parent.
        m_dragParent = 0;
        m_dragStrip = 0;
        const QueryAppFace& face = m_skin.Face.Query_AppDlg;
        const QueryImages& images = m_skin.Images.Query_AppDlg;
        m_background.LoadFile(face.Query_App_Dialog_New);
        // Only the width and height of the skin's rectangle are used; the window is put at a fixed
        // place on the screen.
        CRect size(face.Dlg_New);
        MoveWindow(40, 40, size.Width(), size.Height());
        // The two numbers of the skin's point are not coordinates here: x rounds the top corners
        // and y the bottom ones.
        SetRoundRegion(m_skin.Face.Query_AppDlg.Radius.x, m_skin.Face.Query_AppDlg.Radius.y);
        SetCaption("Tessarine - Outgoing connection");

        // The rows refer to rectangles inside m_skin and are used up within this method. The loop
        // below pairs row i with m_labels[i], so a new row needs another element in that array
        // too. Row 0 must stay the product name, because the bold font is given to m_labels[0].
        struct Placed {
            int id;
            const RECT& rect;
        } labels[] = {{IDC_DEMO_PRODUCT, face.ProductName},    {IDC_DEMO_LOCAL, face.LocalPort},
                      {IDC_DEMO_REMOTE, face.RemoteSite},      {IDC_DEMO_REMOTE_PORT, face.RemotePort},
                      {IDC_DEMO_LOCAL_V, face.LocalPort_V},    {IDC_DEMO_REMOTE_V, face.RemoteSite_V},
                      {IDC_DEMO_REMOTE_PORT_V, face.RemotePort_V}, {IDC_DEMO_LABEL_LOCK, face.Label_LockPass},
                      {IDC_DEMO_LABEL_SAVE, face.Label_Save}};
        for (size_t i = 0; i < sizeof labels / sizeof labels[0]; ++i) {
            m_labels[i].Attach(labels[i].id, this);
            m_labels[i].MoveWindow(&labels[i].rect);
        }
        m_labels[0].SetFont("Arial", -12, FW_BOLD, FALSE, FALSE, TRUE);
        m_group.Attach(IDC_DEMO_GROUP, this);
        m_group.m_frameMode = 1;
        m_group.SetTextColor(RGB(96, 104, 116));
        m_group.MoveWindow(&face.GroupInfo);
        GetDlgItem(IDC_DEMO_ICON)->MoveWindow(&face.Icon);

        // The state counts only where toggle is true; for the other rows the loop passes -1, which
        // PlaceButton takes as a plain button. So m_lock starts in state 0, m_save in state 1, and
        // m_pass and m_block get no state.
        struct Button {
            CMyBitmapButton& button;
            int id;
            const RECT& rect;
            const RECT& strip;
            bool toggle;
            int state;
        } buttons[] = {{m_lock, IDC_DEMO_CHECK_LOCK, face.Check_LockPass, images.Check[0], true, 0},
                       {m_save, IDC_DEMO_CHECK_SAVE, face.Check_Save, images.Check[1], true, 1},
                       {m_pass, IDC_DEMO_PASS, face.But_Pass_New, images.Pass, false, 0},
                       {m_block, IDC_DEMO_BLOCK, face.But_Block_New, images.Block, false, 0}};
        for (Button& b : buttons) PlaceButton(b.button, b.id, b.rect, b.strip, b.toggle ? b.state : -1, false);
        HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
        // A static control accepts an icon only when its type is SS_ICON, so the type bits are
        // replaced before SetIcon. The icon is a shared system one and need not be destroyed.
        static_cast<CStatic*>(GetDlgItem(IDC_DEMO_ICON))->ModifyStyle(SS_TYPEMASK, SS_ICON);
        static_cast<CStatic*>(GetDlgItem(IDC_DEMO_ICON))->SetIcon(icon);
        return TRUE;
    }

private:
    CSkinLabel m_labels[9] = {CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0),
                              CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
    CSkinLabel m_group{0};
    CMyBitmapButton m_lock, m_save, m_pass, m_block;
};

// The main window's picture with its twenty image buttons; the views are left out.
class CMainDemo : public CDemoWindow {
public:
    using CDemoWindow::CDemoWindow;

    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        // The template's controls belong to the query form, so they are hidden here. The loop
        // relies on the ids from IDC_DEMO_GROUP to IDC_DEMO_BLOCK being consecutive, with a
        // control behind each of them.
        for (int id = IDC_DEMO_GROUP; id <= IDC_DEMO_BLOCK; ++id) GetDlgItem(id)->ShowWindow(SW_HIDE);
        const MainDlgFace& f = m_skin.Face.MainDlg;
        const MainDlgImages& i = m_skin.Images.MainDlg;
        m_background.LoadFile(f.Main_Dialog);
        CRect size(f.Dlg);
        MoveWindow(20, 20, size.Width(), size.Height());
        SetRoundRegion(f.Radius.x, f.Radius.y);
        SetCaption("Tessarine Personal Firewall");
        struct Placed {
            const RECT& rect;
            const RECT& strip;
            int state;  // -1: a plain button; otherwise two-state in this state
            bool disabled;
        } buttons[] = {{f.TitleButSkins, i.Skin, -1, false},      {f.TitleButTop, i.Top, -1, false},
                       {f.TitleButHelp, i.TitleButHelp, -1, false}, {f.TitleButMin, i.Min, -1, false},
                       {f.TitleButClose, i.Close, -1, false},      {f.TitleButAbout, i.About, -1, false},
                       {f.ToolButLock, i.Lock, 1, false},          {f.ToolButHideComputer, i.HideComputer, 0, false},
                       {f.ToolButPopup, i.Popup, 0, false},        {f.ToolButSpyware, i.Spyware, -1, false},
                       {f.ToolButHelp, i.Help, -1, false},         {f.NavButMonitor, i.Monitor, -1, true},
                       {f.NavButAcl, i.AclApp, -1, false},         {f.NavButLog, i.Log, -1, false},
                       {f.ToolButHide_Top, i.Hide, 1, false},      {f.ToolButAclWeb, i.AclWeb, -1, false},
                       {f.ToolButAclPopup, i.AclPopup, -1, false}, {f.ToolButZVSetExcept, i.ZV_SetExcept, -1, false},
                       {f.ToolButZVRestore, i.ZV_Restore, -1, false}, {f.ToolButOption, i.Option, -1, false}};
        int index = 0;
        for (const Placed& b : buttons) {
            CMyBitmapButton& button = m_buttons[index];
            // The ids run from 2000 to 2019 for the twenty rows, matching the size of m_buttons; a
            // further row needs a larger array.
            int id = 2000 + index++;
            // These buttons are not in the template, so each window must exist before PlaceButton
            // can find it by id. The 10 by 10 size is temporary, as PlaceButton moves the button
            // to its rectangle from the skin.
            CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
            PlaceButton(button, id, b.rect, b.strip, b.state, b.disabled);
        }
        return TRUE;
    }

private:
    CMyBitmapButton m_buttons[20];
};

}  // namespace

// SkinDemo.exe [main] [skin folder]
int main(int argc, char** argv) {
    bool mainWindow = argc > 1 && CString(argv[1]) == "main";
    // With "main" as the first argument the folder is the second one; otherwise the first argument
    // is itself the folder.
    int folderArgument = mainWindow ? 2 : 1;
    // File names are appended directly, so a folder given on the command line must end with a
    // backslash, as the default does.
    CString folder = argc > folderArgument ? CString(argv[folderArgument]) : GetModuleFolder() + "Skins\\default\\";
    CSkinData skin;
    skin.SetSkinFolder(folder);
    skin.SetFaceFilePath(folder + "FaceDatas.inf");
    skin.SetButtonFilePath(folder + "ButsData.inf");
    // Load comes after the folder and both file paths are set, and before a window is built that
    // reads its rectangles and sheets.
    skin.Load();
    if (mainWindow) {
        CMainDemo demo(skin);
        return static_cast<int>(demo.DoModal());
    }
    CQueryDemo demo(skin);
    return static_cast<int>(demo.DoModal());
}
