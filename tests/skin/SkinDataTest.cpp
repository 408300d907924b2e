// The skin store: value syntax, section loaders with their offsets, reloads and the
// setting writers, over real INI files read by the profile functions.
#include "skin/SkinData.h"

#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "SkinTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives failure messages readable edges; the test library would otherwise print the structure as
// raw bytes. The numbers are right and bottom, not width and height.
std::string Describe(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

// Each value under test gets a file of its own, since the profile functions cache what they read.
// The store is shared within a test and is pointed at the new file each time.
class SkinReaderTest : public ::testing::Test {
protected:
    // A face file of its own holding [S] K=value (no key at all for a null value).
    const char* FaceWith(const char* value) {
        m_file = m_folder.NewFile("inf");
        // A null value still writes the section, so the case tests a missing key and not a missing
        // section or file.
        WriteFileText(m_file, value ? std::string("[S]\r\nK=") + value + "\r\n" : "[S]\r\nOther=1\r\n");
        m_skin.SetFaceFilePath(m_file.c_str());
        // The button path names the same file, so the face and button readers can be compared on
        // one value.
        m_skin.SetButtonFilePath(m_file.c_str());
        return m_file.c_str();
    }

    CTestFolder m_folder;
    CSkinData m_skin;
    std::string m_file;
};

// A number is stored once a comma follows it; the fourth needs none. Thus "10,20" stores only the
// left edge and "5,6,7" left and top, and both report false. Width and height are added to the
// corner: "10,20,300,200" gives right 310 and bottom 220. In " 10, -20 ,x,5" the x counts as 0, so
// right is 10 and bottom is -20 + 5 = -15. A sum beyond the int range stops at INT_MAX.
TEST_F(SkinReaderTest, RectanglesAreLeftTopWidthHeightAndStorePartialValues) {
    // Four different values show which edges a partial value has changed.
    const RECT before{-1, -2, -3, -4};
    struct Case {
        const char* value;
        bool complete;
        RECT expected;
    } cases[] = {
        {"10,20,300,200", true, {10, 20, 310, 220}},
        {"0,0,520,380", true, {0, 0, 520, 380}},
        {"1,2,3,4,5", true, {1, 2, 4, 6}},
        {" 10, -20 ,x,5", true, {10, -20, 10, -15}},
        {"10,20", false, {10, -2, -3, -4}},
        {"5,6,7", false, {5, 6, -3, -4}},
        {"7", false, before},
        {"", false, before},
        {nullptr, false, before},
        {"2147483647,0,10,10", true, {INT_MAX, 0, INT_MAX, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        FaceWith(c.value);
        // Both rectangles start again from the known values, so no case inherits edges from the
        // one before.
        RECT face = before, button = before;
        EXPECT_EQ(c.complete, m_skin.ReadRect("S", "K", face));
        EXPECT_EQ(c.complete, m_skin.ReadButtonRect("S", "K", button));
        EXPECT_TRUE(SameRect(c.expected, face)) << Describe(face);
        EXPECT_TRUE(SameRect(c.expected, button)) << Describe(button);
    }
}

// Unlike a rectangle, an incomplete colour changes nothing. Parts outside a byte keep their low
// eight bits: 300 becomes 300 - 256 = 44 and -1 becomes 255. Numbers after the third are ignored,
// and both parentheses must be present in the right order.
TEST_F(SkinReaderTest, ColoursCountOnlyTheTextInsideTheFirstParentheses) {
    const COLORREF before = 0x00123456;
    struct Case {
        const char* value;
        bool complete;
        COLORREF expected;
    } cases[] = {
        {"RGB(255,0,128)", true, RGB(255, 0, 128)},
        {"(236,233,216)", true, RGB(236, 233, 216)},
        {"(300,-1,7)", true, RGB(44, 255, 7)},
        {"colour of the list ( 1, 2 ,3 ) and more", true, RGB(1, 2, 3)},
        {"(1,2,3,4)", true, RGB(1, 2, 3)},
        {"(1,2,3)(9,9,9)", true, RGB(1, 2, 3)},
        {"255,0,0", false, before},
        {"(255,0)", false, before},
        {"(255,0,0", false, before},
        {")1,2,3(", false, before},
        {"", false, before},
        {nullptr, false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        FaceWith(c.value);
        COLORREF color = before;
        EXPECT_EQ(c.complete, m_skin.ReadColor("S", "K", color));
        EXPECT_EQ(c.expected, color);
    }
}

// One comma makes the value complete and a third number is ignored. Without a comma neither
// coordinate is stored, so the caller's default survives whole.
TEST_F(SkinReaderTest, PointsNeedAComma) {
    struct Case {
        const char* value;
        bool complete;
        POINT expected;
    } cases[] = {
        {"8,6", true, {8, 6}},
        {"8,6,4", true, {8, 6}},
        {" -3 , 9", true, {-3, 9}},
        {"8", false, {-5, -6}},
        {"", false, {-5, -6}},
        {nullptr, false, {-5, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        FaceWith(c.value);
        POINT point{-5, -6};
        EXPECT_EQ(c.complete, m_skin.ReadPoint("S", "K", point));
        EXPECT_EQ(c.expected.x, point.x);
        EXPECT_EQ(c.expected.y, point.y);
    }
}

// Leading blanks and a sign are accepted and reading stops at the first other character. Numbers
// too large for an int stop at its limits rather than wrapping. A missing key, an empty value and
// a word all give 0, so a caller cannot tell them from a stored 0.
TEST_F(SkinReaderTest, IntegersReadTheLeadingNumberAndZeroOtherwise) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"42", 42},        {"  -17abc", -17}, {"+5", 5},           {"abc", 0},
        {"", 0},           {nullptr, 0},      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"12 34", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        FaceWith(c.value);
        EXPECT_EQ(c.expected, m_skin.ReadInt("S", "K"));
    }
}

// The limit is a 512-byte buffer less its terminator, the same as for the profile functions; the
// rest of a longer value is dropped without an error.
TEST_F(SkinReaderTest, LongValuesAreCutAt511Characters) {
    std::string value(600, 'x');
    FaceWith(value.c_str());
    EXPECT_EQ(511, m_skin.ReadString("S", "K").GetLength());
}

TEST_F(SkinReaderTest, AnExplicitFileIsReadInsteadOfTheFaceFile) {
    std::string other = m_folder.NewFile("ini");
    WriteFileText(other, "[S]\r\nK=other\r\n");
    FaceWith("face");
    EXPECT_STREQ("other", m_skin.ReadString("S", "K", other.c_str()));
    // The explicit path holds for one call only; the next read without it goes back to the face
    // file.
    EXPECT_STREQ("face", m_skin.ReadString("S", "K"));
}

// A store without paths must give empty answers and must not fail, so it can be used before a skin
// has been chosen.
TEST_F(SkinReaderTest, NoFilePathReadsNothing) {
    CSkinData unset;
    EXPECT_STREQ("", unset.ReadString("S", "K"));
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(unset.ReadButtonRect("S", "K", rect));
}

// A skin folder with its two files, loaded into a store.
class SkinLoadTest : public ::testing::Test {
protected:
    // m_skin is not reset here, so a second WriteSkin followed by Load is a reload over the values
    // of the first. Pictures stay in the common folder and are found by both versions.
    void WriteSkin(const std::string& face, const std::string& buttons = "") {
        // New names for every version: the profile functions cache what they read.
        m_faceName = m_folder.NewFile("inf");
        m_buttonName = m_folder.NewFile("inf");
        WriteFileText(m_faceName, face);
        WriteFileText(m_buttonName, buttons);
        m_skin.SetSkinFolder(m_folder.Path().c_str());
        m_skin.SetFaceFilePath(m_faceName.c_str());
        m_skin.SetButtonFilePath(m_buttonName.c_str());
        // The version file keeps one fixed name and is not created here; a test that needs it
        // writes it itself.
        m_skin.SetVersionFilePath(m_folder.File("fileversion.ini").c_str());
    }

    CTestFolder m_folder;
    // Declared after m_folder and so destroyed before it: the store's destructor writes the
    // current tip to its face file, and the folder object still exists then.
    CSkinData m_skin;
    std::string m_faceName;
    std::string m_buttonName;
};

// Rectangles in the file are relative to the main window and become relative to the page. List_Min
// is 20,70 to 500,270; less the corner 10,60 it is 10,10 to 490,210. List_Max moves by the same
// corner of SubFram_Min, not by the 30,90 of SubFram_Max, and so starts at 10,10 too. The page
// rectangles themselves start at zero.
TEST_F(SkinLoadTest, ViewRectanglesMoveByTheCompactFrameCorner) {
    WriteSkin("[MainDlg]\r\nSubFram_Min=10,60,500,300\r\nSubFram_Max=30,90,700,400\r\n"
              "[MonitorDlg]\r\nFluxFram=10,60,500,50\r\nList_Min=20,70,480,200\r\nList_Max=20,70,680,300\r\n"
              "[LogDlg]\r\nList_Min=20,70,480,200\r\n");
    EXPECT_EQ(1, m_skin.Load());
    const ViewFace& monitor = m_skin.Face.MonitorDlg;
    EXPECT_TRUE(SameRect(RECT{0, 0, 500, 300}, monitor.PageMin)) << Describe(monitor.PageMin);
    EXPECT_TRUE(SameRect(RECT{0, 0, 700, 400}, monitor.PageMax)) << Describe(monitor.PageMax);
    EXPECT_TRUE(SameRect(RECT{0, 0, 500, 50}, monitor.FluxFram)) << Describe(monitor.FluxFram);
    EXPECT_TRUE(SameRect(RECT{10, 10, 490, 210}, monitor.List_Min)) << Describe(monitor.List_Min);
    EXPECT_TRUE(SameRect(RECT{10, 10, 690, 310}, monitor.List_Max)) << Describe(monitor.List_Max);
    EXPECT_TRUE(SameRect(RECT{10, 10, 490, 210}, m_skin.Face.LogDlg.List_Min));
}

// Each page subtracts the corner of the frame that hosts it. But_Ok at 300,310 less Sub_Fram at
// 120,40 gives 180,270. The two edit pages have separate frames: Edit_Memo moves by 130,50 and
// But_App by 10,60.
TEST_F(SkinLoadTest, PageRectanglesMoveByTheirHostsFrame) {
    WriteSkin("[OptionDlg]\r\nSub_Fram=120,40,380,300\r\n"
              "[Option_System_Dlg]\r\nBut_Ok=300,310,60,22\r\n"
              "[Option_Firewall_Dlg]\r\nCombox_LogSize=130,60,50,200\r\n"
              "[EditDlg]\r\nSub_Fram_Web=130,50,360,200\r\nSub_Fram_App=10,60,400,190\r\n"
              "[WebEditDlg]\r\nDlg=130,50,360,200\r\nEdit_Memo=140,80,100,20\r\n"
              "[AppEditDlg]\r\nBut_App=20,70,60,24\r\n"
              "[PopupEditDlg]\r\nDlg=5,5,100,100\r\n");
    m_skin.Load();
    EXPECT_TRUE(SameRect(RECT{0, 0, 380, 300}, m_skin.Face.Option_System_Dlg.Page));
    EXPECT_TRUE(SameRect(RECT{180, 270, 240, 292}, m_skin.Face.Option_System_Dlg.But_Ok))
        << Describe(m_skin.Face.Option_System_Dlg.But_Ok);
    EXPECT_TRUE(SameRect(RECT{10, 20, 60, 220}, m_skin.Face.Option_Firewall_Dlg.Combox_LogSize));
    EXPECT_TRUE(SameRect(RECT{0, 0, 360, 200}, m_skin.Face.WebEditDlg.Dlg)) << Describe(m_skin.Face.WebEditDlg.Dlg);
    EXPECT_TRUE(SameRect(RECT{10, 30, 110, 50}, m_skin.Face.WebEditDlg.Edit_Memo));
    EXPECT_TRUE(SameRect(RECT{10, 10, 70, 34}, m_skin.Face.AppEditDlg.But_App));
    // A frame missing from the skin is the zero rectangle: the page keeps what it says.
    EXPECT_TRUE(SameRect(RECT{5, 5, 105, 105}, m_skin.Face.PopupEditDlg.Dlg));
}

// Loads two versions into one store. Integers and texts missing from the second become 0 and
// empty, while colours, points and rectangles keep their first values because their readers write
// only what they could parse.
TEST_F(SkinLoadTest, ReloadKeepsColoursPointsAndRectanglesButNotIntegersAndTexts) {
    WriteSkin("[Dialog_Bitmap_File]\r\nMain_Dialog=main.bmp\r\n"
              "[MainDlg]\r\nSubFram_Min=10,60,500,300\r\nRadius=8,6\r\nHideComputer=1\r\nDlg=0,0,400,300\r\n"
              "[LogDlg]\r\nList_Min=20,70,480,200\r\n"
              "[Grid_Cell]\r\nCell_Color=(1,2,3)\r\n"
              "[TipsForDay]\r\nCount=2\r\n0=first\r\n1=second\r\nText_Title=Tips\r\n",
              "[MainDlg]\r\nClose=10,20,30,40\r\n");
    m_skin.Load();
    EXPECT_EQ(1, m_skin.GetHideComputer());
    EXPECT_STREQ((m_folder.Path() + "main.bmp").c_str(), m_skin.Face.MainDlg.Main_Dialog);

    // The second version is incomplete in several ways: Radius and the button file's section are
    // missing, the colour lacks parentheses, and Dlg lacks its height. The two numbers of Dlg that
    // are stored equal the old ones, so the old rectangle remains whole.
    WriteSkin("[MainDlg]\r\nSubFram_Min=10,60,500,300\r\nDlg=0,0,999\r\n"
              "[Grid_Cell]\r\nCell_Color=1,2,3\r\n"
              "[TipsForDay]\r\nCount=1\r\n0=only\r\n");
    m_skin.Load();
    const MainDlgFace& main = m_skin.Face.MainDlg;
    EXPECT_EQ(0, main.HideComputer);
    // A picture path is the folder followed by the value, so a missing key leaves just the folder.
    EXPECT_STREQ(m_folder.Path().c_str(), main.Main_Dialog);
    EXPECT_EQ(8, main.Radius.x);
    EXPECT_EQ(6, main.Radius.y);
    EXPECT_TRUE(SameRect(RECT{0, 0, 400, 300}, main.Dlg)) << Describe(main.Dlg);
    EXPECT_EQ(RGB(1, 2, 3), m_skin.Face.Grid_Cell.Cell_Color);
    EXPECT_TRUE(SameRect(RECT{10, 20, 40, 60}, m_skin.Images.MainDlg.Close));
    // A kept page rectangle stays where it was; it is not moved by the frame again.
    EXPECT_TRUE(SameRect(RECT{10, 10, 490, 210}, m_skin.Face.LogDlg.List_Min)) << Describe(m_skin.Face.LogDlg.List_Min);
    EXPECT_STREQ("", m_skin.Face.TipsForDay.Text_Title);
    ASSERT_EQ(1, m_skin.Face.TipsForDay.Count);
    // The list is rebuilt to the new count; the second tip of the first version must not remain.
    ASSERT_EQ(1u, m_skin.Face.TipsForDay.Tips.size());
    EXPECT_STREQ("only", m_skin.Face.TipsForDay.Tips[0]);
}

// A picture is replaced only when the new file loads. The second version covers three cases: a
// file that does not exist, a missing key and a good picture.
TEST_F(SkinLoadTest, AReloadReplacesPicturesThatLoadAndKeepsTheOthers) {
    WriteBmpFile(m_folder.File("sheet.bmp"), SolidPixels(64, 32, RGB(1, 2, 3)));
    WriteBmpFile(m_folder.File("welcome.bmp"), SolidPixels(40, 30, RGB(4, 5, 6)));
    WriteBmpFile(m_folder.File("welcome2.bmp"), SolidPixels(20, 10, RGB(7, 8, 9)));
    WriteSkin("[Dialog_Bitmap_File]\r\nButtons=sheet.bmp\r\nButtonsMask=sheet.bmp\r\nWelcome=welcome.bmp\r\n");
    m_skin.Load();
    ASSERT_EQ(64, m_skin.Buttons.Width);
    ASSERT_EQ(40, m_skin.Welcome.Width);

    WriteSkin("[Dialog_Bitmap_File]\r\nButtons=gone.bmp\r\nWelcome=welcome2.bmp\r\n");
    m_skin.Load();
    EXPECT_EQ(64, m_skin.Buttons.Width);
    EXPECT_EQ(32, m_skin.Buttons.Height);
    // Reading the last pixel shows that the old bitmap itself survived, not only its recorded
    // size.
    EXPECT_EQ(RGB(1, 2, 3), PixelOf(m_skin.Buttons.GetBitmap(), 63, 31));
    EXPECT_EQ(64, m_skin.ButtonsMask.Width) << "a missing key names the bare folder, which is no picture";
    EXPECT_EQ(20, m_skin.Welcome.Width);
    EXPECT_EQ(RGB(7, 8, 9), PixelOf(m_skin.Welcome.GetBitmap(), 0, 0));
}

// The count comes from a text file and sets the size of the list, so it is limited to the range
// from 0 to MaxTips before anything is allocated. A word reads as 0. Count and the list's size
// must agree in every case.
TEST_F(SkinLoadTest, TipCountsAreBounded) {
    struct Case {
        const char* count;
        int tips;
    } cases[] = {{"3", 3}, {"0", 0}, {"-1", 0}, {"2000000000", CSkinData::MaxTips}, {"many", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        WriteSkin(std::string("[TipsForDay]\r\nCount=") + c.count + "\r\nCurrent=1\r\n0=a\r\n1=b\r\n");
        m_skin.Load();
        const TipsForDayFace& tips = m_skin.Face.TipsForDay;
        EXPECT_EQ(c.tips, tips.Count);
        ASSERT_EQ(static_cast<size_t>(c.tips), tips.Tips.size());
        if (c.tips == 3) {
            EXPECT_STREQ("a", tips.Tips[0]);
            EXPECT_STREQ("b", tips.Tips[1]);
            // The file has keys 0 and 1 only; a counted tip without a key is an empty text, so the
            // later tips keep their index.
            EXPECT_STREQ("", tips.Tips[2]);
        }
    }
}

// One key serves a whole array, and each element must receive the same rectangle: 1,2,64,32
// becomes 1,2 to 65,34 in every Check slot. An element left out would stay at zero and draw
// nothing from the sheet.
TEST_F(SkinLoadTest, SlotsSharingAKeyAreAllFilled) {
    WriteSkin("", "[Option_Firewall_Dlg]\r\nCheck=1,2,64,32\r\n[Acl_WebDlg]\r\nRadio=5,6,64,16\r\n"
                  "[Query_AppDlg]\r\nCheck=7,8,64,32\r\n[Grid_Cell]\r\nShut=1,1,160,16\r\n");
    m_skin.Load();
    for (const RECT& slot : m_skin.Images.Option_Firewall_Dlg.Check) EXPECT_TRUE(SameRect(RECT{1, 2, 65, 34}, slot));
    for (const RECT& slot : m_skin.Images.Acl_WebDlg.Radio) EXPECT_TRUE(SameRect(RECT{5, 6, 69, 22}, slot));
    for (const RECT& slot : m_skin.Images.Query_AppDlg.Check) EXPECT_TRUE(SameRect(RECT{7, 8, 71, 40}, slot));
    EXPECT_TRUE(SameRect(RECT{1, 1, 161, 17}, m_skin.Images.Grid_Cell.Shut));
}

// The two form sizes are read independently, so the missing one stays the zero rectangle of a new
// store and does not take over the other's size.
TEST_F(SkinLoadTest, AMissingFormSizeLeavesTheOtherFormAlone) {
    WriteSkin("[Query_AppDlg]\r\nDlg_New=0,0,300,200\r\n");
    m_skin.Load();
    EXPECT_TRUE(SameRect(RECT{0, 0, 300, 200}, m_skin.Face.Query_AppDlg.Dlg_New));
    EXPECT_TRUE(SameRect(RECT{0, 0, 0, 0}, m_skin.Face.Query_AppDlg.Dlg_Repeat));
}

// The first load runs without a version file and must give 0 for both switches. The file is then
// written under the path already set, and the next load picks it up.
TEST_F(SkinLoadTest, AutoUpdateFlagsComeFromTheVersionFile) {
    WriteSkin("");
    m_skin.Load();
    EXPECT_EQ(0, m_skin.Face.Option_System_Dlg.AutoUpdateProgram);
    EXPECT_EQ(0, m_skin.Face.Option_System_Dlg.AutoUpdateDefinitions);

    WriteFileText(m_folder.File("fileversion.ini"), "[mainapp]\r\nautoupdate=1\r\n[zv.dat]\r\nautoupdate=0\r\n");
    WriteSkin("");
    m_skin.Load();
    EXPECT_EQ(1, m_skin.Face.Option_System_Dlg.AutoUpdateProgram);
    EXPECT_EQ(0, m_skin.Face.Option_System_Dlg.AutoUpdateDefinitions);
}

TEST_F(SkinLoadTest, AMissingSkinGivesEmptyRecordsAndPictures) {
    CSkinData skin;
    // The closing backslash is needed because file names are simply appended to the folder.
    std::string folder = m_folder.Path() + "absent\\";
    skin.SetSkinFolder(folder.c_str());
    skin.SetFaceFilePath((folder + "FaceDatas.inf").c_str());
    skin.SetButtonFilePath((folder + "ButsData.inf").c_str());
    // Load returns 1 even when nothing could be read, so its result does not tell a caller whether
    // the skin exists; the empty pictures do.
    EXPECT_EQ(1, skin.Load());
    EXPECT_TRUE(skin.Welcome.IsEmpty());
    EXPECT_TRUE(skin.Buttons.IsEmpty());
    EXPECT_EQ(0, skin.Face.MainDlg.Dlg.right);
    EXPECT_TRUE(skin.Face.TipsForDay.Tips.empty());
}

// The file does not exist at first, so the first write has to create it, and the second replaces
// the value. Writing -7 shows that these writers store the number as it is, unlike SaveAutoUpdate,
// which reduces it to 0 or 1.
TEST_F(SkinLoadTest, WritersCreateTheFileSectionAndKey) {
    WriteSkin("");
    std::string face = m_folder.File("FaceDatas.inf");
    m_skin.SetFaceFilePath(face.c_str());
    struct Case {
        BOOL (CSkinData::*write)(int);
        const char* section;
        const char* key;
    } cases[] = {
        {&CSkinData::SaveHideComputer, "MainDlg", "HideComputer"},
        {&CSkinData::SaveShowWarnDialog, "MainDlg", "bShowWarnDialog"},
        {&CSkinData::SaveTipsShow, "TipsForDay", "Show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Success is any nonzero BOOL, so the result is compared with FALSE and not with 1.
        EXPECT_NE(FALSE, (m_skin.*c.write)(1));
        EXPECT_EQ(1, m_skin.ReadInt(c.section, c.key));
        EXPECT_NE(FALSE, (m_skin.*c.write)(-7));
        EXPECT_EQ(-7, m_skin.ReadInt(c.section, c.key));
    }
    // The records follow the files only at the next load.
    EXPECT_EQ(0, m_skin.GetHideComputer());
}

TEST_F(SkinLoadTest, AFailedWriteIsReportedNotThrown) {
    WriteSkin("");
    // The profile functions create a missing file but not a missing folder, which makes the write
    // fail dependably.
    m_skin.SetFaceFilePath((m_folder.Path() + "no such folder\\FaceDatas.inf").c_str());
    EXPECT_EQ(FALSE, m_skin.SaveHideComputer(1));
}

// The first argument goes to [mainapp] and the second to [zv.dat], which the file does not have
// yet. Any nonzero value is written as 1, as the 5 shows.
TEST_F(SkinLoadTest, AutoUpdateSwitchesAreWrittenAsZeroOrOne) {
    WriteSkin("");
    std::string version = m_folder.File("fileversion.ini");
    WriteFileText(version, "[copyright]\r\nlastmodified=05/17/2026\r\n[mainapp]\r\nmainversion=3\r\n");
    EXPECT_EQ(1, m_skin.SaveAutoUpdate(1, 0));
    EXPECT_STREQ("1", m_skin.ReadString("mainapp", "autoupdate", version.c_str()));
    EXPECT_STREQ("0", m_skin.ReadString("zv.dat", "autoupdate", version.c_str()));
    // The other key of the section must survive, since the version file holds more than these
    // switches.
    EXPECT_STREQ("3", m_skin.ReadString("mainapp", "mainversion", version.c_str()));
    EXPECT_EQ(1, m_skin.SaveAutoUpdate(0, 5));
    EXPECT_STREQ("0", m_skin.ReadString("mainapp", "autoupdate", version.c_str()));
    EXPECT_STREQ("1", m_skin.ReadString("zv.dat", "autoupdate", version.c_str()));
}

// Each inner block ends the life of a store, and that is when the tip is written. The first store
// writes back the 2 it loaded; the second has its record changed to 0 and must write that.
TEST_F(SkinLoadTest, DestructionWritesTheCurrentTipBack) {
    std::string face = m_folder.NewFile("inf");
    WriteFileText(face, "[TipsForDay]\r\nCount=3\r\nCurrent=2\r\n");
    {
        CSkinData skin;
        skin.SetFaceFilePath(face.c_str());
        skin.Load();
    }
    WriteSkin("");
    // Reads through the other store with an explicit path, because the one that wrote the value no
    // longer exists.
    EXPECT_EQ(2, m_skin.ReadInt("TipsForDay", "Current", face.c_str()));
    {
        CSkinData skin;
        skin.SetFaceFilePath(face.c_str());
        skin.Load();
        skin.Face.TipsForDay.Current = 0;
    }
    EXPECT_EQ(0, m_skin.ReadInt("TipsForDay", "Current", face.c_str()));
}

}  // namespace
