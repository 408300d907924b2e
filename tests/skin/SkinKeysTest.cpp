// Which record field each skin key fills: a synthetic skin gives every key of every
// section a value of its own, and each field must hold the value of its key (or, for
// the pages inside a frame, that value moved by the frame's corner).
#include "skin/SkinData.h"

#include "../support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

// The file a key is written to: Face is FaceDatas.inf, which fills skin.Face, and Buttons is
// ButsData.inf, which fills skin.Images. The same section and key may occur in both with different
// meanings. [MainDlg] HideComputer, for example, is a number in the first and a strip rectangle in
// the second.
enum class Source { Face, Buttons };
// Selects both the text written for a key and the way its field is checked. MovedRect has the same
// text in the file as Rect and differs only in the expected result. PageSize has no text at all,
// because its value comes from the rectangle of another key.
enum class Kind { Rect, Point, Color, Int, String, Picture, MovedRect, PageSize };

// One row of the table: where a value stands in the skin files and which field it must reach.
// WriteSkin uses the first half to make the files, and Check uses the whole row to compare the
// loaded field. Rows are made by the macros below, which fill in the parts that do not apply with
// null.
struct KeyCase {
    Source source;
    const char* section;
    // Null for a page size, which has no key of its own. Code that numbers or writes keys must
    // test for this first, because Number builds a std::string from the pointer.
    const char* key;
    // Must agree with the real type of the field. The field is handed over as an untyped pointer
    // and Check casts it by this kind, so the compiler cannot notice a row that calls a rectangle
    // a number.
    Kind kind;
    // Gives the address of the field inside a particular skin. A function is used rather than a
    // stored pointer because the table exists before any skin does. It also delays expressions
    // such as Tips[1] until the call, when the skin has been loaded and the element exists. A
    // lambda without captures converts to this plain pointer type.
    const void* (*field)(const CSkinData&);
    // The frame a moved rectangle or a page size is taken from.
    const char* originSection;
    // Set together with originSection for moved rectangles and page sizes, and null in the other
    // rows. The pair always names a key of the face file, since Origin looks it up there.
    const char* originKey;
};

// The common row: a key of the face file whose value arrives in the field unmoved. The field
// argument is the path below skin.Face and may contain an index, as in TipsForDay.Tips[0]. The
// kind is given as a bare name, so Rect becomes Kind::Rect.
#define FACE(section, key, kind, field) \
    {Source::Face, section, key, Kind::kind, [](const CSkinData& s) -> const void* { return &s.Face.field; }, nullptr, nullptr}
// Picture names of all windows stand together in the section Dialog_Bitmap_File, whichever record
// receives them, so the section is fixed here. PICTURE("Main_Dialog", MainDlg.Main_Dialog), for
// example, ties that section's key Main_Dialog to a field of the MainDlg record.
#define PICTURE(key, field) \
    {Source::Face, "Dialog_Bitmap_File", key, Kind::Picture, \
     [](const CSkinData& s) -> const void* { return &s.Face.field; }, nullptr, nullptr}
// A rectangle that the file gives in the coordinates of the outer window, while the field must
// hold it relative to the corner of the frame named by the origin. The size is not affected. The
// origin need not be the frame one would expect from the field's name: the List_Max rows of the
// main window's pages name SubFram_Min.
#define MOVED(section, key, field, originSection, originKey) \
    {Source::Face, section, key, Kind::MovedRect, [](const CSkinData& s) -> const void* { return &s.Face.field; }, \
     originSection, originKey}
// A field with no key, expected to hold the size of the named frame with its corner at 0,0. The
// section given here is used only in the message of a failed check; the value depends on the
// origin alone.
#define PAGE(section, field, originSection, originKey) \
    {Source::Face, section, nullptr, Kind::PageSize, [](const CSkinData& s) -> const void* { return &s.Face.field; }, \
     originSection, originKey}
// A rectangle of the button file, expected in skin.Images exactly as written. Some keys appear in
// several rows with different array elements, such as Radio[0] and Radio[1]; each of those fields
// must then hold the one strip the key gives.
#define IMAGE(section, key, field) \
    {Source::Buttons, section, key, Kind::Rect, [](const CSkinData& s) -> const void* { return &s.Images.field; }, \
     nullptr, nullptr}

// The order of the rows decides the numbers: Main_Dialog gets 1, Dlg 2, Radius 3, and so on, with
// rows that have no key or repeat one taking no new number. Rows may be added or moved freely,
// because the written text and the expected value both come from the same number. A field without
// a row is not checked. A frame used as an origin needs a row of its own, or its rectangle is
// never written to the file.
const KeyCase kKeys[] = {
    // [MainDlg]
    PICTURE("Main_Dialog", MainDlg.Main_Dialog),
    FACE("MainDlg", "Dlg", Rect, MainDlg.Dlg),
    FACE("MainDlg", "Radius", Point, MainDlg.Radius),
    FACE("MainDlg", "Title", Rect, MainDlg.Title),
    FACE("MainDlg", "TitleButSkins", Rect, MainDlg.TitleButSkins),
    FACE("MainDlg", "TitleButTop", Rect, MainDlg.TitleButTop),
    FACE("MainDlg", "TitleButHelp", Rect, MainDlg.TitleButHelp),
    FACE("MainDlg", "TitleButMin", Rect, MainDlg.TitleButMin),
    FACE("MainDlg", "TitleButClose", Rect, MainDlg.TitleButClose),
    FACE("MainDlg", "ToolButLock", Rect, MainDlg.ToolButLock),
    FACE("MainDlg", "ToolButHideComputer", Rect, MainDlg.ToolButHideComputer),
    FACE("MainDlg", "ToolButPopup", Rect, MainDlg.ToolButPopup),
    FACE("MainDlg", "ToolButSpyware", Rect, MainDlg.ToolButSpyware),
    FACE("MainDlg", "ToolButHelp", Rect, MainDlg.ToolButHelp),
    FACE("MainDlg", "NavButMonitor", Rect, MainDlg.NavButMonitor),
    FACE("MainDlg", "NavButAcl", Rect, MainDlg.NavButAcl),
    FACE("MainDlg", "NavButLog", Rect, MainDlg.NavButLog),
    FACE("MainDlg", "ToolButHide_Top", Rect, MainDlg.ToolButHide_Top),
    FACE("MainDlg", "ToolButHide_Bottom", Rect, MainDlg.ToolButHide_Bottom),
    FACE("MainDlg", "ToolButAclWeb", Rect, MainDlg.ToolButAclWeb),
    FACE("MainDlg", "ToolButAclPopup", Rect, MainDlg.ToolButAclPopup),
    FACE("MainDlg", "ToolButZVSetExcept", Rect, MainDlg.ToolButZVSetExcept),
    FACE("MainDlg", "ToolButZVRestore", Rect, MainDlg.ToolButZVRestore),
    FACE("MainDlg", "ToolButOption", Rect, MainDlg.ToolButOption),
    FACE("MainDlg", "TitleButAbout", Rect, MainDlg.TitleButAbout),
    FACE("MainDlg", "SubFram_Min", Rect, MainDlg.SubFram_Min),
    FACE("MainDlg", "SubFram_Max", Rect, MainDlg.SubFram_Max),
    FACE("MainDlg", "HideComputer", Int, MainDlg.HideComputer),
    FACE("MainDlg", "bShowWarnDialog", Int, MainDlg.bShowWarnDialog),
    // [MonitorDlg]
    PAGE("MonitorDlg", MonitorDlg.PageMin, "MainDlg", "SubFram_Min"),
    PAGE("MonitorDlg", MonitorDlg.PageMax, "MainDlg", "SubFram_Max"),
    MOVED("MonitorDlg", "FluxFram", MonitorDlg.FluxFram, "MainDlg", "SubFram_Min"),
    MOVED("MonitorDlg", "List_Min", MonitorDlg.List_Min, "MainDlg", "SubFram_Min"),
    MOVED("MonitorDlg", "List_Max", MonitorDlg.List_Max, "MainDlg", "SubFram_Min"),
    FACE("MonitorDlg", "List_Bk_Color", Color, MonitorDlg.List_Bk_Color),
    // [FluxFram]
    FACE("FluxFram", "TextColor", Color, FluxFram.TextColor),
    FACE("FluxFram", "RectCount", Int, FluxFram.RectCount),
    FACE("FluxFram", "ItemValue", Int, FluxFram.ItemValue),
    FACE("FluxFram", "bOwnerDraw", Int, FluxFram.bOwnerDraw),
    FACE("FluxFram", "In_Color", Color, FluxFram.In_Color),
    FACE("FluxFram", "InLight_Color", Color, FluxFram.InLight_Color),
    FACE("FluxFram", "Out_Color", Color, FluxFram.Out_Color),
    FACE("FluxFram", "OutLight_Color", Color, FluxFram.OutLight_Color),
    FACE("FluxFram", "bHaveBkPicture", Int, FluxFram.bHaveBkPicture),
    FACE("FluxFram", "RightWidth", Int, FluxFram.RightWidth),
    FACE("FluxFram", "LeftBK_Color", Color, FluxFram.LeftBK_Color),
    FACE("FluxFram", "RightBK_Color", Color, FluxFram.RightBK_Color),
    FACE("FluxFram", "RectangleSize", Point, FluxFram.RectangleSize),
    FACE("FluxFram", "TriangleSize", Point, FluxFram.TriangleSize),
    FACE("FluxFram", "ptLeftText_In", Point, FluxFram.ptLeftText_In),
    FACE("FluxFram", "ptLeftText_Out", Point, FluxFram.ptLeftText_Out),
    FACE("FluxFram", "ptLeft_In", Point, FluxFram.ptLeft_In),
    FACE("FluxFram", "ptLeft_Out", Point, FluxFram.ptLeft_Out),
    FACE("FluxFram", "ptRight_In", Point, FluxFram.ptRight_In),
    FACE("FluxFram", "ptRight_Out", Point, FluxFram.ptRight_Out),
    FACE("FluxFram", "ptRightText_In", Point, FluxFram.ptRightText_In),
    FACE("FluxFram", "ptRightText_Out", Point, FluxFram.ptRightText_Out),
    FACE("FluxFram", "Right_Data_In", Rect, FluxFram.Right_Data_In),
    FACE("FluxFram", "Right_Data_Out", Rect, FluxFram.Right_Data_Out),
    // [Acl_AppDlg]
    PAGE("Acl_AppDlg", Acl_AppDlg.PageMin, "MainDlg", "SubFram_Min"),
    PAGE("Acl_AppDlg", Acl_AppDlg.PageMax, "MainDlg", "SubFram_Max"),
    MOVED("Acl_AppDlg", "List_Min", Acl_AppDlg.List_Min, "MainDlg", "SubFram_Min"),
    MOVED("Acl_AppDlg", "List_Max", Acl_AppDlg.List_Max, "MainDlg", "SubFram_Min"),
    FACE("Acl_AppDlg", "List_Bk_Color", Color, Acl_AppDlg.List_Bk_Color),
    // [LogDlg]
    PAGE("LogDlg", LogDlg.PageMin, "MainDlg", "SubFram_Min"),
    PAGE("LogDlg", LogDlg.PageMax, "MainDlg", "SubFram_Max"),
    MOVED("LogDlg", "List_Min", LogDlg.List_Min, "MainDlg", "SubFram_Min"),
    MOVED("LogDlg", "List_Max", LogDlg.List_Max, "MainDlg", "SubFram_Min"),
    FACE("LogDlg", "List_Bk_Color", Color, LogDlg.List_Bk_Color),
    // [Acl_WebDlg]
    FACE("Acl_WebDlg", "Dlg", Rect, Acl_WebDlg.Dlg),
    PICTURE("AclWeb_Dialog", Acl_WebDlg.Picture),
    FACE("Acl_WebDlg", "Radius", Point, Acl_WebDlg.Radius),
    FACE("Acl_WebDlg", "TitleButHelp", Rect, Acl_WebDlg.TitleButHelp),
    FACE("Acl_WebDlg", "Close", Rect, Acl_WebDlg.Close),
    FACE("Acl_WebDlg", "ButAdd", Rect, Acl_WebDlg.ButAdd),
    FACE("Acl_WebDlg", "ButDel", Rect, Acl_WebDlg.ButDel),
    FACE("Acl_WebDlg", "ButFinish", Rect, Acl_WebDlg.ButFinish),
    FACE("Acl_WebDlg", "RadioPass", Rect, Acl_WebDlg.RadioPass),
    FACE("Acl_WebDlg", "RadioQuery", Rect, Acl_WebDlg.RadioQuery),
    FACE("Acl_WebDlg", "Combox", Rect, Acl_WebDlg.Combox),
    FACE("Acl_WebDlg", "Label_Pass", Rect, Acl_WebDlg.Label_Pass),
    FACE("Acl_WebDlg", "Label_Query", Rect, Acl_WebDlg.Label_Query),
    FACE("Acl_WebDlg", "Label_Default", Rect, Acl_WebDlg.Label_Default),
    FACE("Acl_WebDlg", "List", Rect, Acl_WebDlg.List),
    FACE("Acl_WebDlg", "List_Bk_Color", Color, Acl_WebDlg.List_Bk_Color),
    // [Acl_PopupDlg]
    FACE("Acl_PopupDlg", "Dlg", Rect, Acl_PopupDlg.Dlg),
    PICTURE("AclPopup_Dialog", Acl_PopupDlg.Picture),
    FACE("Acl_PopupDlg", "Radius", Point, Acl_PopupDlg.Radius),
    FACE("Acl_PopupDlg", "TitleButHelp", Rect, Acl_PopupDlg.TitleButHelp),
    FACE("Acl_PopupDlg", "Close", Rect, Acl_PopupDlg.Close),
    FACE("Acl_PopupDlg", "ButAdd", Rect, Acl_PopupDlg.ButAdd),
    FACE("Acl_PopupDlg", "ButDel", Rect, Acl_PopupDlg.ButDel),
    FACE("Acl_PopupDlg", "ButFinish", Rect, Acl_PopupDlg.ButFinish),
    FACE("Acl_PopupDlg", "RadioPass", Rect, Acl_PopupDlg.RadioPass),
    FACE("Acl_PopupDlg", "RadioQuery", Rect, Acl_PopupDlg.RadioQuery),
    FACE("Acl_PopupDlg", "Combox", Rect, Acl_PopupDlg.Combox),
    FACE("Acl_PopupDlg", "Label_Pass", Rect, Acl_PopupDlg.Label_Pass),
    FACE("Acl_PopupDlg", "Label_Query", Rect, Acl_PopupDlg.Label_Query),
    FACE("Acl_PopupDlg", "Label_Default", Rect, Acl_PopupDlg.Label_Default),
    FACE("Acl_PopupDlg", "List", Rect, Acl_PopupDlg.List),
    FACE("Acl_PopupDlg", "List_Bk_Color", Color, Acl_PopupDlg.List_Bk_Color),
    // [Grid_Cell]
    FACE("Grid_Cell", "Cell_Color", Color, Grid_Cell.Cell_Color),
    FACE("Grid_Cell", "Cell_Text_Color", Color, Grid_Cell.Cell_Text_Color),
    FACE("Grid_Cell", "Cell_Sel_Color", Color, Grid_Cell.Cell_Sel_Color),
    FACE("Grid_Cell", "Cell_Sel_Text_Color", Color, Grid_Cell.Cell_Sel_Text_Color),
    FACE("Grid_Cell", "Grid_Line_Color", Color, Grid_Cell.Grid_Line_Color),
    FACE("Grid_Cell", "Shut", Rect, Grid_Cell.Shut),
    FACE("Grid_Cell", "Check", Rect, Grid_Cell.Check),
    FACE("Grid_Cell", "Radio", Rect, Grid_Cell.Radio),
    FACE("Grid_Cell", "Shut_Active", Rect, Grid_Cell.Shut_Active),
    FACE("Grid_Cell", "Check_Active", Rect, Grid_Cell.Check_Active),
    FACE("Grid_Cell", "Radio_Active", Rect, Grid_Cell.Radio_Active),
    // [TipsForDay]
    FACE("TipsForDay", "Show", Int, TipsForDay.Show),
    FACE("TipsForDay", "Dlg", Rect, TipsForDay.Dlg),
    FACE("TipsForDay", "But_Close", Rect, TipsForDay.But_Close),
    PICTURE("Tips_Dialog", TipsForDay.Tips_Dialog),
    FACE("TipsForDay", "Radius", Point, TipsForDay.Radius),
    FACE("TipsForDay", "Icon", Rect, TipsForDay.Icon),
    FACE("TipsForDay", "Static_1", Rect, TipsForDay.Static_1),
    FACE("TipsForDay", "Static_2", Rect, TipsForDay.Static_2),
    FACE("TipsForDay", "Check", Rect, TipsForDay.Check),
    FACE("TipsForDay", "Check_Static", Rect, TipsForDay.Check_Static),
    FACE("TipsForDay", "But_Next", Rect, TipsForDay.But_Next),
    FACE("TipsForDay", "But_Close2", Rect, TipsForDay.But_Close2),
    FACE("TipsForDay", "Text_Title", String, TipsForDay.Text_Title),
    FACE("TipsForDay", "Text_Query", String, TipsForDay.Text_Query),
    FACE("TipsForDay", "Text_Check", String, TipsForDay.Text_Check),
    FACE("TipsForDay", "0", String, TipsForDay.Tips[0]),
    FACE("TipsForDay", "1", String, TipsForDay.Tips[1]),
    FACE("TipsForDay", "Current", Int, TipsForDay.Current),
    // [About_Dialog]
    PICTURE("About_Dialog", About_Dialog.About_Dialog),
    FACE("About_Dialog", "Dlg", Rect, About_Dialog.Dlg),
    FACE("About_Dialog", "Radius", Point, About_Dialog.Radius),
    FACE("About_Dialog", "Label_OstrevaneInfo", Rect, About_Dialog.Label_OstrevaneInfo),
    FACE("About_Dialog", "Label_OtherInfo", Rect, About_Dialog.Label_OtherInfo),
    FACE("About_Dialog", "Label_Version", Rect, About_Dialog.Label_Version),
    FACE("About_Dialog", "Label_SpywareInfo", Rect, About_Dialog.Label_SpywareInfo),
    FACE("About_Dialog", "Label_SpywareVersion", Rect, About_Dialog.Label_SpywareVersion),
    FACE("About_Dialog", "Label_UpdateInfo", Rect, About_Dialog.Label_UpdateInfo),
    FACE("About_Dialog", "Label_WebURL", Rect, About_Dialog.Label_WebURL),
    FACE("About_Dialog", "Label_Copyright", Rect, About_Dialog.Label_Copyright),
    FACE("About_Dialog", "Label_Corporation", Rect, About_Dialog.Label_Corporation),
    FACE("About_Dialog", "But_Close", Rect, About_Dialog.But_Close),
    FACE("About_Dialog", "But_Ok", Rect, About_Dialog.But_Ok),
    // [OptionDlg]
    FACE("OptionDlg", "Dlg", Rect, OptionDlg.Dlg),
    PICTURE("Option_Dialog", OptionDlg.Option_Dialog),
    FACE("OptionDlg", "Radius", Point, OptionDlg.Radius),
    FACE("OptionDlg", "TitleButHelp", Rect, OptionDlg.TitleButHelp),
    FACE("OptionDlg", "But_Close", Rect, OptionDlg.But_Close),
    FACE("OptionDlg", "SubBut_system", Rect, OptionDlg.SubBut_system),
    FACE("OptionDlg", "SubBut_Firewall", Rect, OptionDlg.SubBut_Firewall),
    FACE("OptionDlg", "SubBut_Popup", Rect, OptionDlg.SubBut_Popup),
    FACE("OptionDlg", "SubBut_Spyware", Rect, OptionDlg.SubBut_Spyware),
    FACE("OptionDlg", "Sub_Fram", Rect, OptionDlg.Sub_Fram),
    // [Option_System_Dlg]
    FACE("Option_System_Dlg", "Color", Color, Option_System_Dlg.Color),
    PAGE("Option_System_Dlg", Option_System_Dlg.Page, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Check_AutoStart", Option_System_Dlg.Check_AutoStart, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Check_Welcome", Option_System_Dlg.Check_Welcome, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Check_Update", Option_System_Dlg.Check_Update, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Check_UpdateSpyware", Option_System_Dlg.Check_UpdateSpyware, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Label_AutoStart", Option_System_Dlg.Label_AutoStart, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Label_Welcome", Option_System_Dlg.Label_Welcome, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Label_Update", Option_System_Dlg.Label_Update, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "Label_UpdateSpyware", Option_System_Dlg.Label_UpdateSpyware, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "But_Apply", Option_System_Dlg.But_Apply, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "But_Ok", Option_System_Dlg.But_Ok, "OptionDlg", "Sub_Fram"),
    MOVED("Option_System_Dlg", "But_Cancel", Option_System_Dlg.But_Cancel, "OptionDlg", "Sub_Fram"),
    // [Option_Firewall_Dlg]
    FACE("Option_Firewall_Dlg", "Color", Color, Option_Firewall_Dlg.Color),
    PAGE("Option_Firewall_Dlg", Option_Firewall_Dlg.Page, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Check_Log", Option_Firewall_Dlg.Check_Log, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Check_Sound", Option_Firewall_Dlg.Check_Sound, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Check_Message", Option_Firewall_Dlg.Check_Message, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Check_Stealth", Option_Firewall_Dlg.Check_Stealth, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Label_Log", Option_Firewall_Dlg.Label_Log, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Label_Sound", Option_Firewall_Dlg.Label_Sound, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Label_Message", Option_Firewall_Dlg.Label_Message, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Label_Stealth", Option_Firewall_Dlg.Label_Stealth, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Label_Log_Unit", Option_Firewall_Dlg.Label_Log_Unit, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "Combox_LogSize", Option_Firewall_Dlg.Combox_LogSize, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "But_Apply", Option_Firewall_Dlg.But_Apply, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "But_Ok", Option_Firewall_Dlg.But_Ok, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Firewall_Dlg", "But_Cancel", Option_Firewall_Dlg.But_Cancel, "OptionDlg", "Sub_Fram"),
    // [Option_Popup_Dlg]
    FACE("Option_Popup_Dlg", "Color", Color, Option_Popup_Dlg.Color),
    PAGE("Option_Popup_Dlg", Option_Popup_Dlg.Page, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "Check_Sound", Option_Popup_Dlg.Check_Sound, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "Check_Message", Option_Popup_Dlg.Check_Message, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "Label_Sound", Option_Popup_Dlg.Label_Sound, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "Label_Message", Option_Popup_Dlg.Label_Message, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "But_Apply", Option_Popup_Dlg.But_Apply, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "But_Ok", Option_Popup_Dlg.But_Ok, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Popup_Dlg", "But_Cancel", Option_Popup_Dlg.But_Cancel, "OptionDlg", "Sub_Fram"),
    // [Option_Spyware_Dlg]
    FACE("Option_Spyware_Dlg", "Color", Color, Option_Spyware_Dlg.Color),
    PAGE("Option_Spyware_Dlg", Option_Spyware_Dlg.Page, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "Edit_AutoScan", Option_Spyware_Dlg.Edit_AutoScan, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "Edit_Backup", Option_Spyware_Dlg.Edit_Backup, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "Label_AutoScan", Option_Spyware_Dlg.Label_AutoScan, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "Label_Backup", Option_Spyware_Dlg.Label_Backup, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "But_Apply", Option_Spyware_Dlg.But_Apply, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "But_Ok", Option_Spyware_Dlg.But_Ok, "OptionDlg", "Sub_Fram"),
    MOVED("Option_Spyware_Dlg", "But_Cancel", Option_Spyware_Dlg.But_Cancel, "OptionDlg", "Sub_Fram"),
    // [EditDlg]
    PICTURE("Edit_Dialog", EditDlg.Edit_Dialog),
    FACE("EditDlg", "Radius", Point, EditDlg.Radius),
    FACE("EditDlg", "Dlg_App", Rect, EditDlg.Dlg_App),
    FACE("EditDlg", "Dlg_Web", Rect, EditDlg.Dlg_Web),
    FACE("EditDlg", "Dlg_Popup", Rect, EditDlg.Dlg_Popup),
    FACE("EditDlg", "But_Close", Rect, EditDlg.But_Close),
    FACE("EditDlg", "Label_Info", Rect, EditDlg.Label_Info),
    FACE("EditDlg", "Sub_Fram_App", Rect, EditDlg.Sub_Fram_App),
    FACE("EditDlg", "Sub_Fram_Web", Rect, EditDlg.Sub_Fram_Web),
    FACE("EditDlg", "Sub_Fram_Popup", Rect, EditDlg.Sub_Fram_Popup),
    // [AppEditDlg]
    FACE("AppEditDlg", "Color", Color, AppEditDlg.Color),
    MOVED("AppEditDlg", "Dlg", AppEditDlg.Dlg, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Label_App", AppEditDlg.Label_App, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Combox_App", AppEditDlg.Combox_App, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "But_App", AppEditDlg.But_App, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Label_Right", AppEditDlg.Label_Right, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Combox_Right", AppEditDlg.Combox_Right, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Label_LockRight", AppEditDlg.Label_LockRight, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "Combox_LockRight", AppEditDlg.Combox_LockRight, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "But_Ok", AppEditDlg.But_Ok, "EditDlg", "Sub_Fram_App"),
    MOVED("AppEditDlg", "But_Cancel", AppEditDlg.But_Cancel, "EditDlg", "Sub_Fram_App"),
    // [WebEditDlg]
    FACE("WebEditDlg", "Color", Color, WebEditDlg.Color),
    MOVED("WebEditDlg", "Dlg", WebEditDlg.Dlg, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Label_WebSite", WebEditDlg.Label_WebSite, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Edit_WebSite", WebEditDlg.Edit_WebSite, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Label_Right", WebEditDlg.Label_Right, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Combox_Right", WebEditDlg.Combox_Right, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Label_Memo", WebEditDlg.Label_Memo, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "Edit_Memo", WebEditDlg.Edit_Memo, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "But_Ok", WebEditDlg.But_Ok, "EditDlg", "Sub_Fram_Web"),
    MOVED("WebEditDlg", "But_Cancel", WebEditDlg.But_Cancel, "EditDlg", "Sub_Fram_Web"),
    // [PopupEditDlg]
    FACE("PopupEditDlg", "Color", Color, PopupEditDlg.Color),
    MOVED("PopupEditDlg", "Dlg", PopupEditDlg.Dlg, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Label_WebSite", PopupEditDlg.Label_WebSite, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Edit_WebSite", PopupEditDlg.Edit_WebSite, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Label_Right", PopupEditDlg.Label_Right, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Combox_Right", PopupEditDlg.Combox_Right, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Label_Memo", PopupEditDlg.Label_Memo, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "Edit_Memo", PopupEditDlg.Edit_Memo, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "But_Ok", PopupEditDlg.But_Ok, "EditDlg", "Sub_Fram_Popup"),
    MOVED("PopupEditDlg", "But_Cancel", PopupEditDlg.But_Cancel, "EditDlg", "Sub_Fram_Popup"),
    // [MenuEdit_App]
    PICTURE("RightMenu_AppEdit", MenuEdit_App.RightMenu_AppEdit),
    PICTURE("AppInfo", MenuEdit_App.AppInfo),
    FACE("MenuEdit_App", "Dlg_AclApp", Rect, MenuEdit_App.Dlg_AclApp),
    FACE("MenuEdit_App", "Dlg_Monitor", Rect, MenuEdit_App.Dlg_Monitor),
    FACE("MenuEdit_App", "Radius", Point, MenuEdit_App.Radius),
    FACE("MenuEdit_App", "Label_Group_Info1", Rect, MenuEdit_App.Label_Group_Info1),
    FACE("MenuEdit_App", "Label_Group_Info2", Rect, MenuEdit_App.Label_Group_Info2),
    FACE("MenuEdit_App", "Label_Group_Info3", Rect, MenuEdit_App.Label_Group_Info3),
    FACE("MenuEdit_App", "Icon", Rect, MenuEdit_App.Icon),
    FACE("MenuEdit_App", "Label_Product", Rect, MenuEdit_App.Label_Product),
    FACE("MenuEdit_App", "Label_FileName", Rect, MenuEdit_App.Label_FileName),
    FACE("MenuEdit_App", "Label_Product_version", Rect, MenuEdit_App.Label_Product_version),
    FACE("MenuEdit_App", "Label_Create_Date", Rect, MenuEdit_App.Label_Create_Date),
    FACE("MenuEdit_App", "Label_File_Size", Rect, MenuEdit_App.Label_File_Size),
    FACE("MenuEdit_App", "Product", Rect, MenuEdit_App.Product),
    FACE("MenuEdit_App", "FileName1", Rect, MenuEdit_App.FileName1),
    FACE("MenuEdit_App", "FileName2", Rect, MenuEdit_App.FileName2),
    FACE("MenuEdit_App", "Product_version", Rect, MenuEdit_App.Product_version),
    FACE("MenuEdit_App", "Create_Date", Rect, MenuEdit_App.Create_Date),
    FACE("MenuEdit_App", "File_Size", Rect, MenuEdit_App.File_Size),
    FACE("MenuEdit_App", "Label_Access_Right", Rect, MenuEdit_App.Label_Access_Right),
    FACE("MenuEdit_App", "Label_Lock_Right", Rect, MenuEdit_App.Label_Lock_Right),
    FACE("MenuEdit_App", "Access_Right", Rect, MenuEdit_App.Access_Right),
    FACE("MenuEdit_App", "Lock_Right", Rect, MenuEdit_App.Lock_Right),
    FACE("MenuEdit_App", "Label_Memo", Rect, MenuEdit_App.Label_Memo),
    FACE("MenuEdit_App", "But_Delete", Rect, MenuEdit_App.But_Delete),
    FACE("MenuEdit_App", "But_Cancel_AclApp", Rect, MenuEdit_App.But_Cancel_AclApp),
    FACE("MenuEdit_App", "But_Cancel_Monitor", Rect, MenuEdit_App.But_Cancel_Monitor),
    // [Block_Message_App]
    PICTURE("Msg_App_Site_Dialog", Block_Message_App.Msg_App_Site_Dialog),
    FACE("Block_Message_App", "Color", Color, Block_Message_App.Color),
    FACE("Block_Message_App", "Dlg", Rect, Block_Message_App.Dlg),
    FACE("Block_Message_App", "Radius", Point, Block_Message_App.Radius),
    FACE("Block_Message_App", "Label_Group_Info", Rect, Block_Message_App.Label_Group_Info),
    FACE("Block_Message_App", "Icon", Rect, Block_Message_App.Icon),
    FACE("Block_Message_App", "Label_Product", Rect, Block_Message_App.Label_Product),
    FACE("Block_Message_App", "Label_Local_Port", Rect, Block_Message_App.Label_Local_Port),
    FACE("Block_Message_App", "Label_Remote_Site", Rect, Block_Message_App.Label_Remote_Site),
    FACE("Block_Message_App", "Label_Remote_Port", Rect, Block_Message_App.Label_Remote_Port),
    FACE("Block_Message_App", "Local_Port", Rect, Block_Message_App.Local_Port),
    FACE("Block_Message_App", "Remote_Site", Rect, Block_Message_App.Remote_Site),
    FACE("Block_Message_App", "Remote_Port", Rect, Block_Message_App.Remote_Port),
    // [Block_Message_Popup]
    PICTURE("Msg_Popup_Dialog", Block_Message_Popup.Msg_Popup_Dialog),
    FACE("Block_Message_Popup", "Color", Color, Block_Message_Popup.Color),
    FACE("Block_Message_Popup", "Dlg", Rect, Block_Message_Popup.Dlg),
    FACE("Block_Message_Popup", "Radius", Point, Block_Message_Popup.Radius),
    FACE("Block_Message_Popup", "GroupInfo", Rect, Block_Message_Popup.GroupInfo),
    FACE("Block_Message_Popup", "Icon", Rect, Block_Message_Popup.Icon),
    FACE("Block_Message_Popup", "Source_Site", Rect, Block_Message_Popup.Source_Site),
    FACE("Block_Message_Popup", "PopupURL", Rect, Block_Message_Popup.PopupURL),
    FACE("Block_Message_Popup", "PopupURL_V", Rect, Block_Message_Popup.PopupURL_V),
    // [Query_AppDlg]
    PICTURE("Query_App_Dialog_New", Query_AppDlg.Query_App_Dialog_New),
    PICTURE("Query_App_Dialog_Repeat", Query_AppDlg.Query_App_Dialog_Repeat),
    FACE("Query_AppDlg", "Color", Color, Query_AppDlg.Color),
    FACE("Query_AppDlg", "Dlg_New", Rect, Query_AppDlg.Dlg_New),
    FACE("Query_AppDlg", "Dlg_Repeat", Rect, Query_AppDlg.Dlg_Repeat),
    FACE("Query_AppDlg", "Radius", Point, Query_AppDlg.Radius),
    FACE("Query_AppDlg", "GroupInfo", Rect, Query_AppDlg.GroupInfo),
    FACE("Query_AppDlg", "Icon", Rect, Query_AppDlg.Icon),
    FACE("Query_AppDlg", "ProductName", Rect, Query_AppDlg.ProductName),
    FACE("Query_AppDlg", "LocalPort", Rect, Query_AppDlg.LocalPort),
    FACE("Query_AppDlg", "RemoteSite", Rect, Query_AppDlg.RemoteSite),
    FACE("Query_AppDlg", "RemotePort", Rect, Query_AppDlg.RemotePort),
    FACE("Query_AppDlg", "LocalPort_V", Rect, Query_AppDlg.LocalPort_V),
    FACE("Query_AppDlg", "RemoteSite_V", Rect, Query_AppDlg.RemoteSite_V),
    FACE("Query_AppDlg", "RemotePort_V", Rect, Query_AppDlg.RemotePort_V),
    FACE("Query_AppDlg", "Check_LockPass", Rect, Query_AppDlg.Check_LockPass),
    FACE("Query_AppDlg", "Label_LockPass", Rect, Query_AppDlg.Label_LockPass),
    FACE("Query_AppDlg", "Check_Save", Rect, Query_AppDlg.Check_Save),
    FACE("Query_AppDlg", "Label_Save", Rect, Query_AppDlg.Label_Save),
    FACE("Query_AppDlg", "But_Pass_New", Rect, Query_AppDlg.But_Pass_New),
    FACE("Query_AppDlg", "But_Block_New", Rect, Query_AppDlg.But_Block_New),
    FACE("Query_AppDlg", "But_Pass_Repeat", Rect, Query_AppDlg.But_Pass_Repeat),
    FACE("Query_AppDlg", "But_Block_Repeat", Rect, Query_AppDlg.But_Block_Repeat),
    // [Query_WebDlg]
    FACE("Query_WebDlg", "Color", Color, Query_WebDlg.Color),
    FACE("Query_WebDlg", "Dlg", Rect, Query_WebDlg.Dlg),
    FACE("Query_WebDlg", "Radius", Point, Query_WebDlg.Radius),
    FACE("Query_WebDlg", "GroupInfo", Rect, Query_WebDlg.GroupInfo),
    FACE("Query_WebDlg", "Icon", Rect, Query_WebDlg.Icon),
    FACE("Query_WebDlg", "ProductName", Rect, Query_WebDlg.ProductName),
    FACE("Query_WebDlg", "RemoteSite", Rect, Query_WebDlg.RemoteSite),
    FACE("Query_WebDlg", "RemoteSite_V", Rect, Query_WebDlg.RemoteSite_V),
    FACE("Query_WebDlg", "Check_Save", Rect, Query_WebDlg.Check_Save),
    FACE("Query_WebDlg", "Label_Save", Rect, Query_WebDlg.Label_Save),
    FACE("Query_WebDlg", "But_Pass", Rect, Query_WebDlg.But_Pass),
    FACE("Query_WebDlg", "But_Block", Rect, Query_WebDlg.But_Block),
    // [Query_PopupDlg]
    FACE("Query_PopupDlg", "Color", Color, Query_PopupDlg.Color),
    FACE("Query_PopupDlg", "Dlg", Rect, Query_PopupDlg.Dlg),
    FACE("Query_PopupDlg", "Radius", Point, Query_PopupDlg.Radius),
    FACE("Query_PopupDlg", "GroupInfo", Rect, Query_PopupDlg.GroupInfo),
    FACE("Query_PopupDlg", "Icon", Rect, Query_PopupDlg.Icon),
    FACE("Query_PopupDlg", "Source_Site", Rect, Query_PopupDlg.Source_Site),
    FACE("Query_PopupDlg", "PopupURL", Rect, Query_PopupDlg.PopupURL),
    FACE("Query_PopupDlg", "PopupURL_V", Rect, Query_PopupDlg.PopupURL_V),
    FACE("Query_PopupDlg", "Check_Sound", Rect, Query_PopupDlg.Check_Sound),
    FACE("Query_PopupDlg", "Check_Save", Rect, Query_PopupDlg.Check_Save),
    FACE("Query_PopupDlg", "Label_Sound", Rect, Query_PopupDlg.Label_Sound),
    FACE("Query_PopupDlg", "Label_Save", Rect, Query_PopupDlg.Label_Save),
    FACE("Query_PopupDlg", "But_Pass", Rect, Query_PopupDlg.But_Pass),
    FACE("Query_PopupDlg", "But_Block", Rect, Query_PopupDlg.But_Block),
    // [MainDlg] of the button file
    IMAGE("MainDlg", "Skin", MainDlg.Skin),
    IMAGE("MainDlg", "TitleButHelp", MainDlg.TitleButHelp),
    IMAGE("MainDlg", "Min", MainDlg.Min),
    IMAGE("MainDlg", "Top", MainDlg.Top),
    IMAGE("MainDlg", "Close", MainDlg.Close),
    IMAGE("MainDlg", "Lock", MainDlg.Lock),
    IMAGE("MainDlg", "HideComputer", MainDlg.HideComputer),
    IMAGE("MainDlg", "Popup", MainDlg.Popup),
    IMAGE("MainDlg", "Spyware", MainDlg.Spyware),
    IMAGE("MainDlg", "Help", MainDlg.Help),
    IMAGE("MainDlg", "Monitor", MainDlg.Monitor),
    IMAGE("MainDlg", "AclApp", MainDlg.AclApp),
    IMAGE("MainDlg", "Log", MainDlg.Log),
    IMAGE("MainDlg", "Hide", MainDlg.Hide),
    IMAGE("MainDlg", "Option", MainDlg.Option),
    IMAGE("MainDlg", "AclWeb", MainDlg.AclWeb),
    IMAGE("MainDlg", "AclPopup", MainDlg.AclPopup),
    IMAGE("MainDlg", "ZV_SetExcept", MainDlg.ZV_SetExcept),
    IMAGE("MainDlg", "ZV_Restore", MainDlg.ZV_Restore),
    IMAGE("MainDlg", "About", MainDlg.About),
    // [FluxFram] of the button file
    IMAGE("FluxFram", "Background", FluxFram.Background),
    IMAGE("FluxFram", "In", FluxFram.In),
    IMAGE("FluxFram", "InLight", FluxFram.InLight),
    IMAGE("FluxFram", "In_Triangle", FluxFram.In_Triangle),
    IMAGE("FluxFram", "Out", FluxFram.Out),
    IMAGE("FluxFram", "OutLight", FluxFram.OutLight),
    IMAGE("FluxFram", "Out_Triangle", FluxFram.Out_Triangle),
    // [Acl_WebDlg] of the button file
    IMAGE("Acl_WebDlg", "TitleButHelp", Acl_WebDlg.TitleButHelp),
    IMAGE("Acl_WebDlg", "Close", Acl_WebDlg.Close),
    IMAGE("Acl_WebDlg", "Add", Acl_WebDlg.Add),
    IMAGE("Acl_WebDlg", "Del", Acl_WebDlg.Del),
    IMAGE("Acl_WebDlg", "Finish", Acl_WebDlg.Finish),
    IMAGE("Acl_WebDlg", "Radio", Acl_WebDlg.Radio[0]),
    IMAGE("Acl_WebDlg", "Radio", Acl_WebDlg.Radio[1]),
    // [Acl_PopupDlg] of the button file
    IMAGE("Acl_PopupDlg", "TitleButHelp", Acl_PopupDlg.TitleButHelp),
    IMAGE("Acl_PopupDlg", "Close", Acl_PopupDlg.Close),
    IMAGE("Acl_PopupDlg", "Add", Acl_PopupDlg.Add),
    IMAGE("Acl_PopupDlg", "Del", Acl_PopupDlg.Del),
    IMAGE("Acl_PopupDlg", "Finish", Acl_PopupDlg.Finish),
    IMAGE("Acl_PopupDlg", "Radio", Acl_PopupDlg.Radio[0]),
    IMAGE("Acl_PopupDlg", "Radio", Acl_PopupDlg.Radio[1]),
    // [Grid_Cell] of the button file
    IMAGE("Grid_Cell", "Shut", Grid_Cell.Shut),
    IMAGE("Grid_Cell", "Radio", Grid_Cell.Radio),
    IMAGE("Grid_Cell", "Check", Grid_Cell.Check),
    // [TipsForDay] of the button file
    IMAGE("TipsForDay", "Close", TipsForDay.Close),
    IMAGE("TipsForDay", "Close2", TipsForDay.Close2),
    IMAGE("TipsForDay", "Next", TipsForDay.Next),
    IMAGE("TipsForDay", "Check", TipsForDay.Check),
    // [About_Dialog] of the button file
    IMAGE("About_Dialog", "Close", About_Dialog.Close),
    IMAGE("About_Dialog", "Ok", About_Dialog.Ok),
    // [OptionDlg] of the button file
    IMAGE("OptionDlg", "TitleButHelp", OptionDlg.TitleButHelp),
    IMAGE("OptionDlg", "Close", OptionDlg.Close),
    IMAGE("OptionDlg", "System", OptionDlg.System),
    IMAGE("OptionDlg", "Firewall", OptionDlg.Firewall),
    IMAGE("OptionDlg", "Popup", OptionDlg.Popup),
    IMAGE("OptionDlg", "Spyware", OptionDlg.Spyware),
    // [Option_System_Dlg] of the button file
    IMAGE("Option_System_Dlg", "Check", Option_System_Dlg.Check[0]),
    IMAGE("Option_System_Dlg", "Check", Option_System_Dlg.Check[1]),
    IMAGE("Option_System_Dlg", "Apply", Option_System_Dlg.Apply),
    IMAGE("Option_System_Dlg", "Ok", Option_System_Dlg.Ok),
    IMAGE("Option_System_Dlg", "Cancel", Option_System_Dlg.Cancel),
    // [Option_Firewall_Dlg] of the button file
    IMAGE("Option_Firewall_Dlg", "Check", Option_Firewall_Dlg.Check[0]),
    IMAGE("Option_Firewall_Dlg", "Check", Option_Firewall_Dlg.Check[1]),
    IMAGE("Option_Firewall_Dlg", "Check", Option_Firewall_Dlg.Check[2]),
    IMAGE("Option_Firewall_Dlg", "Apply", Option_Firewall_Dlg.Apply),
    IMAGE("Option_Firewall_Dlg", "Ok", Option_Firewall_Dlg.Ok),
    IMAGE("Option_Firewall_Dlg", "Cancel", Option_Firewall_Dlg.Cancel),
    // [Option_Popup_Dlg] of the button file
    IMAGE("Option_Popup_Dlg", "Check", Option_Popup_Dlg.Check[0]),
    IMAGE("Option_Popup_Dlg", "Check", Option_Popup_Dlg.Check[1]),
    IMAGE("Option_Popup_Dlg", "Apply", Option_Popup_Dlg.Apply),
    IMAGE("Option_Popup_Dlg", "Ok", Option_Popup_Dlg.Ok),
    IMAGE("Option_Popup_Dlg", "Cancel", Option_Popup_Dlg.Cancel),
    // [Option_Spyware_Dlg] of the button file
    IMAGE("Option_Spyware_Dlg", "Apply", Option_Spyware_Dlg.Apply),
    IMAGE("Option_Spyware_Dlg", "Ok", Option_Spyware_Dlg.Ok),
    IMAGE("Option_Spyware_Dlg", "Cancel", Option_Spyware_Dlg.Cancel),
    // [EditDlg] of the button file
    IMAGE("EditDlg", "Close", EditDlg.Close),
    // [AppEditDlg] of the button file
    IMAGE("AppEditDlg", "Application", AppEditDlg.Application),
    IMAGE("AppEditDlg", "Ok", AppEditDlg.Ok),
    IMAGE("AppEditDlg", "Cancel", AppEditDlg.Cancel),
    // [WebEditDlg] of the button file
    IMAGE("WebEditDlg", "Ok", WebEditDlg.Ok),
    IMAGE("WebEditDlg", "Cancel", WebEditDlg.Cancel),
    // [PopupEditDlg] of the button file
    IMAGE("PopupEditDlg", "Ok", PopupEditDlg.Ok),
    IMAGE("PopupEditDlg", "Cancel", PopupEditDlg.Cancel),
    // [MenuEdit_App] of the button file
    IMAGE("MenuEdit_App", "Delete", MenuEdit_App.Delete),
    IMAGE("MenuEdit_App", "Cancel", MenuEdit_App.Cancel),
    // [Query_AppDlg] of the button file
    IMAGE("Query_AppDlg", "Check", Query_AppDlg.Check[0]),
    IMAGE("Query_AppDlg", "Check", Query_AppDlg.Check[1]),
    IMAGE("Query_AppDlg", "Pass", Query_AppDlg.Pass),
    IMAGE("Query_AppDlg", "Block", Query_AppDlg.Block),
    // [Query_WebDlg] of the button file
    IMAGE("Query_WebDlg", "Check", Query_WebDlg.Check[0]),
    IMAGE("Query_WebDlg", "Pass", Query_WebDlg.Pass),
    IMAGE("Query_WebDlg", "Block", Query_WebDlg.Block),
    // [Query_PopupDlg] of the button file
    IMAGE("Query_PopupDlg", "Check", Query_PopupDlg.Check[0]),
    IMAGE("Query_PopupDlg", "Check", Query_PopupDlg.Check[1]),
    IMAGE("Query_PopupDlg", "Pass", Query_PopupDlg.Pass),
    IMAGE("Query_PopupDlg", "Block", Query_PopupDlg.Block),

};

#undef FACE
#undef PICTURE
#undef MOVED
#undef PAGE
#undef IMAGE

// The distinct values: key number n gives the rectangle 4n, 4n + 1 of size n + 2 by
// 2n + 3, the point (4n, 4n + 1), the colour (n mod 256, n / 256, 7), the number n.
RECT RectOf(int n) { return RECT{4 * n, 4 * n + 1, 5 * n + 2, 6 * n + 4}; }

// Gives the text that stands in the skin file for key number n, in the notation of its kind. It
// must describe the same value that Check expects for that number, so the two have to be changed
// together. The numbers make the values differ: a field filled from another key of its kind ends
// up with that key's number in it.
std::string ValueText(Kind kind, int n) {
    const RECT r = RectOf(n);
    switch (kind) {
    // Uses the corner of the rectangle with the same number. Key 3, the main window's Radius, is
    // written as 12,13.
    case Kind::Point: return std::to_string(r.left) + "," + std::to_string(r.top);
    // The number is spread over red and green because one byte holds only 256 values. Number 33
    // gives RGB(33,0,7), and number 300 would give RGB(44,1,7), which differs from number 44 in
    // its green part. This keeps colours apart for numbers up to 65535.
    case Kind::Color: return "RGB(" + std::to_string(n % 256) + "," + std::to_string(n / 256) + ",7)";
    case Kind::Int: return std::to_string(n);
    case Kind::String: return "text " + std::to_string(n);
    // Only the bare file name is written. The loaded field is expected to carry the skin folder in
    // front of it, which Check adds. No such picture is created, as the test looks only at the
    // name.
    case Kind::Picture: return "picture" + std::to_string(n) + ".bmp";
    // Rectangles are written as left, top, width and height, while a RECT holds left, top, right
    // and bottom. Key 2 is the rectangle 8,9 to 12,16 and is written as 8,9,4,7. Since width and
    // height differ from right and bottom, a loader that took the last two numbers for edges would
    // fail the check. A moved rectangle would get the same form.
    default:
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
               std::to_string(r.bottom - r.top);
    }
}

// A RECT is four LONG values with no padding between them, so comparing the bytes is the same as
// comparing the four edges.
bool SameRect(const RECT& a, const RECT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Writes a skin from the table and compares a loaded one with it. The link between the two steps
// is m_numbers: WriteSkin gives each key its number, and Check asks for the same number again to
// work out the expected value. Writing must therefore come before checking, on the same fixture
// object.
class SkinKeys : public ::testing::Test {
protected:
    // The source belongs to the identity because both files have keys of the same section and
    // name, such as [MainDlg] TitleButHelp. With one shared number, a field filled from the wrong
    // file could look right. The names are held as strings, so two equal literals at different
    // addresses still count as one key.
    typedef std::tuple<Source, std::string, std::string> KeyId;

    // Numbers every key once, even when several fields share it.
    int Number(Source source, const char* section, const char* key) {
        // The size is read before the insertion, so the first key gets 1 and the numbers follow
        // without gaps; 0 is never given out. When the key is already known, emplace changes
        // nothing and returns the existing entry, so the new number is dropped and the next new
        // key can still have it.
        const auto inserted = m_numbers.emplace(KeyId(source, section, key), static_cast<int>(m_numbers.size()) + 1);
        // Points to the stored entry whether it was just added or found, so a repeated call gives
        // the same number.
        return inserted.first->second;
    }

    // Used for writing the files and for telling the skin where to read them, so both sides are
    // sure to name the same file.
    std::string FileOf(Source source) const {
        return m_folder.File(source == Source::Face ? "FaceDatas.inf" : "ButsData.inf");
    }

    // Goes through the table in order and writes one line for each row that has a key, numbering
    // new keys on the way. A key shared by several fields is written again with the same number
    // and so the same text, which leaves the file as it was. Afterwards the rectangles used as
    // origins have their numbers too, because they have rows of their own.
    void WriteSkin() {
        for (const KeyCase& c : kKeys) {
            // Page sizes have nothing to write. Skipping them also keeps the null key away from
            // Number.
            if (!c.key) continue;
            // The file holds a moved rectangle in outer coordinates, in the same form as a plain
            // one. The move is left to the loading of the skin and is worked out separately in
            // Check.
            const Kind written = c.kind == Kind::MovedRect ? Kind::Rect : c.kind;
            WritePrivateProfileStringA(c.section, c.key, ValueText(written, Number(c.source, c.section, c.key)).c_str(),
                                       FileOf(c.source).c_str());
        }
        // The number of tips has no field to compare, so it is not in the table and is written by
        // hand. It must match the rows for Tips[0] and Tips[1]: the test asserts a size of 2, and
        // a further tip row needs a higher count here and in that assertion.
        WritePrivateProfileStringA("TipsForDay", "Count", "2", FileOf(Source::Face).c_str());
    }

    // The rectangle written for the frame that a row is measured from. It relies on WriteSkin
    // having numbered that key already. For an unknown key, Number would give out a new number
    // here, and the expected value would rest on a rectangle that is not in the file. SubFram_Min
    // has number 26 and so gives 104,105 to 132,160.
    RECT Origin(const KeyCase& c) { return RectOf(Number(Source::Face, c.originSection, c.originKey)); }

    // Works out the expected value from the key's number alone and compares it with the field,
    // without reading the files back. The expectations do not stop the test, so one run reports
    // all the rows that differ.
    void Check(const CSkinData& skin, const KeyCase& c) {
        const void* field = c.field(skin);
        // A page size has no key to number, and its branch below does not use n. The 0 stands for
        // that and cannot be mistaken for a key, as numbers start at 1.
        const int n = c.key ? Number(c.source, c.section, c.key) : 0;
        // Each cast below trusts the row's kind to match the field's type, and the pointer stays
        // valid because it points into the skin the caller holds.
        switch (c.kind) {
        case Kind::Rect:
            EXPECT_TRUE(SameRect(*static_cast<const RECT*>(field), RectOf(n)));
            break;
        case Kind::MovedRect: {
            RECT expected = RectOf(n);
            const RECT origin = Origin(c);
            // All four edges move by the frame's corner, so the size stays. The key FluxFram of
            // [MonitorDlg] has number 30 and is written as the rectangle 120,121 to 152,184. Less
            // the corner 104,105 of SubFram_Min, the field must hold 16,16 to 48,79. In general
            // both coordinates of the corner become four times the difference of the two numbers.
            OffsetRect(&expected, -origin.left, -origin.top);
            EXPECT_TRUE(SameRect(*static_cast<const RECT*>(field), expected));
            break;
        }
        case Kind::PageSize: {
            const RECT origin = Origin(c);
            // Only the frame's size counts and its position is dropped. SubFram_Min, from 104,105
            // to 132,160, gives a page of 0,0 to 28,55, and SubFram_Max, number 27, gives 0,0 to
            // 29,57. The two results differ, so exchanging PageMin and PageMax would be noticed.
            const RECT expected = {0, 0, origin.right - origin.left, origin.bottom - origin.top};
            EXPECT_TRUE(SameRect(*static_cast<const RECT*>(field), expected));
            break;
        }
        case Kind::Point: {
            const POINT& point = *static_cast<const POINT*>(field);
            // The two coordinates always differ by one, so a point read with x and y exchanged
            // fails as well.
            EXPECT_EQ(point.x, RectOf(n).left);
            EXPECT_EQ(point.y, RectOf(n).top);
            break;
        }
        case Kind::Color:
            // The parts follow the text made by ValueText: the remainder is red, the quotient
            // green, and blue is the constant 7. Three parts with different roles also show
            // whether red and blue were exchanged on reading.
            EXPECT_EQ(*static_cast<const COLORREF*>(field), RGB(n % 256, n / 256, 7));
            break;
        case Kind::Int:
            // The plain number. This covers flags as well, such as bShowWarnDialog with 29, so a
            // flag must be loaded with its value as written and not reduced to 0 or 1.
            EXPECT_EQ(*static_cast<const int*>(field), n);
            break;
        case Kind::String:
            // The text must arrive whole, including the blank between the word and the number. The
            // comparison is by content, not by address.
            EXPECT_STREQ(*static_cast<const CString*>(field), ValueText(Kind::String, n).c_str());
            break;
        case Kind::Picture:
            // The folder path and the file name are joined with nothing added between them. The
            // test gives that same path to SetSkinFolder, so this checks that the name was
            // completed with the skin's folder and not left as it stands in the file.
            EXPECT_STREQ(*static_cast<const CString*>(field), (m_folder.Path() + ValueText(Kind::Picture, n)).c_str());
            break;
        }
    }

    // Holds the two skin files written for a test. Its path also serves as the skin folder, and so
    // as the first part of the expected picture names.
    CTestFolder m_folder;
    // The numbers given out so far, filled by Number. GoogleTest makes a new fixture object for
    // each test, so the numbering begins again at 1.
    std::map<KeyId, int> m_numbers;
};

TEST_F(SkinKeys, EveryKeyFillsItsOwnField) {
    // The files must be complete before Load reads them. This call also fixes the numbers that the
    // checks below rely on.
    WriteSkin();
    CSkinData skin;
    // The folder and the two file paths are set separately, and all of them before Load, since the
    // picture names are expected to contain the folder.
    skin.SetSkinFolder(m_folder.Path().c_str());
    skin.SetFaceFilePath(FileOf(Source::Face).c_str());
    skin.SetButtonFilePath(FileOf(Source::Buttons).c_str());
    skin.Load();
    // Asserted before the loop because the rows for Tips[0] and Tips[1] index this list; with
    // fewer entries, their field functions would reach past its end. The 2 is the Count that
    // WriteSkin wrote.
    ASSERT_EQ(skin.Face.TipsForDay.Tips.size(), 2u);
    for (const KeyCase& c : kKeys) {
        // Names the row in any failure inside Check, which would otherwise show only two values. A
        // message reads, for example, FaceDatas.inf [MainDlg] Radius, or FaceDatas.inf
        // [MonitorDlg] page size for a row without a key. Rows that share a key give the same
        // message, so for those the compared field has to be found in the table.
        SCOPED_TRACE(testing::Message() << (c.source == Source::Face ? "FaceDatas.inf [" : "ButsData.inf [")
                                        << c.section << "] " << (c.key ? c.key : "page size"));
        Check(skin, c);
    }
    // Keep the synthetic file as written: no tip index written back.
    skin.SetFaceFilePath("");
}

}  // namespace
