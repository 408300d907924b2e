/*
 * Shows a modal box with the product texts, two version lines and a web link, laid out and drawn
 * from the current skin. OnInitDialog sizes the window, lets SetTexts fill the labels and tie them
 * to their template controls, and only then moves them to the skin's rectangles. SetTexts reads
 * the versions through the skin object and has FormatVersionLine shape them. The skin is borrowed,
 * so it has to outlive the box.
 */
#include "AboutDlg.h"

#include "ShellTexts.h"
#include "../framework/Module.h"
#include "../resources/TessarineRes.h"
#include "../skin/SkinData.h"

#include <cstdlib>

CAboutDlg::CAboutDlg(CSkinData* skin, CWnd* parent) : CSkinDialog(IDD_ABOUT, parent), m_skin(skin) {}

BOOL CAboutDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const AboutDialogFace& face = m_skin->Face.About_Dialog;
    const AboutDialogImages& images = m_skin->Images.About_Dialog;
    MoveWindow(&face.Dlg);
    CenterWindow();
    // The box shows in the taskbar.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    m_dragParent = 0;
    m_routeKeyDown = true;
    SetIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_TESSARINE)), TRUE);
    SetWindowText(kAboutCaption);
    SetCaption(kAboutCaption);
    // Has to come before the placing below: SetTexts ties the label and link objects to their
    // windows, and without a window there is nothing to move.
    SetTexts();

    struct Placed {
        CWnd& control;
        const RECT& rect;
    } placed[] = {{m_family, face.Label_OstrevaneInfo},   {m_product, face.Label_OtherInfo},
                  {m_version, face.Label_Version},        {m_spyware, face.Label_SpywareInfo},
                  {m_spywareVersion, face.Label_SpywareVersion}, {m_updateInfo, face.Label_UpdateInfo},
                  {m_webLink, face.Label_WebURL},         {m_copyright, face.Label_Copyright},
                  {m_company, face.Label_Corporation}};
    for (Placed& p : placed) p.control.MoveWindow(&p.rect);
    PlaceSkinButtons(this,
                     {{m_close, IDCANCEL, face.But_Close, images.Close, true},
                      {m_ok, IDC_ABOUT_OK, face.But_Ok, images.Ok, false}},
                     &m_skin->Buttons, &m_skin->ButtonsMask);
    SetRoundRegion(face.Radius.x, face.Radius.y);
    return TRUE;
}

void CAboutDlg::SetTexts() {
    m_background.LoadFile(m_skin->Face.About_Dialog.About_Dialog);
    const CString versionFile = m_skin->GetVersionFilePath();
    auto read = [&](const char* section, const char* key) { return m_skin->ReadString(section, key, versionFile); };
    const CString programLine = FormatVersionLine(read("mainapp", "mainversion"), read("mainapp", "miniversion"), nullptr);
    const CString updateTime = read("zv.dat", "updatetime");
    const CString definitionsLine =
        FormatVersionLine(read("zv.dat", "mainversion"), read("zv.dat", "miniversion"), &updateTime);

    // The text pointers of the two version rows point into programLine and definitionsLine, so
    // those strings have to stay unchanged until the loop is done.
    struct Label {
        CSkinLabel& label;
        UINT id;
        const char* text;  // null: the template's text
    } labels[] = {{m_family, IDC_ABOUT_FAMILY, kAboutFamily},
                  {m_product, IDC_ABOUT_PRODUCT, kAboutProduct},
                  {m_version, IDC_ABOUT_VERSION, programLine},
                  {m_spyware, IDC_ABOUT_SPYWARE, nullptr},
                  {m_spywareVersion, IDC_ABOUT_SPYWARE_VERSION, definitionsLine},
                  {m_updateInfo, IDC_ABOUT_UPDATE_INFO, kAboutUpdateInfo},
                  {m_copyright, IDC_ABOUT_COPYRIGHT, kAboutCopyright},
                  {m_company, IDC_ABOUT_COMPANY, kAboutCompany}};
    for (Label& l : labels) {
        if (l.text) SetDlgItemText(l.id, l.text);
        l.label.Attach(l.id, this);
        l.label.m_transparent = 1;
    }
    m_webLink.SetURL(kAboutWebAddress);
    m_webLink.SubclassDlgItem(IDC_ABOUT_WEB_LINK, this);
}

BOOL CAboutDlg::OnCmdMsg(UINT id, int code) {
    // The button has its own id, so its click is turned into IDOK here. EndDialog then lets
    // DoModal return.
    if (id == IDC_ABOUT_OK && code == BN_CLICKED) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CSkinDialog::OnCmdMsg(id, code);
}

// "12" is padded to "0012" and becomes "00.12"; "12345" becomes "12.345" and is cut to "12.34".
CString CAboutDlg::FormatMiniVersion(CString mini) {
    while (mini.GetLength() < 4) mini = "0" + mini;
    mini.Insert(2, ".");
    return mini.Left(5);
}

// The main version goes through atoi, so an empty or non-numeric text counts as 0 and leading
// zeros vanish: "03" and "7" give "Version: 3.00.07".
CString CAboutDlg::FormatVersionLine(const CString& main, const CString& mini, const CString* updateTime) {
    const unsigned mainValue = static_cast<unsigned>(std::atoi(main));
    CString line;
    if (updateTime) {
        line.Format("Version: %u.%s(%s)", mainValue, FormatMiniVersion(mini).GetString(), updateTime->GetString());
    } else {
        line.Format("Version: %u.%s", mainValue, FormatMiniVersion(mini).GetString());
    }
    return line;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}
