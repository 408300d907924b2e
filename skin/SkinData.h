// The skin store: reads a skin folder's "FaceDatas.inf" and "ButsData.inf" into one
// fixed record per window, loads the three shared pictures, and writes back the few
// settings that live in the skin file and in "fileversion.ini".
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"
#include "MyFileBitmap.h"
#include "ProfileSnapshot.h"
#include "SkinRecords.h"

#include <initializer_list>
#include <utility>

class CSkinData {
public:
    // More tips than this are not read: a skin's "Count" must not decide how much
    // memory the program takes or how long start-up lasts.
    static constexpr int MaxTips = 1000;
    // Keys of a section and the record fields they fill.
    using RectKeys = std::initializer_list<std::pair<const char*, RECT*>>;

    CSkinData() = default;
    // Writes the current tip index back into the face file.
    virtual ~CSkinData();
    CSkinData(const CSkinData&) = delete;
    CSkinData& operator=(const CSkinData&) = delete;

    // Set by the application object, in this order, before Load.
    void SetSkinFolder(const CString& folder) { m_skinFolder = folder; }
    void SetFaceFilePath(const CString& path) { m_faceFilePath = path; }
    void SetButtonFilePath(const CString& path) { m_buttonFilePath = path; }
    // "fileversion.ini" of the program folder unless set (tests use their own).
    void SetVersionFilePath(const CString& path) { m_versionFilePath = path; }

    const CString& GetSkinFolder() const { return m_skinFolder; }
    const CString& GetFaceFilePath() const { return m_faceFilePath; }
    const CString& GetButtonFilePath() const { return m_buttonFilePath; }
    CString GetVersionFilePath() const;
    int GetHideComputer() const { return Face.MainDlg.HideComputer; }

    // Loads the pictures and fills every record; also the skin command's reload.
    // Nothing in a skin is fatal, so there is no failure result.
    int Load();

    // The value readers. A null file is the face file (the button file for
    // ReadButtonRect). The bool readers leave the destination unchanged when the
    // value is missing or malformed, except for the partial rectangle rule.
    CString ReadString(const char* section, const char* key, const char* file = nullptr) const;
    int ReadInt(const char* section, const char* key, const char* file = nullptr) const;
    bool ReadColor(const char* section, const char* key, COLORREF& color, const char* file = nullptr) const;
    bool ReadRect(const char* section, const char* key, RECT& rect, const char* file = nullptr) const;
    bool ReadButtonRect(const char* section, const char* key, RECT& rect, const char* file = nullptr) const;
    bool ReadPoint(const char* section, const char* key, POINT& point, const char* file = nullptr) const;

    // The setting writers; the first three return the profile write's result.
    BOOL SaveTipsShow(int show);
    BOOL SaveHideComputer(int hidden);
    BOOL SaveShowWarnDialog(int show);
    int SaveAutoUpdate(int program, int definitions);

    CMyFileBitmap Buttons;
    CMyFileBitmap ButtonsMask;
    CMyFileBitmap Welcome;
    SkinFaceRecords Face;
    SkinImageRecords Images;

private:
    CString PicturePath(const char* key) const;
    BOOL WriteFaceInt(const char* section, const char* key, int value) const;

    void LoadAboutDialog();
    void LoadTipsForDay();
    void LoadMainDlg();
    void LoadView(const char* section, ViewFace& view, bool withMeter);
    void LoadFluxFram();
    void LoadAclList(const char* section, const char* pictureKey, AclListFace& face, AclListImages& images);
    void LoadOptionDlg();
    void LoadOptionPage(const char* section, COLORREF& color, RECT& page, RectKeys rects, OptionPageImages& images,
                        int checks);
    void LoadOptionSystem();
    void LoadOptionFirewall();
    void LoadOptionPopup();
    void LoadOptionSpyware();
    void LoadMenuEditApp();
    void LoadBlockMessageApp();
    void LoadBlockMessagePopup();
    void LoadQueryApp();
    void LoadQueryWeb();
    void LoadQueryPopup();
    void LoadEditDlg();
    void LoadAppEdit();
    void LoadSiteEdit(const char* section, const char* frameKey, SiteEditFace& face, SiteEditImages& images);
    void LoadGridCell();

    CString m_faceFilePath;
    CString m_buttonFilePath;
    CString m_skinFolder;
    CString m_versionFilePath;
    // While Load runs: the files it reads, each read from disk once.
    CProfileSnapshot* m_snapshot = nullptr;
};

// The program's one skin store, for windows that are not handed one. The application
// object sets it at start-up; tests set their own. Null until set.
CSkinData* GetSkinStore();
void SetSkinStore(CSkinData* store);
