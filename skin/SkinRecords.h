// The skin records: one face record (from "FaceDatas.inf") and, for most windows, one
// image record (strips of the Buttons sheet, from "ButsData.inf") per window section.
// Field names are the keys of the skin files. Rectangles are RECTs {left, top, right,
// bottom}, points are POINTs, colours COLORREFs, pictures full paths. The skin store
// owns one of each for its whole life, so windows may keep their addresses.
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"

#include <vector>

// [Grid_Cell] of "FaceDatas.inf"; the grid reads it field by field.
struct GridSkinBlock {
    COLORREF Cell_Color;
    COLORREF Cell_Text_Color;
    COLORREF Cell_Sel_Color;
    COLORREF Cell_Sel_Text_Color;
    COLORREF Grid_Line_Color;
    RECT Shut;
    RECT Check;
    RECT Radio;
    RECT Shut_Active;
    RECT Check_Active;
    RECT Radio_Active;
};

// [Grid_Cell] of "ButsData.inf": the cell-image strips in the sheets.
struct GridButtonBlock {
    RECT Shut;
    RECT Radio;
    RECT Check;
};

struct MainDlgFace {
    CString Main_Dialog;
    RECT Dlg;
    POINT Radius;
    RECT Title;
    RECT TitleButSkins, TitleButTop, TitleButHelp, TitleButMin, TitleButClose;
    RECT ToolButLock, ToolButHideComputer, ToolButPopup, ToolButSpyware, ToolButHelp;
    RECT NavButMonitor, NavButAcl, NavButLog;
    RECT ToolButHide_Top, ToolButHide_Bottom;
    RECT ToolButAclWeb, ToolButAclPopup, ToolButZVSetExcept, ToolButZVRestore, ToolButOption;
    RECT TitleButAbout;
    RECT SubFram_Min, SubFram_Max;
    int HideComputer;
    int bShowWarnDialog;
};

struct MainDlgImages {
    RECT Skin, TitleButHelp, Min, Top, Close;
    RECT Lock, HideComputer, Popup, Spyware, Help;
    RECT Monitor, AclApp, Log, Hide, Option;
    RECT AclWeb, AclPopup, ZV_SetExcept, ZV_Restore, About;
};

// [MonitorDlg], [Acl_AppDlg] and [LogDlg]: pages inside the main window's view frame,
// their rectangles moved into the page's coordinates. Only the net-state view has a meter.
struct ViewFace {
    RECT PageMin;  // {0, 0, width, height} of [MainDlg] "SubFram_Min"
    RECT PageMax;  // {0, 0, width, height} of [MainDlg] "SubFram_Max"
    RECT FluxFram;
    RECT List_Min;
    RECT List_Max;
    COLORREF List_Bk_Color;
};

struct FluxFramFace {
    COLORREF TextColor;
    int RectCount;
    int ItemValue;
    int bOwnerDraw;
    COLORREF In_Color, InLight_Color, Out_Color, OutLight_Color;
    int bHaveBkPicture;
    int RightWidth;
    COLORREF LeftBK_Color, RightBK_Color;
    POINT RectangleSize;
    POINT TriangleSize;
    POINT ptLeftText_In, ptLeftText_Out;
    POINT ptLeft_In, ptLeft_Out;
    POINT ptRight_In, ptRight_Out;
    POINT ptRightText_In, ptRightText_Out;
    RECT Right_Data_In, Right_Data_Out;
};

// Pieces, not four-frame strips: the meter cuts them itself.
struct FluxFramImages {
    RECT Background, In, InLight, In_Triangle, Out, OutLight, Out_Triangle;
};

// [Acl_WebDlg] and [Acl_PopupDlg] share the key set; Picture is "AclWeb_Dialog" or
// "AclPopup_Dialog".
struct AclListFace {
    RECT Dlg;
    CString Picture;
    POINT Radius;
    RECT TitleButHelp, Close;
    RECT ButAdd, ButDel, ButFinish;
    RECT RadioPass, RadioQuery;
    RECT Combox;
    RECT Label_Pass, Label_Query, Label_Default;
    RECT List;
    COLORREF List_Bk_Color;
};

struct AclListImages {
    RECT TitleButHelp, Close, Add, Del, Finish;
    RECT Radio[2];  // one slot per radio button, both read from "Radio"
};

struct TipsForDayFace {
    int Show;
    RECT Dlg;
    RECT But_Close;
    CString Tips_Dialog;
    POINT Radius;
    RECT Icon;
    RECT Static_1, Static_2;
    RECT Check, Check_Static;
    RECT But_Next, But_Close2;
    CString Text_Title, Text_Query, Text_Check;
    int Count;  // the number of tips held: "Count" bounded to 0..CSkinData::MaxTips
    int Current;
    std::vector<CString> Tips;  // Count texts, keys "0" to Count - 1
};

struct TipsForDayImages {
    RECT Close, Close2, Next, Check;
};

struct AboutDialogFace {
    CString About_Dialog;
    RECT Dlg;
    POINT Radius;
    RECT Label_OstrevaneInfo, Label_OtherInfo, Label_Version, Label_SpywareInfo, Label_SpywareVersion;
    RECT Label_UpdateInfo, Label_WebURL, Label_Copyright, Label_Corporation;
    RECT But_Close, But_Ok;
};

struct AboutDialogImages {
    RECT Close, Ok;
};

struct OptionDlgFace {
    RECT Dlg;
    CString Option_Dialog;
    POINT Radius;
    RECT TitleButHelp, But_Close;
    RECT SubBut_system, SubBut_Firewall, SubBut_Popup, SubBut_Spyware;
    RECT Sub_Fram;
};

struct OptionDlgImages {
    RECT TitleButHelp, Close, System, Firewall, Popup, Spyware;
};

// Option pages: rectangles moved into the page's coordinates (by [OptionDlg] "Sub_Fram").
struct OptionSystemFace {
    COLORREF Color;
    RECT Page;  // {0, 0, width, height} of [OptionDlg] "Sub_Fram"
    RECT Check_AutoStart, Check_Welcome, Check_Update, Check_UpdateSpyware;
    RECT Label_AutoStart, Label_Welcome, Label_Update, Label_UpdateSpyware;
    RECT But_Apply, But_Ok, But_Cancel;
    int AutoUpdateProgram;      // [mainapp] "autoupdate" of "fileversion.ini"
    int AutoUpdateDefinitions;  // [zv.dat] "autoupdate" of "fileversion.ini"
};

struct OptionFirewallFace {
    COLORREF Color;
    RECT Page;
    RECT Check_Log, Check_Sound, Check_Message, Check_Stealth;
    RECT Label_Log, Label_Sound, Label_Message, Label_Stealth, Label_Log_Unit;
    RECT Combox_LogSize;
    RECT But_Apply, But_Ok, But_Cancel;
};

struct OptionPopupFace {
    COLORREF Color;
    RECT Page;
    RECT Check_Sound, Check_Message;
    RECT Label_Sound, Label_Message;
    RECT But_Apply, But_Ok, But_Cancel;
};

struct OptionSpywareFace {
    COLORREF Color;
    RECT Page;
    RECT Edit_AutoScan, Edit_Backup;
    RECT Label_AutoScan, Label_Backup;
    RECT But_Apply, But_Ok, But_Cancel;
};

// Image record of an option page; the Spyware page has no checks, the System and
// Pop-up pages use two of the slots, the Firewall page three. Every slot reads "Check".
struct OptionPageImages {
    RECT Check[3];
    RECT Apply, Ok, Cancel;
};

struct EditDlgFace {
    CString Edit_Dialog;
    POINT Radius;
    RECT Dlg_App, Dlg_Web, Dlg_Popup;
    RECT But_Close;
    RECT Label_Info;
    RECT Sub_Fram_App, Sub_Fram_Web, Sub_Fram_Popup;
};

struct EditDlgImages {
    RECT Close;
};

// Editor pages: "Dlg" and the controls moved into the page's coordinates by its frame.
struct AppEditFace {
    COLORREF Color;
    RECT Dlg;
    RECT Label_App, Combox_App, But_App;
    RECT Label_Right, Combox_Right, Label_LockRight, Combox_LockRight;
    RECT But_Ok, But_Cancel;
};

struct AppEditImages {
    RECT Application, Ok, Cancel;
};

// [WebEditDlg] and [PopupEditDlg] share the key set.
struct SiteEditFace {
    COLORREF Color;
    RECT Dlg;
    RECT Label_WebSite, Edit_WebSite;
    RECT Label_Right, Combox_Right;
    RECT Label_Memo, Edit_Memo;
    RECT But_Ok, But_Cancel;
};

struct SiteEditImages {
    RECT Ok, Cancel;
};

struct MenuEditAppFace {
    CString RightMenu_AppEdit;
    CString AppInfo;
    RECT Dlg_AclApp, Dlg_Monitor;
    POINT Radius;
    RECT Label_Group_Info1, Label_Group_Info2, Label_Group_Info3;
    RECT Icon;
    RECT Label_Product, Label_FileName, Label_Product_version, Label_Create_Date, Label_File_Size;
    RECT Product, FileName1, FileName2, Product_version, Create_Date, File_Size;
    RECT Label_Access_Right, Label_Lock_Right;
    RECT Access_Right, Lock_Right;
    RECT Label_Memo;
    RECT But_Delete;
    RECT But_Cancel_AclApp, But_Cancel_Monitor;
};

struct MenuEditAppImages {
    RECT Delete, Cancel;
};

struct BlockMessageAppFace {
    CString Msg_App_Site_Dialog;
    COLORREF Color;
    RECT Dlg;
    POINT Radius;
    RECT Label_Group_Info;
    RECT Icon;
    RECT Label_Product, Label_Local_Port, Label_Remote_Site, Label_Remote_Port;
    RECT Local_Port, Remote_Site, Remote_Port;
};

struct BlockMessagePopupFace {
    CString Msg_Popup_Dialog;
    COLORREF Color;
    RECT Dlg;
    POINT Radius;
    RECT GroupInfo;
    RECT Icon;
    RECT Source_Site;
    RECT PopupURL, PopupURL_V;
};

struct QueryAppFace {
    CString Query_App_Dialog_New, Query_App_Dialog_Repeat;
    COLORREF Color;
    RECT Dlg_New, Dlg_Repeat;
    POINT Radius;
    RECT GroupInfo;
    RECT Icon;
    RECT ProductName;
    RECT LocalPort, RemoteSite, RemotePort;
    RECT LocalPort_V, RemoteSite_V, RemotePort_V;
    RECT Check_LockPass, Label_LockPass;
    RECT Check_Save, Label_Save;
    RECT But_Pass_New, But_Block_New;
    RECT But_Pass_Repeat, But_Block_Repeat;
};

// Image record of the query windows; the two checks of the application and pop-up
// queries read the same "Check".
struct QueryImages {
    RECT Check[2];
    RECT Pass, Block;
};

struct QueryWebFace {
    COLORREF Color;
    RECT Dlg;
    POINT Radius;
    RECT GroupInfo;
    RECT Icon;
    RECT ProductName;
    RECT RemoteSite, RemoteSite_V;
    RECT Check_Save, Label_Save;
    RECT But_Pass, But_Block;
};

struct QueryPopupFace {
    COLORREF Color;
    RECT Dlg;
    POINT Radius;
    RECT GroupInfo;
    RECT Icon;
    RECT Source_Site;
    RECT PopupURL, PopupURL_V;
    RECT Check_Sound, Check_Save;
    RECT Label_Sound, Label_Save;
    RECT But_Pass, But_Block;
};

// Every face record of the store, one member per section of "FaceDatas.inf".
struct SkinFaceRecords {
    MainDlgFace MainDlg{};
    ViewFace MonitorDlg{};
    FluxFramFace FluxFram{};
    ViewFace Acl_AppDlg{};
    ViewFace LogDlg{};
    AclListFace Acl_WebDlg{};
    AclListFace Acl_PopupDlg{};
    GridSkinBlock Grid_Cell{};
    TipsForDayFace TipsForDay{};
    AboutDialogFace About_Dialog{};
    OptionDlgFace OptionDlg{};
    OptionSystemFace Option_System_Dlg{};
    OptionFirewallFace Option_Firewall_Dlg{};
    OptionPopupFace Option_Popup_Dlg{};
    OptionSpywareFace Option_Spyware_Dlg{};
    EditDlgFace EditDlg{};
    AppEditFace AppEditDlg{};
    SiteEditFace WebEditDlg{};
    SiteEditFace PopupEditDlg{};
    MenuEditAppFace MenuEdit_App{};
    BlockMessageAppFace Block_Message_App{};
    BlockMessagePopupFace Block_Message_Popup{};
    QueryAppFace Query_AppDlg{};
    QueryWebFace Query_WebDlg{};
    QueryPopupFace Query_PopupDlg{};
};

// Every image record of the store, one member per section of "ButsData.inf".
struct SkinImageRecords {
    MainDlgImages MainDlg{};
    FluxFramImages FluxFram{};
    AclListImages Acl_WebDlg{};
    AclListImages Acl_PopupDlg{};
    GridButtonBlock Grid_Cell{};
    TipsForDayImages TipsForDay{};
    AboutDialogImages About_Dialog{};
    OptionDlgImages OptionDlg{};
    OptionPageImages Option_System_Dlg{};
    OptionPageImages Option_Firewall_Dlg{};
    OptionPageImages Option_Popup_Dlg{};
    OptionPageImages Option_Spyware_Dlg{};
    EditDlgImages EditDlg{};
    AppEditImages AppEditDlg{};
    SiteEditImages WebEditDlg{};
    SiteEditImages PopupEditDlg{};
    MenuEditAppImages MenuEdit_App{};
    QueryImages Query_AppDlg{};
    QueryImages Query_WebDlg{};
    QueryImages Query_PopupDlg{};
};
