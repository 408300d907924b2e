// The update dialog: it owns the whole update state and walks the components of
// "fileversion.ini" as a step machine driven by its own messages.
#pragma once

#include "../framework/Framework.h"
#include "ApplyActions.h"
#include "DownloadWorker.h"
#include "ProfileFile.h"
#include "ReleaseTypes.h"
#include "RunFolder.h"

#include <memory>
#include <string>

// The values are not consecutive: 1 and 4 have no enumerator, so adding one to a stage does not
// give the next.
enum UpdateStage : int {
    kStageStarted = 0,
    kStageReleaseFile = 2,
    kStagePayload = 3,
    kStageFinished = 5,
};

class CUpdateDlg : public CDialog {
public:
    explicit CUpdateDlg(CWnd* parent = nullptr);
    ~CUpdateDlg() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // The walk.
    void NextComponent();
    bool TakeComponent();
    void RunStep();
    void CheckComponent();
    void OnReleaseFileFetched();
    void OnPayloadFetched();
    // Puts the downloaded payload's release to the user and applies it, once the payload
    // is verified; false when it is not.
    bool InstallVerifiedPayload();
    void FinishWithCheckDate();
    void RefuseRelease();
    void ReportFailure(UINT textId);
    // Starts the download of stage; false when it cannot start.
    bool Fetch(const std::string& url, UpdateStage stage);
    // The downloaded file is used up: it goes.
    void DiscardDownload();
    void EndRun();

    bool IsCheckDue() const;
    void SaveComponent();
    bool FindRelease(const std::string& releaseFile, const ComponentEntry& component, ReleaseEntry& release);
    bool AskToUpdate();
    bool ConfirmInstall();
    bool VerifyDownloadedPayload(const PayloadFile& payload) const;
    ApplyResult ApplyRelease(const ReleaseEntry& release, const PayloadFile& payload);
    void ShowDownloadWindow();

    // The download.
    bool StartDownload(const std::string& url, ULONG maxBytes);
    void OnDownloadProgress(UINT serial, const ProgressInfo* info);
    void OnDownloadDone(UINT serial);
    bool IsDownloadRunning() const { return m_worker.IsValid(); }
    void StopDownloadAndWait();
    void GiveUpDownload();
    // Gives up on the running download: its worker may go on alone, its file goes.
    void LeaveDownload();

    void SetStatusText(const CString& text);
    void SetButtonState(bool busy);

    CStatic m_statusText;
    CStatic m_percentText;
    CProgressCtrl m_progress;
    CButton m_button;

    CHandle m_worker;
    std::shared_ptr<DownloadJob> m_job;
    UINT m_downloadSerial = 0;
    DWORD m_downloadStartTick = 0;
    DWORD m_lastReportTick = 0;
    const DWORD m_timeLimitMs;
    const ULONG m_releaseFileLimit;
    const ULONG m_payloadLimit;
    std::string m_downloadedFile;

    std::string m_programDir;
    CRunFolder m_runFolder;
    CProfileFile m_versions;
    std::string m_today;

    int m_sectionIndex = 0;
    std::string m_section;
    UpdateStage m_stage = kStageStarted;
    bool m_isMainApp = false;
    bool m_consent = false;
    bool m_continue = true;
    int m_retryCount = 0;
    int m_installedMain = 0;
    int m_installedMini = 0;
    ComponentEntry m_component;
    // The component's check date before this run's check: a refused release leaves it.
    std::string m_checkTimeBefore;
    ReleaseEntry m_release;
    CRect m_templateRect;
};
