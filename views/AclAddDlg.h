// The rule editor: a modal skinned host with a title, a one-line prompt, a close button
// and a frame that shows one page, chosen by the host's mode. The application-rule page
// and the banned-site page fill their records for the caller to store; the pop-up
// exception page stores its record in the exception store itself. A page ends the host:
// IDOK after a valid OK, IDCANCEL on Cancel; the host's close button and Escape end it
// with IDCANCEL.
#pragma once

#include "AclEditPage.h"
#include "AclSet.h"
#include "../engine/AclFormat.h"
#include "../engine/AclPopupFile.h"
#include "../framework/Controls.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinRecords.h"

// Cleans a URL text typed into an editor page: leading spaces, then the first scheme
// prefix it begins with (compared case-sensitively, removed once), then leading spaces.
CString StripUrlScheme(const CString& text);

// What both site pages share: the URL and memo edits, the access combo box, three
// labels and OK and Cancel, laid out from the page's skin section.
class CSiteEditPage : public CAclEditPage {
public:
    static constexpr int UrlLimit = 63;

protected:
    CSiteEditPage(UINT templateId, UINT urlLabelId, UINT accessLabelId, int memoLimit);

    BOOL OnInitDialog() override;
    // Enter on OK or Cancel presses it; anywhere else in the page it is OK.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

    virtual const SiteEditFace& Face() const = 0;
    virtual const SiteEditImages& Images() const = 0;
    // The frame rectangle of the host in which the page lies, for its backdrop.
    virtual const RECT& FrameRect() const = 0;
    virtual void ShowRecord() = 0;

    // The cleaned URL text, or empty after telling the user that one is needed.
    CString ReadUrl();
    CString ReadMemo() const;

    CEdit m_url;
    CEdit m_memo;
    CComboBox m_access;

private:
    UINT m_urlLabelId;
    UINT m_accessLabelId;
    int m_memoLimit;
    CMyBitmapButton m_ok;
    CMyBitmapButton m_cancel;
    CSkinLabel m_labels[3]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};

class CAclWebSet : public CSiteEditPage {
public:
    static constexpr int MemoLimit = 50;
    CAclWebSet();
    // The caller writes the number before the run and reads the record after it.
    BannedSiteRecord& Record() { return m_record; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    const SiteEditFace& Face() const override;
    const SiteEditImages& Images() const override;
    const RECT& FrameRect() const override;
    void ShowRecord() override;

private:
    BannedSiteRecord m_record{};
};

class CAclPopupSet : public CSiteEditPage {
public:
    CAclPopupSet();
    void SetStore(CAclPopupFile* store) { m_store = store; }
    // After an IDOK run: the record as the store holds it.
    PopupAclRecord& Record() { return m_record; }

protected:
    void OnOK() override;
    const SiteEditFace& Face() const override;
    const SiteEditImages& Images() const override;
    const RECT& FrameRect() const override;
    void ShowRecord() override;

private:
    CAclPopupFile* m_store = nullptr;
    PopupAclRecord m_record{};
};

class CAclAddDlg : public CSkinDialog {
public:
    enum Mode : BYTE { ModeApplication = 0, ModeBannedSite = 1, ModePopup = 2 };
    enum TimerId : UINT_PTR { IDT_FOCUS_PAGE = 1 };

    explicit CAclAddDlg(CWnd* parent = nullptr);
    ~CAclAddDlg() override;

    void SetUp(const CString& title, const CString& prompt, BYTE mode);
    // The count of open modal windows that the tray icon reads; raised while the
    // editor's window exists. The main window sets it once.
    static void SetOpenModalCount(DWORD* count);

    CAclSet& AppPage() { return m_appPage; }
    CAclWebSet& WebPage() { return m_webPage; }
    CAclPopupSet& PopupPage() { return m_popupPage; }
    const CMyFileBitmap& Background() const { return m_background; }
    // The page of the mode, or null for a mode without one.
    CAclEditPage* Page();
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    // Enter in the editor is the page's OK.
    void OnOK() override;

private:
    BYTE m_mode = ModeBannedSite;
    CString m_title;
    CString m_prompt;
    CAclSet m_appPage;
    CAclWebSet m_webPage;
    CAclPopupSet m_popupPage;
    CMyFileBitmap m_background;
    CMyBitmapButton m_close;
    CSkinLabel m_promptLabel{0};
    CStatic m_frame;
    bool m_counted = false;
};
