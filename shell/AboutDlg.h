// The About box: the product's name, the versions of the program and of the anti-spyware
// definition file from "fileversion.ini", and a link to the maker's site.
#pragma once

#include "../skin/HyperLink.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinLabel.h"

class CSkinData;

class CAboutDlg : public CSkinDialog {
public:
    explicit CAboutDlg(CSkinData* skin, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code) override;

    // A version file's mini version as the box shows it: at least four digits, a point
    // before the third, at most five characters ("1" gives "00.01").
    static CString FormatMiniVersion(CString mini);
    // "Version: %u.%s" of a component's main and mini versions, with "(%s)" of its
    // update date when the date is given.
    static CString FormatVersionLine(const CString& main, const CString& mini, const CString* updateTime);

    CSkinLabel m_family{0}, m_product{0}, m_version{0}, m_spyware{0}, m_spywareVersion{0};
    CSkinLabel m_updateInfo{0}, m_copyright{0}, m_company{0};
    CHyperLink m_webLink;
    CMyBitmapButton m_close, m_ok;

protected:
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void SetTexts();

    CSkinData* m_skin;
    CMyFileBitmap m_background;
};
