/*
 * Fills a skin's layout and settings (Face) and its button-sheet rectangles (Images) from INI
 * files, and writes a few settings back. Load makes one CProfileSnapshot, points m_snapshot at it
 * and runs one loader per section; each loader uses a SectionReader, whose calls end in
 * ReadString, which asks the snapshot first and the profile functions second. Layout values come
 * from the face file and button strips from the button file, under the same section names.
 * Controls of embedded pages are written in their host window's coordinates and moved to the
 * page's own. Failed reads are not reported: a rectangle, point or colour keeps what it held,
 * while a number becomes 0 and a text becomes empty.
 */
#include "SkinData.h"

#include "../engine/Utility.h"

#include <climits>
#include <cstdint>

namespace {

// The profile functions hand out at most this many characters (a 512-byte buffer).
const int ValueBufferSize = 512;

// Callers add or negate in 64 bits and narrow here, so a result outside the int range stops at the
// limit instead of overflowing: a left edge of 2147483647 plus a width of 10 gives 2147483647.
int Saturate(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Leading blanks, an optional sign, then the digits up to the first other character;
// 0 when no digit comes first. Numbers too large for 32 bits stop at the limit.
int ParseInt(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // The sign must directly follow the blanks and be directly followed by digits: "-12px" gives
    // -12, while "- 12" gives 0 because the loop meets the blank first.
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Stopping one past INT_MAX rather than at it lets "-2147483648" through exactly, since
        // its digits reach 2147483648 before the sign is applied. The early break also keeps value
        // far below the 64-bit limit, however many digits follow.
        if (value > static_cast<int64_t>(INT_MAX) + 1) break;
    }
    return Saturate(negative ? -value : value);
}

int ParseInt(const CString& text) { return ParseInt(text.GetString()); }

// Keeps the width and height and moves the corner to (0, 0): {10, 20, 110, 70} becomes {0, 0, 100,
// 50}. The loaders use it to turn a frame inside a host window into a page's own client area.
RECT SizeOf(const RECT& rect) {
    return RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

// Reads the rectangles of one section; every read ignores its result, so a missing
// or malformed key leaves its field as the readers describe.
class SectionReader {
public:
    // Both arguments are kept by reference or pointer, not copied, so the skin and the section
    // text must outlive the reader. The loaders build it as a local and pass a literal or their
    // own parameter.
    SectionReader(const CSkinData& skin, const char* section) : m_skin(skin), m_section(section) {}

    void Rect(const char* key, RECT& rect) const { m_skin.ReadRect(m_section, key, rect); }
    // Same section name as Rect, but looked up in the button file, so one key can have a position
    // in one file and a sheet rectangle in the other.
    void Strip(const char* key, RECT& rect) const { m_skin.ReadButtonRect(m_section, key, rect); }
    void Color(const char* key, COLORREF& color) const { m_skin.ReadColor(m_section, key, color); }
    void Point(const char* key, POINT& point) const { m_skin.ReadPoint(m_section, key, point); }
    // Unlike the readers above, this cannot keep an old value: a missing key returns 0, and the
    // loaders assign that 0 over what the field held. String does the same with an empty text.
    int Int(const char* key) const { return m_skin.ReadInt(m_section, key); }
    CString String(const char* key) const { return m_skin.ReadString(m_section, key); }

    // A rectangle written in a host's coordinates and kept in the coordinates of a
    // page whose top-left corner lies at origin. What the key does not supply keeps
    // its page value, so a reload never shifts a kept rectangle a second time.
    void MovedRect(const char* key, RECT& rect, POINT origin) const {
        // Moves the kept page value out to host coordinates first, so that whatever Rect leaves
        // alone returns unchanged. With origin (5, 20), "15,50,100,30" reads as {15, 50, 115, 80}
        // and ends as {10, 30, 110, 60}; with the key missing, a left of 7 goes to 12 and back to
        // 7.
        OffsetRect(&rect, origin.x, origin.y);
        Rect(key, rect);
        OffsetRect(&rect, -origin.x, -origin.y);
    }

    void Rects(CSkinData::RectKeys rects) const {
        for (const auto& entry : rects) Rect(entry.first, *entry.second);
    }
    // One origin serves the whole list, so the rectangles passed together must all be written
    // relative to the same host window.
    void MovedRects(POINT origin, CSkinData::RectKeys rects) const {
        for (const auto& entry : rects) MovedRect(entry.first, *entry.second, origin);
    }
    void Strips(CSkinData::RectKeys rects) const {
        for (const auto& entry : rects) Strip(entry.first, *entry.second);
    }

private:
    const CSkinData& m_skin;
    const char* m_section;
};

POINT TopLeft(const RECT& rect) { return POINT{rect.left, rect.top}; }

// A plain pointer that owns nothing: SetSkinStore replaces it without deleting the former store,
// and GetSkinStore returns null until a store has been set. Whoever owns the store must clear or
// replace the pointer before destroying it.
CSkinData* g_skinStore = nullptr;

}  // namespace

CSkinData* GetSkinStore() { return g_skinStore; }

void SetSkinStore(CSkinData* store) { g_skinStore = store; }

// Stores the tip position held in memory, so that the next Load reads it back as "Current".
// WriteFaceInt does nothing when no face file has been set.
CSkinData::~CSkinData() {
    WriteFaceInt("TipsForDay", "Current", Face.TipsForDay.Current);
}

// A path set in m_versionFilePath wins over the default in the module's folder. Loading and saving
// the update switches both ask here, so they work on the same file. The name is appended as it is,
// so the folder must come with its trailing separator.
CString CSkinData::GetVersionFilePath() const {
    return m_versionFilePath.IsEmpty() ? GetModuleFolder() + "fileversion.ini" : m_versionFilePath;
}

// ---------------------------------------------------------------------------- readers

CString CSkinData::ReadString(const char* section, const char* key, const char* file) const {
    // A null file means the face file; a caller that passes one, such as ReadButtonRect, overrides
    // it for this read alone. The pointer refers to the member's own text, which stays unchanged
    // during the call.
    const char* path = file ? file : m_faceFilePath.GetString();
    // An empty path would make the profile functions read the system's own win.ini.
    if (!section || !key || !*path) return CString();
    CString snapshotValue;
    // True also covers a missing key or file, with an empty value, so those do not cost a second
    // lookup on disk. False sends the same question to the profile function below. Outside Load
    // m_snapshot is null and reads go straight to the file.
    if (m_snapshot && m_snapshot->Read(path, section, key, snapshotValue)) return snapshotValue;
    // The buffer holds 511 characters and the terminator, which matches
    // CProfileSnapshot::ValueLimit. Change both together, or a long value would be cut at a
    // different length depending on which route answered.
    char value[ValueBufferSize] = {};
    DWORD length = GetPrivateProfileStringA(section, key, "", value, sizeof value, path);
    return CString(value, static_cast<int>(length));
}

// A missing key, an empty value and a text without leading digits all give 0, so a caller cannot
// tell them from a written 0.
int CSkinData::ReadInt(const char* section, const char* key, const char* file) const {
    return ParseInt(ReadString(section, key, file));
}

// Takes the three numbers between the first '(' and the first ')'; what stands before the bracket
// is not checked. The colour is assigned after all checks have passed, so a false result leaves it
// untouched.
bool CSkinData::ReadColor(const char* section, const char* key, COLORREF& color, const char* file) const {
    CString value = ReadString(section, key, file);
    int open = value.Find('(');
    int close = value.Find(')');
    if (open < 0 || close < 0) return false;
    // A ')' that comes before the '(' gives an empty text, which then fails the comma check
    // instead of asking Mid for a negative length.
    CString inner = close > open ? value.Mid(open + 1, close - open - 1) : CString();
    int firstComma = inner.Find(',');
    int secondComma = firstComma < 0 ? -1 : inner.Find(',', firstComma + 1);
    if (secondComma < 0) return false;
    int red = ParseInt(inner.Left(firstComma));
    int green = ParseInt(inner.Mid(firstComma + 1, secondComma - firstComma - 1));
    int blue = ParseInt(inner.Mid(secondComma + 1));
    // Keeps the low eight bits of each part rather than limiting it: 300 becomes 44 and -1 becomes
    // 255. An empty part counts as 0.
    color = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    return true;
}

// The file holds left, top, width and height, while rect receives edges: "10,20,30,40" gives {10,
// 20, 40, 60}. Fields are written as they are parsed, so a short value changes part of the
// rectangle: "10,20,30" sets left and top, returns false and leaves right and bottom as they were.
bool CSkinData::ReadRect(const char* section, const char* key, RECT& rect, const char* file) const {
    CString value = ReadString(section, key, file);
    int comma = value.Find(',');
    if (comma < 0) return false;
    rect.left = ParseInt(value.Left(comma));
    int next = value.Find(',', comma + 1);
    if (next < 0) return false;
    rect.top = ParseInt(value.Mid(comma + 1, next - comma - 1));
    comma = next;
    next = value.Find(',', comma + 1);
    if (next < 0) return false;
    // Uses the left edge parsed above, so the position has to be stored before the size is added.
    // The sum is made in 64 bits because two large ints could overflow.
    rect.right = Saturate(static_cast<int64_t>(rect.left) + ParseInt(value.Mid(comma + 1, next - comma - 1)));
    rect.bottom = Saturate(static_cast<int64_t>(rect.top) + ParseInt(value.Mid(next + 1)));
    return true;
}

bool CSkinData::ReadButtonRect(const char* section, const char* key, RECT& rect, const char* file) const {
    // Changes the default file from the face file to the button file; parsing, partial results and
    // the return value are those of ReadRect.
    return ReadRect(section, key, rect, file ? file : m_buttonFilePath.GetString());
}

// Without a comma the point is untouched. With one, both fields are set and an empty half counts
// as 0: "12," gives (12, 0). Text after a second comma is ignored, because the number parser stops
// there.
bool CSkinData::ReadPoint(const char* section, const char* key, POINT& point, const char* file) const {
    CString value = ReadString(section, key, file);
    int comma = value.Find(',');
    if (comma < 0) return false;
    point.x = ParseInt(value.Left(comma));
    point.y = ParseInt(value.Mid(comma + 1));
    return true;
}

// ---------------------------------------------------------------------------- writers

BOOL CSkinData::WriteFaceInt(const char* section, const char* key, int value) const {
    // Refuses to write while no face file is set, as ReadString refuses to read, so the profile
    // function is never handed an empty path.
    if (m_faceFilePath.IsEmpty()) return FALSE;
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileStringA(section, key, text, m_faceFilePath);
}

// This and the two savers below write the face file and leave Face alone, so the loaded value in
// memory stays as it is until the caller changes it or Load runs again.
BOOL CSkinData::SaveTipsShow(int show) { return WriteFaceInt("TipsForDay", "Show", show); }

BOOL CSkinData::SaveHideComputer(int hidden) { return WriteFaceInt("MainDlg", "HideComputer", hidden); }

BOOL CSkinData::SaveShowWarnDialog(int show) { return WriteFaceInt("MainDlg", "bShowWarnDialog", show); }

int CSkinData::SaveAutoUpdate(int program, int definitions) {
    // The version file's switches are "0" or "1": the updater takes anything but "0" as on.
    CString path = GetVersionFilePath();
    // The sections and keys here are the ones LoadOptionSystem reads back; rename them in both
    // places. Any nonzero argument is stored as "1", and the function returns 1 without looking at
    // the results of the two writes.
    WritePrivateProfileStringA("mainapp", "autoupdate", program ? "1" : "0", path);
    WritePrivateProfileStringA("zv.dat", "autoupdate", definitions ? "1" : "0", path);
    return 1;
}

// ---------------------------------------------------------------------------- loading

CString CSkinData::PicturePath(const char* key) const {
    // The folder and the file name are joined as they stand, so m_skinFolder must end with a
    // separator. With the key missing the result is the folder alone, which is not a picture file,
    // so CMyFileBitmap::LoadFile keeps the picture it had.
    return m_skinFolder + ReadString("Dialog_Bitmap_File", key);
}

int CSkinData::Load() {
    // Hundreds of values come from the same few files: read each file once.
    CProfileSnapshot snapshot;
    // Puts m_snapshot back to null however Load is left, an exception included. It is declared
    // after snapshot and so destroyed before it, which means the member never points at a dead
    // object. Later reads go to disk again and see what the savers have written, which a kept
    // snapshot would not.
    struct SnapshotScope {
        CProfileSnapshot*& active;
        ~SnapshotScope() { active = nullptr; }
    } scope{m_snapshot};
    // Must come before the first PicturePath, since every read from here to the end of the
    // function is meant to be answered from memory.
    m_snapshot = &snapshot;
    Welcome.LoadFile(PicturePath("Welcome"));
    Buttons.LoadFile(PicturePath("Buttons"));
    ButtonsMask.LoadFile(PicturePath("ButtonsMask"));
    LoadAboutDialog();
    LoadTipsForDay();
    LoadMainDlg();
    // The true makes this call also read the flux meter; the other LoadView calls pass false, so
    // the shared FluxFram data is loaded once.
    LoadView("MonitorDlg", Face.MonitorDlg, true);
    LoadView("Acl_AppDlg", Face.Acl_AppDlg, false);
    // The web and popup lists have the same fields and differ in section, background key and
    // destination, so one loader serves both. The site editors further down are paired the same
    // way.
    LoadAclList("Acl_WebDlg", "AclWeb_Dialog", Face.Acl_WebDlg, Images.Acl_WebDlg);
    LoadAclList("Acl_PopupDlg", "AclPopup_Dialog", Face.Acl_PopupDlg, Images.Acl_PopupDlg);
    LoadView("LogDlg", Face.LogDlg, false);
    LoadOptionDlg();
    LoadOptionSystem();
    LoadOptionFirewall();
    LoadOptionPopup();
    LoadOptionSpyware();
    LoadMenuEditApp();
    LoadBlockMessageApp();
    LoadBlockMessagePopup();
    LoadQueryApp();
    LoadQueryWeb();
    LoadQueryPopup();
    LoadEditDlg();
    LoadAppEdit();
    LoadSiteEdit("WebEditDlg", "Sub_Fram_Web", Face.WebEditDlg, Images.WebEditDlg);
    LoadSiteEdit("PopupEditDlg", "Sub_Fram_Popup", Face.PopupEditDlg, Images.PopupEditDlg);
    LoadGridCell();
    return 1;
}

// Positions here are kept as written, through Rects and not MovedRects, because the section
// describes a window of its own and not a page inside another.
void CSkinData::LoadAboutDialog() {
    SectionReader s(*this, "About_Dialog");
    AboutDialogFace& f = Face.About_Dialog;
    f.About_Dialog = PicturePath("About_Dialog");
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    s.Rects({{"Label_OstrevaneInfo", &f.Label_OstrevaneInfo}, {"Label_OtherInfo", &f.Label_OtherInfo},
             {"Label_Version", &f.Label_Version}, {"Label_SpywareInfo", &f.Label_SpywareInfo},
             {"Label_SpywareVersion", &f.Label_SpywareVersion}, {"Label_UpdateInfo", &f.Label_UpdateInfo},
             {"Label_WebURL", &f.Label_WebURL}, {"Label_Copyright", &f.Label_Copyright},
             {"Label_Corporation", &f.Label_Corporation}, {"But_Close", &f.But_Close}, {"But_Ok", &f.But_Ok}});
    // The strips' keys differ from the position keys: "Close" in the button file goes with
    // "But_Close" in the face file.
    s.Strips({{"Close", &Images.About_Dialog.Close}, {"Ok", &Images.About_Dialog.Ok}});
}

void CSkinData::LoadTipsForDay() {
    SectionReader s(*this, "TipsForDay");
    TipsForDayFace& f = Face.TipsForDay;
    f.Show = s.Int("Show");
    s.Rect("Dlg", f.Dlg);
    s.Rect("But_Close", f.But_Close);
    f.Tips_Dialog = PicturePath("Tips_Dialog");
    s.Point("Radius", f.Radius);
    s.Rects({{"Icon", &f.Icon}, {"Static_1", &f.Static_1}, {"Static_2", &f.Static_2}, {"Check", &f.Check},
             {"Check_Static", &f.Check_Static}, {"But_Next", &f.But_Next}, {"But_Close2", &f.But_Close2}});
    f.Text_Title = s.String("Text_Title");
    f.Text_Query = s.String("Text_Query");
    f.Text_Check = s.String("Text_Check");
    int count = s.Int("Count");
    // Limits the count before it is used as a size: a negative one, converted to the unsigned
    // argument of reserve, would ask for an enormous vector. A count of -3 becomes 0 and one above
    // MaxTips becomes MaxTips.
    f.Count = count < 0 ? 0 : (count > MaxTips ? MaxTips : count);
    f.Current = s.Int("Current");
    // Emptied first so that a second Load replaces the tips instead of adding to them.
    f.Tips.clear();
    f.Tips.reserve(f.Count);
    for (int i = 0; i < f.Count; ++i) {
        CString key;
        key.Format("%d", i);
        // Tips are stored under the keys "0" to Count - 1. A missing number still adds an empty
        // text, which keeps Tips the same length as Count and each tip at the index of its key.
        f.Tips.push_back(s.String(key));
    }
    TipsForDayImages& images = Images.TipsForDay;
    s.Strips({{"Close", &images.Close}, {"Close2", &images.Close2}, {"Next", &images.Next}, {"Check", &images.Check}});
}

void CSkinData::LoadMainDlg() {
    SectionReader s(*this, "MainDlg");
    MainDlgFace& f = Face.MainDlg;
    f.Main_Dialog = PicturePath("Main_Dialog");
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    // SubFram_Min and SubFram_Max are kept here in main window coordinates. LoadView reads the
    // same two keys again for itself, so it does not depend on this loader having run first.
    s.Rects({{"Title", &f.Title}, {"TitleButSkins", &f.TitleButSkins}, {"TitleButTop", &f.TitleButTop},
             {"TitleButHelp", &f.TitleButHelp}, {"TitleButMin", &f.TitleButMin},
             {"TitleButClose", &f.TitleButClose}, {"ToolButLock", &f.ToolButLock},
             {"ToolButHideComputer", &f.ToolButHideComputer}, {"ToolButPopup", &f.ToolButPopup},
             {"ToolButSpyware", &f.ToolButSpyware}, {"ToolButHelp", &f.ToolButHelp},
             {"NavButMonitor", &f.NavButMonitor}, {"NavButAcl", &f.NavButAcl}, {"NavButLog", &f.NavButLog},
             {"ToolButHide_Top", &f.ToolButHide_Top}, {"ToolButHide_Bottom", &f.ToolButHide_Bottom},
             {"ToolButAclWeb", &f.ToolButAclWeb}, {"ToolButAclPopup", &f.ToolButAclPopup},
             {"ToolButZVSetExcept", &f.ToolButZVSetExcept}, {"ToolButZVRestore", &f.ToolButZVRestore},
             {"ToolButOption", &f.ToolButOption}, {"TitleButAbout", &f.TitleButAbout},
             {"SubFram_Min", &f.SubFram_Min}, {"SubFram_Max", &f.SubFram_Max}});
    // These two switches have no default other than 0: a skin without the keys loads both as off.
    // SaveHideComputer and SaveShowWarnDialog write the same keys.
    f.HideComputer = s.Int("HideComputer");
    f.bShowWarnDialog = s.Int("bShowWarnDialog");
    MainDlgImages& i = Images.MainDlg;
    s.Strips({{"Skin", &i.Skin}, {"TitleButHelp", &i.TitleButHelp}, {"Min", &i.Min}, {"Top", &i.Top},
              {"Close", &i.Close}, {"Lock", &i.Lock}, {"HideComputer", &i.HideComputer}, {"Popup", &i.Popup},
              {"Spyware", &i.Spyware}, {"Help", &i.Help}, {"Monitor", &i.Monitor}, {"AclApp", &i.AclApp},
              {"Log", &i.Log}, {"Hide", &i.Hide}, {"Option", &i.Option}, {"AclWeb", &i.AclWeb},
              {"AclPopup", &i.AclPopup}, {"ZV_SetExcept", &i.ZV_SetExcept}, {"ZV_Restore", &i.ZV_Restore},
              {"About", &i.About}});
}

// Turns a view's host coordinates into page coordinates. With SubFram_Min "10,80,300,200" the page
// is {0, 0, 300, 200} and the origin (10, 80), so List_Min "20,100,280,160" is read as {20, 100,
// 300, 260} and kept as {10, 20, 290, 180}.
void CSkinData::LoadView(const char* section, ViewFace& view, bool withMeter) {
    // Started at zero because a failed read leaves its rectangle alone: without the frame keys the
    // page sizes are empty and the lists are not moved.
    RECT compact{}, expanded{};
    ReadRect("MainDlg", "SubFram_Min", compact);
    ReadRect("MainDlg", "SubFram_Max", expanded);
    view.PageMin = SizeOf(compact);
    view.PageMax = SizeOf(expanded);
    // Every rectangle of a view, the expanded list included, is written relative to
    // the main window and moved by the compact frame's corner.
    SectionReader s(*this, section);
    POINT origin = TopLeft(compact);
    // This key in the view's section is the meter's place on the page; its colours and inner
    // positions come from the section of the same name, read by LoadFluxFram.
    if (withMeter) s.MovedRect("FluxFram", view.FluxFram, origin);
    s.MovedRects(origin, {{"List_Min", &view.List_Min}, {"List_Max", &view.List_Max}});
    s.Color("List_Bk_Color", view.List_Bk_Color);
    if (withMeter) LoadFluxFram();
}

// Fills the single Face.FluxFram and Images.FluxFram rather than anything in a ViewFace. Positions
// are stored as written, with no origin taken off.
void CSkinData::LoadFluxFram() {
    SectionReader s(*this, "FluxFram");
    FluxFramFace& f = Face.FluxFram;
    s.Color("TextColor", f.TextColor);
    f.RectCount = s.Int("RectCount");
    f.ItemValue = s.Int("ItemValue");
    f.bOwnerDraw = s.Int("bOwnerDraw");
    s.Color("In_Color", f.In_Color);
    s.Color("InLight_Color", f.InLight_Color);
    s.Color("Out_Color", f.Out_Color);
    s.Color("OutLight_Color", f.OutLight_Color);
    f.bHaveBkPicture = s.Int("bHaveBkPicture");
    f.RightWidth = s.Int("RightWidth");
    s.Color("LeftBK_Color", f.LeftBK_Color);
    s.Color("RightBK_Color", f.RightBK_Color);
    s.Point("RectangleSize", f.RectangleSize);
    s.Point("TriangleSize", f.TriangleSize);
    s.Point("ptLeftText_In", f.ptLeftText_In);
    s.Point("ptLeftText_Out", f.ptLeftText_Out);
    s.Point("ptLeft_In", f.ptLeft_In);
    s.Point("ptLeft_Out", f.ptLeft_Out);
    s.Point("ptRight_In", f.ptRight_In);
    s.Point("ptRight_Out", f.ptRight_Out);
    s.Point("ptRightText_In", f.ptRightText_In);
    s.Point("ptRightText_Out", f.ptRightText_Out);
    s.Rects({{"Right_Data_In", &f.Right_Data_In}, {"Right_Data_Out", &f.Right_Data_Out}});
    FluxFramImages& i = Images.FluxFram;
    s.Strips({{"Background", &i.Background}, {"In", &i.In}, {"InLight", &i.InLight},
              {"In_Triangle", &i.In_Triangle}, {"Out", &i.Out}, {"OutLight", &i.OutLight},
              {"Out_Triangle", &i.Out_Triangle}});
}

// Writes through f and i alone, so the caller decides which dialog is filled; pass a face and an
// images block that belong to the same section.
void CSkinData::LoadAclList(const char* section, const char* pictureKey, AclListFace& f, AclListImages& i) {
    SectionReader s(*this, section);
    s.Rect("Dlg", f.Dlg);
    f.Picture = PicturePath(pictureKey);
    s.Point("Radius", f.Radius);
    s.Rects({{"TitleButHelp", &f.TitleButHelp}, {"Close", &f.Close}, {"ButAdd", &f.ButAdd},
             {"ButDel", &f.ButDel}, {"ButFinish", &f.ButFinish}, {"RadioPass", &f.RadioPass},
             {"RadioQuery", &f.RadioQuery}, {"Combox", &f.Combox}, {"Label_Pass", &f.Label_Pass},
             {"Label_Query", &f.Label_Query}, {"Label_Default", &f.Label_Default}, {"List", &f.List}});
    s.Color("List_Bk_Color", f.List_Bk_Color);
    // "Radio" is read twice because each of the two radio buttons has its own strip field, and
    // both are cut from the same place on the sheet.
    s.Strips({{"TitleButHelp", &i.TitleButHelp}, {"Close", &i.Close}, {"Add", &i.Add}, {"Del", &i.Del},
              {"Finish", &i.Finish}, {"Radio", &i.Radio[0]}, {"Radio", &i.Radio[1]}});
}

void CSkinData::LoadOptionDlg() {
    SectionReader s(*this, "OptionDlg");
    OptionDlgFace& f = Face.OptionDlg;
    s.Rect("Dlg", f.Dlg);
    f.Option_Dialog = PicturePath("Option_Dialog");
    s.Point("Radius", f.Radius);
    // Sub_Fram stays in the option window's coordinates here; LoadOptionPage reads it again to
    // derive each page's size and origin.
    s.Rects({{"TitleButHelp", &f.TitleButHelp}, {"But_Close", &f.But_Close}, {"SubBut_system", &f.SubBut_system},
             {"SubBut_Firewall", &f.SubBut_Firewall}, {"SubBut_Popup", &f.SubBut_Popup},
             {"SubBut_Spyware", &f.SubBut_Spyware}, {"Sub_Fram", &f.Sub_Fram}});
    OptionDlgImages& i = Images.OptionDlg;
    s.Strips({{"TitleButHelp", &i.TitleButHelp}, {"Close", &i.Close}, {"System", &i.System},
              {"Firewall", &i.Firewall}, {"Popup", &i.Popup}, {"Spyware", &i.Spyware}});
}

// Common part of the option pages. With Sub_Fram "100,40,300,200" the page is {0, 0, 300, 200},
// and But_Ok "220,200,60,20" moves from {220, 200, 280, 220} to {120, 160, 180, 180}. The caller
// must keep checks within the length of images.Check, as the loop does not test it.
void CSkinData::LoadOptionPage(const char* section, COLORREF& color, RECT& page, RectKeys rects,
                               OptionPageImages& images, int checks) {
    RECT frame{};
    ReadRect("OptionDlg", "Sub_Fram", frame);
    SectionReader s(*this, section);
    page = SizeOf(frame);
    s.Color("Color", color);
    s.MovedRects(TopLeft(frame), rects);
    // Each slot receives the same sheet rectangle; a count of 0 skips the key and leaves the slots
    // as they were.
    for (int slot = 0; slot < checks; ++slot) s.Strip("Check", images.Check[slot]);
    s.Strips({{"Apply", &images.Apply}, {"Ok", &images.Ok}, {"Cancel", &images.Cancel}});
}

void CSkinData::LoadOptionSystem() {
    OptionSystemFace& f = Face.Option_System_Dlg;
    LoadOptionPage("Option_System_Dlg", f.Color, f.Page,
                   {{"Check_AutoStart", &f.Check_AutoStart}, {"Check_Welcome", &f.Check_Welcome},
                    {"Check_Update", &f.Check_Update}, {"Check_UpdateSpyware", &f.Check_UpdateSpyware},
                    {"Label_AutoStart", &f.Label_AutoStart}, {"Label_Welcome", &f.Label_Welcome},
                    {"Label_Update", &f.Label_Update}, {"Label_UpdateSpyware", &f.Label_UpdateSpyware},
                    {"But_Apply", &f.But_Apply}, {"But_Ok", &f.But_Ok}, {"But_Cancel", &f.But_Cancel}},
                   Images.Option_System_Dlg, 2);
    // The update switches live in the version file, not in the skin, so changing skins does not
    // change them. The explicit path overrides the face file in ReadInt, and a missing file or key
    // gives 0.
    CString versionFile = GetVersionFilePath();
    f.AutoUpdateProgram = ReadInt("mainapp", "autoupdate", versionFile);
    f.AutoUpdateDefinitions = ReadInt("zv.dat", "autoupdate", versionFile);
}

void CSkinData::LoadOptionFirewall() {
    OptionFirewallFace& f = Face.Option_Firewall_Dlg;
    LoadOptionPage("Option_Firewall_Dlg", f.Color, f.Page,
                   {{"Check_Log", &f.Check_Log}, {"Check_Sound", &f.Check_Sound},
                    {"Check_Message", &f.Check_Message}, {"Check_Stealth", &f.Check_Stealth},
                    {"Label_Log", &f.Label_Log}, {"Label_Sound", &f.Label_Sound}, {"Label_Message", &f.Label_Message},
                    {"Label_Stealth", &f.Label_Stealth}, {"Label_Log_Unit", &f.Label_Log_Unit},
                    {"Combox_LogSize", &f.Combox_LogSize}, {"But_Apply", &f.But_Apply}, {"But_Ok", &f.But_Ok},
                    {"But_Cancel", &f.But_Cancel}},
                   Images.Option_Firewall_Dlg, 3);
}

void CSkinData::LoadOptionPopup() {
    OptionPopupFace& f = Face.Option_Popup_Dlg;
    LoadOptionPage("Option_Popup_Dlg", f.Color, f.Page,
                   {{"Check_Sound", &f.Check_Sound}, {"Check_Message", &f.Check_Message},
                    {"Label_Sound", &f.Label_Sound}, {"Label_Message", &f.Label_Message},
                    {"But_Apply", &f.But_Apply}, {"But_Ok", &f.But_Ok}, {"But_Cancel", &f.But_Cancel}},
                   Images.Option_Popup_Dlg, 2);
}

// This page has edit fields and no check boxes, hence the 0 for the number of check strips.
void CSkinData::LoadOptionSpyware() {
    OptionSpywareFace& f = Face.Option_Spyware_Dlg;
    LoadOptionPage("Option_Spyware_Dlg", f.Color, f.Page,
                   {{"Edit_AutoScan", &f.Edit_AutoScan}, {"Edit_Backup", &f.Edit_Backup},
                    {"Label_AutoScan", &f.Label_AutoScan}, {"Label_Backup", &f.Label_Backup},
                    {"But_Apply", &f.But_Apply}, {"But_Ok", &f.But_Ok}, {"But_Cancel", &f.But_Cancel}},
                   Images.Option_Spyware_Dlg, 0);
}

void CSkinData::LoadMenuEditApp() {
    SectionReader s(*this, "MenuEdit_App");
    MenuEditAppFace& f = Face.MenuEdit_App;
    f.RightMenu_AppEdit = PicturePath("RightMenu_AppEdit");
    f.AppInfo = PicturePath("AppInfo");
    // One section describes two forms of the window: each has its own outline and its own Cancel
    // position, while the remaining positions and both button strips are shared.
    s.Rects({{"Dlg_AclApp", &f.Dlg_AclApp}, {"Dlg_Monitor", &f.Dlg_Monitor}});
    s.Point("Radius", f.Radius);
    s.Rects({{"Label_Group_Info1", &f.Label_Group_Info1}, {"Label_Group_Info2", &f.Label_Group_Info2},
             {"Label_Group_Info3", &f.Label_Group_Info3}, {"Icon", &f.Icon}, {"Label_Product", &f.Label_Product},
             {"Label_FileName", &f.Label_FileName}, {"Label_Product_version", &f.Label_Product_version},
             {"Label_Create_Date", &f.Label_Create_Date}, {"Label_File_Size", &f.Label_File_Size},
             {"Product", &f.Product}, {"FileName1", &f.FileName1}, {"FileName2", &f.FileName2},
             {"Product_version", &f.Product_version}, {"Create_Date", &f.Create_Date},
             {"File_Size", &f.File_Size}, {"Label_Access_Right", &f.Label_Access_Right},
             {"Label_Lock_Right", &f.Label_Lock_Right}, {"Access_Right", &f.Access_Right},
             {"Lock_Right", &f.Lock_Right}, {"Label_Memo", &f.Label_Memo}, {"But_Delete", &f.But_Delete},
             {"But_Cancel_AclApp", &f.But_Cancel_AclApp}, {"But_Cancel_Monitor", &f.But_Cancel_Monitor}});
    s.Strips({{"Delete", &Images.MenuEdit_App.Delete}, {"Cancel", &Images.MenuEdit_App.Cancel}});
}

// Reads nothing from the button file: the section supplies a background, a colour and positions,
// but no button strips. LoadBlockMessagePopup is built the same way.
void CSkinData::LoadBlockMessageApp() {
    SectionReader s(*this, "Block_Message_App");
    BlockMessageAppFace& f = Face.Block_Message_App;
    f.Msg_App_Site_Dialog = PicturePath("Msg_App_Site_Dialog");
    s.Color("Color", f.Color);
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    s.Rects({{"Label_Group_Info", &f.Label_Group_Info}, {"Icon", &f.Icon}, {"Label_Product", &f.Label_Product},
             {"Label_Local_Port", &f.Label_Local_Port}, {"Label_Remote_Site", &f.Label_Remote_Site},
             {"Label_Remote_Port", &f.Label_Remote_Port}, {"Local_Port", &f.Local_Port},
             {"Remote_Site", &f.Remote_Site}, {"Remote_Port", &f.Remote_Port}});
}

void CSkinData::LoadBlockMessagePopup() {
    SectionReader s(*this, "Block_Message_Popup");
    BlockMessagePopupFace& f = Face.Block_Message_Popup;
    f.Msg_Popup_Dialog = PicturePath("Msg_Popup_Dialog");
    s.Color("Color", f.Color);
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    s.Rects({{"GroupInfo", &f.GroupInfo}, {"Icon", &f.Icon}, {"Source_Site", &f.Source_Site},
             {"PopupURL", &f.PopupURL}, {"PopupURL_V", &f.PopupURL_V}});
}

void CSkinData::LoadQueryApp() {
    SectionReader s(*this, "Query_AppDlg");
    QueryAppFace& f = Face.Query_AppDlg;
    // The new and repeat forms each have a background, an outline and a pair of button positions.
    // The labels, check boxes and strips below are common to both, so a change to those affects
    // both forms.
    f.Query_App_Dialog_New = PicturePath("Query_App_Dialog_New");
    f.Query_App_Dialog_Repeat = PicturePath("Query_App_Dialog_Repeat");
    s.Color("Color", f.Color);
    s.Rects({{"Dlg_New", &f.Dlg_New}, {"Dlg_Repeat", &f.Dlg_Repeat}});
    s.Point("Radius", f.Radius);
    s.Rects({{"GroupInfo", &f.GroupInfo}, {"Icon", &f.Icon}, {"ProductName", &f.ProductName},
             {"LocalPort", &f.LocalPort}, {"RemoteSite", &f.RemoteSite}, {"RemotePort", &f.RemotePort},
             {"LocalPort_V", &f.LocalPort_V}, {"RemoteSite_V", &f.RemoteSite_V},
             {"RemotePort_V", &f.RemotePort_V}, {"Check_LockPass", &f.Check_LockPass},
             {"Label_LockPass", &f.Label_LockPass}, {"Check_Save", &f.Check_Save}, {"Label_Save", &f.Label_Save},
             {"But_Pass_New", &f.But_Pass_New}, {"But_Block_New", &f.But_Block_New},
             {"But_Pass_Repeat", &f.But_Pass_Repeat}, {"But_Block_Repeat", &f.But_Block_Repeat}});
    QueryImages& i = Images.Query_AppDlg;
    // Both check slots get the same strip, one for each of the two check boxes placed above.
    s.Strips({{"Check", &i.Check[0]}, {"Check", &i.Check[1]}, {"Pass", &i.Pass}, {"Block", &i.Block}});
}

void CSkinData::LoadQueryWeb() {
    SectionReader s(*this, "Query_WebDlg");
    QueryWebFace& f = Face.Query_WebDlg;
    s.Color("Color", f.Color);
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    s.Rects({{"GroupInfo", &f.GroupInfo}, {"Icon", &f.Icon}, {"ProductName", &f.ProductName},
             {"RemoteSite", &f.RemoteSite}, {"RemoteSite_V", &f.RemoteSite_V}, {"Check_Save", &f.Check_Save},
             {"Label_Save", &f.Label_Save}, {"But_Pass", &f.But_Pass}, {"But_Block", &f.But_Block}});
    QueryImages& i = Images.Query_WebDlg;
    // This dialog places a single check box, so slot 0 alone is filled and Check[1] keeps whatever
    // it held.
    s.Strips({{"Check", &i.Check[0]}, {"Pass", &i.Pass}, {"Block", &i.Block}});
}

void CSkinData::LoadQueryPopup() {
    SectionReader s(*this, "Query_PopupDlg");
    QueryPopupFace& f = Face.Query_PopupDlg;
    s.Color("Color", f.Color);
    s.Rect("Dlg", f.Dlg);
    s.Point("Radius", f.Radius);
    s.Rects({{"GroupInfo", &f.GroupInfo}, {"Icon", &f.Icon}, {"Source_Site", &f.Source_Site},
             {"PopupURL", &f.PopupURL}, {"PopupURL_V", &f.PopupURL_V}, {"Check_Sound", &f.Check_Sound},
             {"Check_Save", &f.Check_Save}, {"Label_Sound", &f.Label_Sound}, {"Label_Save", &f.Label_Save},
             {"But_Pass", &f.But_Pass}, {"But_Block", &f.But_Block}});
    QueryImages& i = Images.Query_PopupDlg;
    s.Strips({{"Check", &i.Check[0]}, {"Check", &i.Check[1]}, {"Pass", &i.Pass}, {"Block", &i.Block}});
}

// Three outlines and three inner frames share one background and one Close button. The frames are
// kept in the host's coordinates; LoadAppEdit and LoadSiteEdit read them again to find their
// page's corner.
void CSkinData::LoadEditDlg() {
    SectionReader s(*this, "EditDlg");
    EditDlgFace& f = Face.EditDlg;
    f.Edit_Dialog = PicturePath("Edit_Dialog");
    s.Point("Radius", f.Radius);
    s.Rects({{"Dlg_App", &f.Dlg_App}, {"Dlg_Web", &f.Dlg_Web}, {"Dlg_Popup", &f.Dlg_Popup},
             {"But_Close", &f.But_Close}, {"Label_Info", &f.Label_Info}, {"Sub_Fram_App", &f.Sub_Fram_App},
             {"Sub_Fram_Web", &f.Sub_Fram_Web}, {"Sub_Fram_Popup", &f.Sub_Fram_Popup}});
    s.Strip("Close", Images.EditDlg.Close);
}

// Unlike the option pages, the page outline is not taken from the frame but from the section's own
// "Dlg", which is moved like the controls. With the frame's corner at (8, 30), a Dlg of
// "8,30,280,150" is kept as {0, 0, 280, 150}.
void CSkinData::LoadAppEdit() {
    RECT frame{};
    ReadRect("EditDlg", "Sub_Fram_App", frame);
    SectionReader s(*this, "AppEditDlg");
    AppEditFace& f = Face.AppEditDlg;
    s.Color("Color", f.Color);
    s.MovedRects(TopLeft(frame),
                 {{"Dlg", &f.Dlg}, {"Label_App", &f.Label_App}, {"Combox_App", &f.Combox_App},
                  {"But_App", &f.But_App}, {"Label_Right", &f.Label_Right}, {"Combox_Right", &f.Combox_Right},
                  {"Label_LockRight", &f.Label_LockRight}, {"Combox_LockRight", &f.Combox_LockRight},
                  {"But_Ok", &f.But_Ok}, {"But_Cancel", &f.But_Cancel}});
    AppEditImages& i = Images.AppEditDlg;
    s.Strips({{"Application", &i.Application}, {"Ok", &i.Ok}, {"Cancel", &i.Cancel}});
}

// frameKey picks the frame in "EditDlg" that belongs to section; a mismatched pair would move the
// controls by the wrong corner. If the frame is missing the origin is (0, 0) and the positions
// stay as written.
void CSkinData::LoadSiteEdit(const char* section, const char* frameKey, SiteEditFace& f, SiteEditImages& i) {
    RECT frame{};
    ReadRect("EditDlg", frameKey, frame);
    SectionReader s(*this, section);
    s.Color("Color", f.Color);
    s.MovedRects(TopLeft(frame),
                 {{"Dlg", &f.Dlg}, {"Label_WebSite", &f.Label_WebSite}, {"Edit_WebSite", &f.Edit_WebSite},
                  {"Label_Right", &f.Label_Right}, {"Combox_Right", &f.Combox_Right},
                  {"Label_Memo", &f.Label_Memo}, {"Edit_Memo", &f.Edit_Memo}, {"But_Ok", &f.But_Ok},
                  {"But_Cancel", &f.But_Cancel}});
    s.Strips({{"Ok", &i.Ok}, {"Cancel", &i.Cancel}});
}

void CSkinData::LoadGridCell() {
    SectionReader s(*this, "Grid_Cell");
    GridSkinBlock& f = Face.Grid_Cell;
    s.Color("Cell_Color", f.Cell_Color);
    s.Color("Cell_Text_Color", f.Cell_Text_Color);
    s.Color("Cell_Sel_Color", f.Cell_Sel_Color);
    s.Color("Cell_Sel_Text_Color", f.Cell_Sel_Text_Color);
    s.Color("Grid_Line_Color", f.Grid_Line_Color);
    // "Shut", "Check" and "Radio" appear here and again in the strips below under the same section
    // name. These come from the face file and those from the button file, so the two sets are
    // independent values.
    s.Rects({{"Shut", &f.Shut}, {"Check", &f.Check}, {"Radio", &f.Radio}, {"Shut_Active", &f.Shut_Active},
             {"Check_Active", &f.Check_Active}, {"Radio_Active", &f.Radio_Active}});
    GridButtonBlock& i = Images.Grid_Cell;
    s.Strips({{"Shut", &i.Shut}, {"Radio", &i.Radio}, {"Check", &i.Check}});
}
