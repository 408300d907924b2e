#include "UpdateDlg.h"

#include "../resources/UpDateRes.h"
#include "CheckDue.h"
#include "PathRules.h"
#include "ReleaseChoice.h"
#include "ReleaseSignature.h"
#include "UpdaterMessages.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr int kMaxFetchRetries = 3;
constexpr UINT_PTR kWatchTimerId = 1;
constexpr UINT kWatchTimerPeriodMs = 1000;
// A server that sends nothing for this long has stalled; the download counts as failed.
constexpr DWORD kStallLimitMs = 60 * 1000;
// No download may take longer, however steadily a server trickles its bytes.
constexpr DWORD kDownloadTimeLimitMs = 30 * 60 * 1000;
// A release description file is a few sections of short keys.
constexpr ULONG kMaxReleaseFileBytes = 1024 * 1024;
// Well above any release of the programs or their definitions.
constexpr ULONG kMaxPayloadBytes = 128 * 1024 * 1024;
// Lower limits (in milliseconds, in bytes), for tests.
constexpr const char* kTimeLimitSetting = "UPDATE_DOWNLOAD_TIME_LIMIT_MS";
constexpr const char* kSizeLimitSetting = "UPDATE_DOWNLOAD_SIZE_LIMIT";
// How long ending the dialog waits for a stopped worker before leaving it behind.
constexpr DWORD kStopWaitMs = 5 * 1000;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The limit, or a lower one that the setting gives; a setting never raises it.
DWORD LoweredLimit(const char* setting, DWORD limit) {
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA(setting, text, sizeof text);
    const unsigned long lowered = length > 0 && length < sizeof text ? std::strtoul(text, nullptr, 10) : 0;
    return lowered > 0 && lowered < limit ? static_cast<DWORD>(lowered) : limit;
}

}  // namespace

CUpdateDlg::CUpdateDlg(CWnd* parent)
    : CDialog(IDD_UPDATE_DIALOG, parent),
      m_timeLimitMs(LoweredLimit(kTimeLimitSetting, kDownloadTimeLimitMs)),
      m_releaseFileLimit(LoweredLimit(kSizeLimitSetting, kMaxReleaseFileBytes)),
      m_payloadLimit(LoweredLimit(kSizeLimitSetting, kMaxPayloadBytes)),
      m_programDir(GetProgramDir()),
      m_today(FormatProfileDate(std::time(nullptr))) {
    m_versions.SetPath(m_programDir + "fileversion.ini");
}

CUpdateDlg::~CUpdateDlg() = default;

void CUpdateDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_STATUS_TEXT, m_statusText);
    DDX_Control(exchange, IDC_PERCENT_TEXT, m_percentText);
    DDX_Control(exchange, IDC_DOWNLOAD_PROGRESS, m_progress);
    DDX_Control(exchange, IDOK, m_button);
}

BOOL CUpdateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A run that finds nothing to download shows nothing: the window keeps no size
    // until a payload is fetched.
    GetWindowRect(&m_templateRect);
    MoveWindow(0, 0, 0, 0);
    SetWindowText(LoadText(IDS_UPDATE_TITLE));
    m_progress.SetRange(0, 100);
    SetTimer(kWatchTimerId, kWatchTimerPeriodMs, nullptr);
    NextComponent();
    return TRUE;
}

bool CUpdateDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_DOWNLOAD_DONE:
        OnDownloadDone(static_cast<UINT>(wParam));
        return true;
    case WM_DOWNLOAD_PROGRESS:
        OnDownloadProgress(static_cast<UINT>(wParam), reinterpret_cast<const ProgressInfo*>(lParam));
        return true;
    case WM_NEXT_STEP:
        NextComponent();
        return true;
    default:
        return CDialog::OnMessage(message, wParam, lParam, result);
    }
}

void CUpdateDlg::OnPaint() {
    CPaintDC dc(this);
}

void CUpdateDlg::OnOK() {
    StopDownloadAndWait();
    EndDialog(IDOK);
}

void CUpdateDlg::OnCancel() {
    StopDownloadAndWait();
    EndDialog(IDCANCEL);
}

void CUpdateDlg::OnClose() {
    StopDownloadAndWait();
    CDialog::OnClose();
}

void CUpdateDlg::OnTimer(UINT_PTR id) {
    if (id != kWatchTimerId || !IsDownloadRunning())
        return;
    const DWORD now = GetTickCount();
    if (now - m_lastReportTick > kStallLimitMs || now - m_downloadStartTick > m_timeLimitMs)
        GiveUpDownload();
}

// ---- the walk over the components ----

void CUpdateDlg::NextComponent() {
    for (;;) {
        if (!m_continue || !TakeComponent()) {
            EndRun();
            return;
        }
        RunStep();
        if (m_stage != kStageFinished)
            return;
    }
}

bool CUpdateDlg::TakeComponent() {
    if (m_sectionIndex == 0)
        m_sectionIndex = 2;
    // A component waiting for its download goes on where it stopped.
    if (m_stage != kStageFinished && m_sectionIndex > 2)
        return true;
    // The first section is the file's own ("copyright"), never a component.
    std::vector<std::string> sections = m_versions.GetSectionNames();
    if (m_sectionIndex > static_cast<int>(sections.size()))
        return false;
    m_section = sections[m_sectionIndex - 1];
    ++m_sectionIndex;
    if (m_stage == kStageStarted) {
        m_installedMain = m_versions.GetInt(kMainAppSection, "mainversion");
        m_installedMini = m_versions.GetInt(kMainAppSection, "miniversion");
    }
    m_isMainApp = m_section == kMainAppSection;
    m_component.Clear();
    m_release.Clear();
    DiscardDownload();
    ReadComponent(m_versions, m_section, m_component);
    return true;
}

void CUpdateDlg::RunStep() {
    switch (m_stage) {
    case kStageReleaseFile:
        OnReleaseFileFetched();
        break;
    case kStagePayload:
        OnPayloadFetched();
        break;
    default:
        CheckComponent();
        break;
    }
}

void CUpdateDlg::CheckComponent() {
    CString status;
    status.Format(LoadText(IDS_CHECKING), m_component.description.c_str());
    SetStatusText(status);
    m_stage = kStageFinished;
    if (!IsCheckDue())
        return;
    m_checkTimeBefore = m_component.checkTime;
    m_component.checkTime = m_today;
    SaveComponent();
    // Without an address the component has no update server: nothing to fetch.
    if (!m_component.autoUpdate || m_component.checkUrl.empty())
        return;
    m_retryCount = 1;
    // A download that cannot start would leave an invisible window waiting for ever:
    // it counts as a failed check of this component instead.
    if (!Fetch(m_component.checkUrl, kStageReleaseFile))
        FinishWithCheckDate();
}

void CUpdateDlg::OnReleaseFileFetched() {
    if (m_downloadedFile.empty()) {
        if (m_retryCount < kMaxFetchRetries) {
            ++m_retryCount;
            if (Fetch(m_component.checkUrl, kStageReleaseFile))
                return;
        }
        FinishWithCheckDate();
        return;
    }
    m_retryCount = 0;
    const bool found = FindRelease(m_downloadedFile, m_component, m_release);
    DiscardDownload();
    if (!found) {
        FinishWithCheckDate();
        return;
    }
    m_stage = kStageFinished;
    if (!m_consent && !AskToUpdate()) {
        m_continue = false;
        return;
    }
    m_consent = true;
    CString status;
    status.Format(LoadText(IDS_DOWNLOADING), m_component.description.c_str(), m_release.mainVersion,
                  m_release.miniVersion);
    SetStatusText(status);
    ShowDownloadWindow();
    if (!Fetch(m_release.downloadUrl, kStagePayload))
        RefuseRelease();
}

void CUpdateDlg::OnPayloadFetched() {
    m_stage = kStageFinished;
    // A stop may race the end of the download: a stopped run applies nothing.
    const bool verified = m_continue && InstallVerifiedPayload();
    DiscardDownload();
    if (verified || !m_continue)
        return;
    if (m_retryCount < kMaxFetchRetries) {
        ++m_retryCount;
        if (Fetch(m_release.downloadUrl, kStagePayload))
            return;
    }
    RefuseRelease();
}

bool CUpdateDlg::InstallVerifiedPayload() {
    PayloadFile payload;
    if (m_downloadedFile.empty() || !payload.Open(m_downloadedFile) || !VerifyDownloadedPayload(payload))
        return false;
    m_retryCount = 0;
    CString status;
    status.Format(LoadText(IDS_UPDATING), m_component.description.c_str());
    SetStatusText(status);
    if (!ConfirmInstall()) {
        m_continue = false;
        return true;
    }
    TakeNextCheck(m_release, m_component);
    ApplyResult result = ApplyRelease(m_release, payload);
    m_component.checkTime = m_today;
    // A failed release is not installed: only its check is recorded.
    if (result != kApplyFailed) {
        m_component.updateTime = m_today;
        m_component.mainVersion = m_release.mainVersion;
        m_component.miniVersion = m_release.miniVersion;
    }
    SaveComponent();
    if (result == kApplyFailed)
        ReportFailure(IDS_UPDATE_FAILED);
    return true;
}

void CUpdateDlg::FinishWithCheckDate() {
    m_retryCount = 0;
    m_component.checkTime = m_today;
    SaveComponent();
    m_stage = kStageFinished;
}

// Nothing of the release went in: the user who asked for it is told so, and the
// component keeps the check date it had, so the next run looks again.
void CUpdateDlg::RefuseRelease() {
    m_retryCount = 0;
    m_component.checkTime = m_checkTimeBefore;
    SaveComponent();
    m_stage = kStageFinished;
    ReportFailure(IDS_UPDATE_REFUSED);
}

void CUpdateDlg::ReportFailure(UINT textId) {
    SetStatusText(LoadText(IDS_UPDATE_FAILED));
    MessageBox(LoadText(textId), LoadText(IDS_UPDATE_TITLE), MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

bool CUpdateDlg::Fetch(const std::string& url, UpdateStage stage) {
    DiscardDownload();
    if (!StartDownload(url, stage == kStagePayload ? m_payloadLimit : m_releaseFileLimit))
        return false;
    m_stage = stage;
    return true;
}

void CUpdateDlg::DiscardDownload() {
    if (!m_downloadedFile.empty())
        DeleteFileA(m_downloadedFile.c_str());
    m_downloadedFile.clear();
}

void CUpdateDlg::EndRun() {
    m_section.clear();
    m_sectionIndex = 0;
    EndDialog(IDCANCEL);
}

bool CUpdateDlg::IsCheckDue() const {
    return ::IsCheckDue(m_component.checkTime, m_component.checkInterval, std::time(nullptr));
}

void CUpdateDlg::SaveComponent() {
    ::SaveComponent(m_versions, m_section, m_component, m_today);
}

bool CUpdateDlg::FindRelease(const std::string& releaseFile, const ComponentEntry& component, ReleaseEntry& release) {
    return ChooseRelease(releaseFile, m_isMainApp, m_installedMain, m_installedMini, component, release);
}

// Nothing of the release is verified yet, so the question is in the updater's own words.
bool CUpdateDlg::AskToUpdate() {
    CString question;
    question.Format(LoadText(IDS_UPDATE_QUESTION), m_component.description.c_str());
    return MessageBox(question, LoadText(IDS_UPDATE_TITLE), MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

// The publisher's words reach the user only now that they are verified; a release
// without any is installed on the first answer.
bool CUpdateDlg::ConfirmInstall() {
    return m_release.beforeInfo.empty() ||
           MessageBox(m_release.beforeInfo.c_str(), LoadText(IDS_UPDATE_TITLE),
                      MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

bool CUpdateDlg::VerifyDownloadedPayload(const PayloadFile& payload) const {
    std::vector<BYTE> publicKey;
    return ReadSmallFile(m_programDir + kPublisherKeyFile, publicKey, kMaxKeyFileBytes) &&
           VerifyPayload(publicKey, payload.Get(), m_section, m_release);
}

ApplyResult CUpdateDlg::ApplyRelease(const ReleaseEntry& release, const PayloadFile& payload) {
    ApplyResult result = ApplyPayloadActions(release, payload, m_programDir, m_runFolder.Get());
    if (result == kApplyCopied || result == kApplyOpened)
        SetStatusText(LoadText(IDS_UPDATE_DONE));
    // The closing words belong to a release that went in, not to a failed one.
    if ((release.action & kActionShowInfo) && result != kApplyFailed)
        MessageBox(release.afterInfo.c_str(), LoadText(IDS_AFTERINFO_CAPTION),
                   MB_OK | MB_ICONQUESTION | MB_SETFOREGROUND);
    return result;
}

void CUpdateDlg::ShowDownloadWindow() {
    ShowWindow(SW_HIDE);
    MoveWindow(&m_templateRect);
    CenterWindow();
    ShowWindow(SW_SHOW);
}

// ---- the download ----

bool CUpdateDlg::StartDownload(const std::string& url, ULONG maxBytes) {
    if (IsDownloadRunning()) {
        SetEvent(m_job->stopEvent);
        return false;
    }
    if (!IsDownloadUrl(url)) {
        MessageBox(LoadText(IDS_URL_INVALID), LoadText(IDS_DOWNLOAD_CAPTION), MB_OK | MB_ICONSTOP);
        SetButtonState(false);
        return false;
    }
    const std::string& folder = m_runFolder.Get();
    auto job = std::make_shared<DownloadJob>();
    job->window = GetSafeHwnd();
    job->serial = ++m_downloadSerial;
    job->url = url;
    job->path = folder + "download" + std::to_string(job->serial) + ".tmp";
    job->maxBytes = maxBytes;
    job->stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (folder.empty() || job->stopEvent == nullptr) {
        SetButtonState(false);
        return false;
    }
    m_progress.SetPos(0);
    m_percentText.SetWindowText("0%");
    m_worker.Attach(CreateDownloadThread(job));
    if (!m_worker.IsValid()) {
        SetButtonState(false);
        return false;
    }
    m_job = job;
    m_downloadStartTick = m_lastReportTick = GetTickCount();
    SetButtonState(true);
    ResumeThread(m_worker);
    return true;
}

void CUpdateDlg::OnDownloadProgress(UINT serial, const ProgressInfo* info) {
    // A download given up on may still report; only the running one moves the bar.
    if (!m_job || serial != m_job->serial)
        return;
    m_lastReportTick = GetTickCount();
    if (info == nullptr) {
        m_continue = false;
        return;
    }
    int percent = ProgressPercent(info->progress, info->maximum);
    if (percent < 0)
        return;
    m_progress.SetPos(percent);
    CString text;
    text.Format("%d%%", percent);
    m_percentText.SetWindowText(text);
}

void CUpdateDlg::OnDownloadDone(UINT serial) {
    // A worker given up on may still report long after; its download no longer counts.
    if (!m_job || serial != m_job->serial)
        return;
    WaitForSingleObject(m_worker, kStopWaitMs);
    m_worker.Close();
    m_downloadedFile = m_job->complete ? m_job->path : std::string();
    m_job.reset();
    PostMessage(WM_NEXT_STEP, 0, 0);
    SetButtonState(false);
}

void CUpdateDlg::StopDownloadAndWait() {
    m_continue = false;
    if (!IsDownloadRunning())
        return;
    SetEvent(m_job->stopEvent);
    // The worker may be sending its progress: serve sent messages while waiting, and
    // leave a worker stuck on a silent server behind rather than hang.
    DWORD start = GetTickCount();
    HANDLE worker = m_worker;
    while (GetTickCount() - start < kStopWaitMs) {
        DWORD left = kStopWaitMs - (GetTickCount() - start);
        if (MsgWaitForMultipleObjects(1, &worker, FALSE, left, QS_SENDMESSAGE) != WAIT_OBJECT_0 + 1)
            break;
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    LeaveDownload();
}

void CUpdateDlg::GiveUpDownload() {
    // The worker keeps its own reference to the job and sees its own event set.
    SetEvent(m_job->stopEvent);
    LeaveDownload();
    SetButtonState(false);
    PostMessage(WM_NEXT_STEP, 0, 0);
}

void CUpdateDlg::LeaveDownload() {
    m_worker.Close();
    // A worker still writing holds its file shared for deleting: the file goes as soon
    // as the worker lets go of it, at the end of the process at the latest.
    DeleteFileA(m_job->path.c_str());
    m_job.reset();
}

void CUpdateDlg::SetStatusText(const CString& text) {
    m_statusText.SetWindowText(text);
}

void CUpdateDlg::SetButtonState(bool busy) {
    m_button.SetWindowText(LoadText(busy ? IDS_STOP : IDS_FINISH));
}
