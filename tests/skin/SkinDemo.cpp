// Shows the application query window's form laid out from the default skin, for a look
// at the skin under a display: SkinDemo.exe [skin folder] (default: Skins\default\ beside
// the program). Not a test; it stays open until closed or a key is pressed.
#include "engine/Utility.h"
#include "skin/MyBitmapButton.h"
#include "skin/SkinData.h"
#include "skin/SkinDialog.h"
#include "skin/SkinLabel.h"

#include "SkinTestRes.h"

namespace {

class CQueryDemo : public CSkinDialog {
public:
    explicit CQueryDemo(CSkinData& skin) : CSkinDialog(IDD_SKIN_DEMO, nullptr), m_skin(skin) {}

    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        m_dragParent = 0;
        m_dragStrip = 0;
        const QueryAppFace& face = m_skin.Face.Query_AppDlg;
        const QueryImages& images = m_skin.Images.Query_AppDlg;
        m_background.LoadFile(face.Query_App_Dialog_New);
        CRect size(face.Dlg_New);
        MoveWindow(40, 40, size.Width(), size.Height());
        SetRoundRegion(m_skin.Face.Query_AppDlg.Radius.x, m_skin.Face.Query_AppDlg.Radius.y);
        SetCaption("Tessarine - Outgoing connection");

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
        for (Button& b : buttons) {
            b.button.SubclassDlgItem(b.id, this);
            b.button.MoveWindow(&b.rect);
            if (b.toggle) b.button.SetToggle();
            b.button.SetState(b.state);
            b.button.SetImage(&m_skin.Buttons.Bitmap, b.strip);
            b.button.SetMask(&m_skin.ButtonsMask.Bitmap, b.strip);
        }
        HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
        static_cast<CStatic*>(GetDlgItem(IDC_DEMO_ICON))->ModifyStyle(SS_TYPEMASK, SS_ICON);
        static_cast<CStatic*>(GetDlgItem(IDC_DEMO_ICON))->SetIcon(icon);
        return TRUE;
    }

    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect client;
        GetClientRect(&client);
        m_background.Draw(client, dc, SRCCOPY, 0, 0);
        return TRUE;
    }

    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) override {
        return CSkinDialog::OnCtlColor(dc, window, ctlColor);
    }

private:
    CSkinData& m_skin;
    CMyFileBitmap m_background;
    CSkinLabel m_labels[9] = {CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0),
                              CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
    CSkinLabel m_group{0};
    CMyBitmapButton m_lock, m_save, m_pass, m_block;
};

}  // namespace

int main(int argc, char** argv) {
    CString folder = argc > 1 ? CString(argv[1]) : GetModuleFolder() + "Skins\\default\\";
    CSkinData skin;
    skin.SetSkinFolder(folder);
    skin.SetFaceFilePath(folder + "FaceDatas.inf");
    skin.SetButtonFilePath(folder + "ButsData.inf");
    skin.Load();
    CQueryDemo demo(skin);
    return static_cast<int>(demo.DoModal());
}
