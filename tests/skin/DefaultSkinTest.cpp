// The default skin as the program reads it from "Skins\default\" beside the program:
// every picture loads, every control's strip holds four frames of the control's size
// (two rows for two-state buttons) inside the sheets, and the backgrounds fit their windows.
#include "engine/Utility.h"
#include "skin/MyBitmapButton.h"
#include "skin/SkinData.h"
#include "skin/SkinDialog.h"

#include "SkinTestRes.h"
#include "SkinTestWindows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the shipped skin once for the whole suite and checks the rectangles read from its index
// files against the pictures they describe. Face holds where controls lie in their windows, Images
// where their strips lie in the shared button sheet, and the tests pair the two in tables, naming
// each failing row through SCOPED_TRACE. The tests share one skin object and leave it unchanged,
// so their order does not matter. The last test goes further and draws real strips through a
// button placed on a dialog.
class DefaultSkinTest : public ::testing::Test {
protected:
    // Load takes no arguments, so the folder and both index paths have to be set before it is
    // called. The folder string keeps its trailing backslash because file names are appended
    // directly.
    static void SetUpTestSuite() {
        CString folder = GetModuleFolder() + "Skins\\default\\";
        s_skin = new CSkinData;
        s_skin->SetSkinFolder(folder);
        s_skin->SetFaceFilePath(folder + "FaceDatas.inf");
        s_skin->SetButtonFilePath(folder + "ButsData.inf");
        s_skin->Load();
    }
    static void TearDownTestSuite() {
        // Keep the shipped files as they are: no tip index written back.
        s_skin->SetFaceFilePath("");
        delete s_skin;
    }
    static CSkinData* s_skin;
};

CSkinData* DefaultSkinTest::s_skin = nullptr;

// The right and bottom edges are exclusive: left 10 and right 30 give a width of 20, with no extra
// pixel to add.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Emptiness is asserted first because sizes mean nothing without pictures. The sheet and its mask
// must be equally large since one strip rectangle is used to cut from both.
TEST_F(DefaultSkinTest, TheSharedPicturesLoadAndTheSheetsMatch) {
    ASSERT_FALSE(s_skin->Buttons.IsEmpty());
    ASSERT_FALSE(s_skin->ButtonsMask.IsEmpty());
    ASSERT_FALSE(s_skin->Welcome.IsEmpty());
    EXPECT_EQ(s_skin->Buttons.Width, s_skin->ButtonsMask.Width);
    EXPECT_EQ(s_skin->Buttons.Height, s_skin->ButtonsMask.Height);
}

TEST_F(DefaultSkinTest, EveryBackgroundFitsItsWindow) {
    const SkinFaceRecords& f = s_skin->Face;
    // The rows refer to fields inside the loaded skin instead of copying them, which works because
    // the skin lives until the suite is torn down.
    struct Case {
        const char* name;
        const CString& picture;
        const RECT& size;
    } cases[] = {
        {"Main", f.MainDlg.Main_Dialog, f.MainDlg.Dlg},
        {"AclWeb", f.Acl_WebDlg.Picture, f.Acl_WebDlg.Dlg},
        {"AclPopup", f.Acl_PopupDlg.Picture, f.Acl_PopupDlg.Dlg},
        {"Option", f.OptionDlg.Option_Dialog, f.OptionDlg.Dlg},
        {"AppEdit", f.MenuEdit_App.RightMenu_AppEdit, f.MenuEdit_App.Dlg_AclApp},
        {"AppInfo", f.MenuEdit_App.AppInfo, f.MenuEdit_App.Dlg_Monitor},
        {"MsgApp", f.Block_Message_App.Msg_App_Site_Dialog, f.Block_Message_App.Dlg},
        {"MsgPopup", f.Block_Message_Popup.Msg_Popup_Dialog, f.Block_Message_Popup.Dlg},
        {"QueryNew", f.Query_AppDlg.Query_App_Dialog_New, f.Query_AppDlg.Dlg_New},
        {"QueryRepeat", f.Query_AppDlg.Query_App_Dialog_Repeat, f.Query_AppDlg.Dlg_Repeat},
        {"Edit", f.EditDlg.Edit_Dialog, f.EditDlg.Dlg_Web},
        {"Tips", f.TipsForDay.Tips_Dialog, f.TipsForDay.Dlg},
        {"About", f.About_Dialog.About_Dialog, f.About_Dialog.Dlg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row matters: a failed load keeps the picture already held, so a
        // shared object would let a missing file pass with the previous row's picture.
        CMyFileBitmap picture;
        picture.LoadFile(c.picture);
        ASSERT_FALSE(picture.IsEmpty()) << c.picture.GetString();
        EXPECT_GT(Width(c.size), 0);
        // The match is exact in both directions, so a changed background needs its window
        // rectangle in the index changed with it.
        EXPECT_EQ(Width(c.size), picture.Width);
        EXPECT_EQ(Height(c.size), picture.Height);
    }
}

TEST_F(DefaultSkinTest, EveryStripHoldsFourFramesOfItsControlInsideTheSheet) {
    const SkinFaceRecords& f = s_skin->Face;
    const SkinImageRecords& i = s_skin->Images;
    // The table takes samples from each window instead of listing every control. Two controls may
    // share a strip, as the top and bottom hide buttons do, and then both must have the same size.
    struct Case {
        const char* name;
        const RECT& control;
        const RECT& strip;
        // 1 for a plain button, 2 for one whose two states each have a row of frames.
        int rows;
    } cases[] = {
        {"main close", f.MainDlg.TitleButClose, i.MainDlg.Close, 1},
        {"main skin", f.MainDlg.TitleButSkins, i.MainDlg.Skin, 1},
        {"main top", f.MainDlg.TitleButTop, i.MainDlg.Top, 2},
        {"main lock", f.MainDlg.ToolButLock, i.MainDlg.Lock, 2},
        {"main stealth", f.MainDlg.ToolButHideComputer, i.MainDlg.HideComputer, 2},
        {"main popup", f.MainDlg.ToolButPopup, i.MainDlg.Popup, 2},
        {"main help", f.MainDlg.ToolButHelp, i.MainDlg.Help, 1},
        {"main tab", f.MainDlg.NavButLog, i.MainDlg.Log, 1},
        {"main hide top", f.MainDlg.ToolButHide_Top, i.MainDlg.Hide, 2},
        {"main hide bottom", f.MainDlg.ToolButHide_Bottom, i.MainDlg.Hide, 2},
        {"main options", f.MainDlg.ToolButOption, i.MainDlg.Option, 1},
        {"web radio", f.Acl_WebDlg.RadioQuery, i.Acl_WebDlg.Radio[1], 1},
        {"web finish", f.Acl_WebDlg.ButFinish, i.Acl_WebDlg.Finish, 1},
        {"popup add", f.Acl_PopupDlg.ButAdd, i.Acl_PopupDlg.Add, 1},
        {"tips check", f.TipsForDay.Check, i.TipsForDay.Check, 2},
        {"tips next", f.TipsForDay.But_Next, i.TipsForDay.Next, 1},
        {"about ok", f.About_Dialog.But_Ok, i.About_Dialog.Ok, 1},
        {"options page button", f.OptionDlg.SubBut_Spyware, i.OptionDlg.Spyware, 1},
        {"system check", f.Option_System_Dlg.Check_Update, i.Option_System_Dlg.Check[1], 2},
        {"firewall check", f.Option_Firewall_Dlg.Check_Stealth, i.Option_Firewall_Dlg.Check[2], 2},
        {"spyware apply", f.Option_Spyware_Dlg.But_Apply, i.Option_Spyware_Dlg.Apply, 1},
        {"editor close", f.EditDlg.But_Close, i.EditDlg.Close, 1},
        {"app page browse", f.AppEditDlg.But_App, i.AppEditDlg.Application, 1},
        {"site page ok", f.WebEditDlg.But_Ok, i.WebEditDlg.Ok, 1},
        {"info delete", f.MenuEdit_App.But_Delete, i.MenuEdit_App.Delete, 1},
        {"info close", f.MenuEdit_App.But_Cancel_Monitor, i.MenuEdit_App.Cancel, 1},
        {"query check", f.Query_AppDlg.Check_Save, i.Query_AppDlg.Check[1], 2},
        {"query block", f.Query_AppDlg.But_Block_Repeat, i.Query_AppDlg.Block, 1},
        {"site query pass", f.Query_WebDlg.But_Pass, i.Query_WebDlg.Pass, 1},
        {"grid radio", f.Grid_Cell.Radio, i.Grid_Cell.Radio, 1},
        {"grid shut", f.Grid_Cell.Shut, i.Grid_Cell.Shut, 1},
        {"grid check", f.Grid_Cell.Check, i.Grid_Cell.Check, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this check a control left at all zeros would pass with an empty strip, because
        // four times zero is zero.
        EXPECT_GT(Width(c.control), 0);
        // The four frames lie side by side and the states below each other: a 20 by 10 control
        // with two rows needs a strip of 80 by 20.
        EXPECT_EQ(4 * Width(c.control), Width(c.strip));
        EXPECT_EQ(c.rows * Height(c.control), Height(c.strip));
        EXPECT_GE(c.strip.left, 0);
        EXPECT_GE(c.strip.top, 0);
        // Equality is allowed because the right edge is exclusive; a strip may end exactly at the
        // sheet's border.
        EXPECT_LE(c.strip.right, s_skin->Buttons.Width);
        EXPECT_LE(c.strip.bottom, s_skin->Buttons.Height);
    }
}

TEST_F(DefaultSkinTest, PagesAndViewsFitTheirFrames) {
    const SkinFaceRecords& f = s_skin->Face;
    // One control is taken from each of the four option pages, and all are held against the page
    // width in the system page's record, so that one width has to serve every page.
    const RECT pages[] = {f.Option_System_Dlg.But_Cancel, f.Option_Firewall_Dlg.Combox_LogSize,
                          f.Option_Popup_Dlg.Check_Message, f.Option_Spyware_Dlg.Edit_Backup};
    for (const RECT& control : pages) {
        EXPECT_GE(control.left, 0);
        EXPECT_GE(control.top, 0);
        EXPECT_LE(control.right, f.Option_System_Dlg.Page.right);
    }
    // The monitor's list has a small and a large layout, each with its own page rectangle; one
    // edge of each is compared.
    EXPECT_LE(f.MonitorDlg.List_Min.bottom, f.MonitorDlg.PageMin.bottom);
    EXPECT_LE(f.MonitorDlg.List_Max.right, f.MonitorDlg.PageMax.right);
    EXPECT_LE(f.WebEditDlg.But_Cancel.right, f.WebEditDlg.Dlg.right);
    // A count of zero would satisfy the comparison below with an empty list, so it is ruled out
    // separately.
    EXPECT_GT(f.TipsForDay.Count, 0);
    EXPECT_EQ(static_cast<size_t>(f.TipsForDay.Count), f.TipsForDay.Tips.size());
}

// The shipped mask is a two-colour picture: drawn through a button it must let the
// window show around the grid's cell shapes and nowhere on the opaque buttons.
TEST_F(DefaultSkinTest, TheShippedMaskShowsTheWindowOnlyAroundShapes) {
    // Supplies a real control for the buttons below; each row of the table takes over the same
    // IDC_PUSH in turn.
    class CHostDialog : public CSkinDialog {
    public:
        CHostDialog() : CSkinDialog(IDD_SKIN_TEST, TestHost()) {}
    } dialog;
    ASSERT_TRUE(dialog.Create(IDD_SKIN_TEST, TestHost()));
    // Stands for the window behind the button. The checks rely on no picture having this exact
    // colour at the points they read.
    const COLORREF background = RGB(10, 200, 30);
    const SkinFaceRecords& f = s_skin->Face;
    const SkinImageRecords& i = s_skin->Images;
    struct Case {
        const char* name;
        const RECT& control;
        const RECT& strip;
        // True for shapes that leave their corner to the window, false for buttons that fill their
        // whole rectangle.
        bool cornerShowsWindow;
    } cases[] = {
        {"grid radio", f.Grid_Cell.Radio, i.Grid_Cell.Radio, true},
        {"grid check", f.Grid_Cell.Check, i.Grid_Cell.Check, true},
        {"about ok", f.About_Dialog.But_Ok, i.About_Dialog.Ok, false},
        {"query pass", f.Query_AppDlg.But_Pass_New, i.Query_AppDlg.Pass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyBitmapButton button;
        ASSERT_TRUE(button.SubclassDlgItem(IDC_PUSH, &dialog));
        int w = Width(c.control), h = Height(c.control);
        button.SetImage(&s_skin->Buttons, c.strip);
        button.SetMask(&s_skin->ButtonsMask, c.strip);
        // A new canvas for each row, so nothing drawn by the previous button can be read by
        // mistake.
        CMemoryCanvas canvas(w, h, background);
        // The button is neither pressed nor hovered, so the pixels read below belong to the first
        // frame of the strip.
        button.DrawFrame(&canvas.Dc(), RECT{0, 0, w, h}, false);
        EXPECT_EQ(c.cornerShowsWindow, canvas.Pixel(0, 0) == background);
        // The centre must be covered in every case; a mask that let everything through would pass
        // the corner check for the grid shapes alone.
        EXPECT_NE(background, canvas.Pixel(w / 2, h / 2));
        // Gives the control back before the button object goes out of scope, and leaves it free
        // for the next row to subclass.
        button.UnsubclassWindow();
    }
    dialog.DestroyWindow();
}

}  // namespace
