#include "OstrevaneApp.h"

#include "HelpTopics.h"
#include "Install.h"
#include "PacketMonitor.h"
#include "Utility.h"
#include "../skin/SplashWnd.h"

#include <htmlhelp.h>

COstrevaneApp theApp;

namespace {

const char kMutexName[] = "{EA258B15-BF14-4e81-9A12-08E782806064}";
const char kHelpFileName[] = "TESSARINE.CHM";

const char kNoWinsock2[] = "System have not Winsock2.";
const char kLostComponents[] = "Tessarine has lost some components. please reinstall.";
const char kNoDriver[] = "Tessarine can't load driver module, please reinstall or restart computer\n";
const char kPopupFailed[] = "Fail to initialize Pop-Up Stopper.";
const char kPopupFileFailed[] = "Open Popup Acl file failed.";
const char kMonitorsFailed[] =
    "Can't get net-datas-packet, please restart your computer \nif you didn't restart it after install.";
const char kInstallFailed[] = "Fail to install.";
const char kRemoveFailed[] = "Fail to remove.";
const char kMainWindowFailed[] = "Fail to create the main window.";
const char kNoHelpFile[] = "Fail to open help file.";
const char kNoFilterExport[] = "There is not this function in the Vantok.dll.";
const char kNoFilterLibrary[] = "Vantok.dll is not found or denied access.";

const UINT kMainDialogId = 100;
const int kMainWindowEndCode = 2;

} // namespace

bool HandleCommandLine(const char* commandLine) {
    const CString line = commandLine ? commandLine : "";
    if (line == "-install") {
        const int result = InstallFilter(GetModuleFolder() + kFilterLibraryName);
        if (result != 0 && result != INSTALL_ALREADY_INSTALLED) AfxMessageBox(kInstallFailed);
        SetRunAtStartup(true);
        return false;
    }
    if (line == "-remove") {
        // Nothing installed is nothing to remove, unless the catalog still names a filter
        // library: the system's networking then depends on a file about to be deleted.
        const int result = UninstallFilter();
        if (result != INSTALL_DONE && (result != INSTALL_NO_PATH_NAME || CatalogNamesFilterLibrary()))
            AfxMessageBox(kRemoveFailed);
        SetRunAtStartup(false);
        return false;
    }
    return true;
}

COstrevaneApp::COstrevaneApp() = default;

// StartUp can end before the critical section is initialised, and deleting an uninitialised one is
// undefined; hence the flag.
COstrevaneApp::~COstrevaneApp() {
    if (m_criticalSectionReady) DeleteCriticalSection(&m_criticalSection);
}

BOOL COstrevaneApp::InitInstance() {
    return StartUp() ? TRUE : FALSE;
}

bool COstrevaneApp::StartUp() {
    // Comes before the instance check, so "-install" and "-remove" also work while the program is
    // running.
    if (!HandleCommandLine(m_lpCmdLine)) return false;

    m_mutex = CreateMutexA(nullptr, FALSE, kMutexName);
    // GetLastError must be read directly after CreateMutexA, before another call overwrites it.
    // The handle stays open for the run, because the name exists only as long as a handle does.
    if (m_mutex && GetLastError() == ERROR_ALREADY_EXISTS) return false;

    SetHelpFilePath(GetModuleFolder() + kHelpFileName);
    InitSkinFolders();

    if (!CheckComponents()) return false;
    // The result is ignored, since false is also the normal answer on systems that need no repair.
    RepairCatalog();
    if (!BindFilterDevice()) return false;
    InitSharedState();
    if (!LoadFilterHelper()) return false;

    InitializeCriticalSection(&m_criticalSection);
    m_criticalSectionReady = true;
    RegisterProcess();

    if (!LoadRuleFile()) return false;
    if (!OpenPopupFile()) {
        AfxMessageBox(kPopupFailed);
        return false;
    }
    // This and the next line read the rule file's header without a null test; LoadRuleFile has
    // made sure that it exists.
    AllowSplash();
    SetRunAtStartup(m_aclFile.GetHeader()->startWithWindows != 0);

    if (!CreateMainWindow()) return false;
    return StartMonitors();
}

bool COstrevaneApp::CheckComponents() {
    if (!CheckWinsock2()) {
        AfxMessageBox(kNoWinsock2);
        return false;
    }
    // Both values are written at the end of an installation, so one of another version, or one
    // that was never finished, stops here.
    if (!GetInstalledPath(nullptr) || !IsInstalledVersion()) {
        AfxMessageBox(kLostComponents);
        return false;
    }
    return true;
}

bool COstrevaneApp::BindFilterDevice() {
    HANDLE device = OpenFilterDevice();
    if (!device || !MapSharedState(device)) {
        AfxMessageBox(kNoDriver);
        return false;
    }
    return true;
}

// Needs a successful BindFilterDevice, as the pointer is not tested, and loaded skin data. The
// mask keeps the low 16 bits that fit the WORD.
void COstrevaneApp::InitSharedState() {
    m_sharedState->hideComputer = static_cast<WORD>(m_skinData.GetHideComputer() & 0xFFFF);
    m_sharedState->workMode = 1;
}

void COstrevaneApp::RegisterProcess() {
    // One byte more than GetModuleFileNameA may fill, and zeroed, so even a truncated path stays
    // terminated.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    QyIoBlock block{};
    block.arg1 = GetCurrentProcessId();
    // The block has 32 bits for the address, which suits a 32-bit process; the buffer is valid
    // only until this function returns.
    block.arg2 = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(path));
    QyIoControl(QYIO_REGISTER_PROCESS, &block);
}

bool COstrevaneApp::LoadRuleFile() {
    // Set before Load, so that the file object already has the entry point while it loads.
    m_aclFile.SetQyIoControl(QyIoControl);
    const int result = m_aclFile.Load();
    if (result != 0 || !m_aclFile.GetHeader()) {
        AfxMessageBox(CAclFile::GetErrorText(result));
        return false;
    }
    return true;
}

void COstrevaneApp::AllowSplash() {
    if (m_aclFile.GetHeader()->welcome == 0) return;
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    CSplashWnd::SetEnabled(commandLine.m_bShowSplash != FALSE);
}

// A window that could not build itself (its views included) is not left for the
// monitors to post to: start-up ends.
bool COstrevaneApp::CreateMainWindow() {
    if (!m_mainDlg.Create(kMainDialogId, nullptr) || !m_mainDlg.IsBuilt()) {
        m_mainDlg.DestroyWindow();
        AfxMessageBox(kMainWindowFailed);
        return false;
    }
    m_pMainWnd = &m_mainDlg;
    // Must come before StartMonitors: without targets the session monitor's messages are dropped
    // and pop-up requests are left waiting.
    SetMonitorTargets(m_mainDlg.GetMonitorTargets());
    m_mainDlg.ShowWindow(SW_HIDE);
    m_mainDlg.UpdateWindow();
    return true;
}

// The monitors start in order, and the first failure keeps the rest from starting. Those already
// running are recognised and stopped by ExitInstance.
bool COstrevaneApp::StartMonitors() {
    if (StartMonitor(QyIoControl) && StartMonitorPopup(&m_aclPopupFile) && StartUpdateNDS(&m_aclFile)) return true;
    AfxMessageBox(kMonitorsFailed);
    m_mainDlg.EndDialog(kMainWindowEndCode);
    return false;
}

int COstrevaneApp::InitSkinFolders() {
    char skinName[MAX_PATH] = {};
    const CString programFolder = GetModuleFolder();
    // The installer's "SkinName" is "Skins\Default\", so by default both branches name the same
    // folder, as Windows ignores case.
    m_skinFolder = GetSkinName(skinName) ? programFolder + skinName : programFolder + "Skins\\default\\";
    m_soundFolder = programFolder + "Sound\\";
    SetSkinStore(&m_skinData);
    m_skinData.SetSkinFolder(m_skinFolder);
    m_skinData.SetFaceFilePath(m_skinFolder + "FaceDatas.inf");
    m_skinData.SetButtonFilePath(m_skinFolder + "ButsData.inf");
    m_skinData.Load();
    return 0;
}

bool COstrevaneApp::OpenPopupFile() {
    if (m_aclPopupFile.Open(GetModuleFolder() + "aclpus.dat") != 0) {
        AfxMessageBox(kPopupFileFailed);
        return false;
    }
    // Done before StartMonitorPopup receives the file.
    m_aclPopupFile.Compact();
    return true;
}

BOOL COstrevaneApp::PreTranslateMessage(MSG* msg) {
    if (CSplashWnd::CheckInput(msg)) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

// Data 0x20064 gives "TESSARINE.CHM::/Html/getting_started.htm" after the program folder, the form
// HtmlHelp takes for a page inside a help file. Data without a topic does nothing.
void COstrevaneApp::WinHelp(DWORD data, UINT) {
    const char* topic = FindHelpTopic(data);
    if (!topic) return;
    const CString target = CString(GetHelpFilePath()) + topic;
    HWND owner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (!HtmlHelpA(owner, target, HH_DISPLAY_TOPIC, 0)) AfxMessageBox(kNoHelpFile);
}

int COstrevaneApp::ExitInstance() {
    Trace("ExitInstance()--Start", "OstrevaneApp");
    RepairCatalog();
    // Each stop waits for its thread to end. The resolver works on m_aclFile and the pop-up
    // monitor sends to a window, so both must be gone before those are.
    if (IsMonitorRunning()) StopMonitor();
    if (IsMonitorPopupRunning()) StopMonitorPopup();
    if (IsUpdateNDSRunning()) StopUpdateNDS();
    if (QyIoControl) {
        QyIoBlock workMode{};
        QyIoControl(QYIO_SET_WORK_MODE, &workMode);
        // The code used by RegisterProcess, now with process id 0 and no path. Both calls must
        // precede FreeLibrary, as the entry point lies in the library.
        QyIoBlock deregister{};
        QyIoControl(QYIO_REGISTER_PROCESS, &deregister);
    }
    if (m_filterLibrary) {
        FreeLibrary(m_filterLibrary);
        m_filterLibrary = nullptr;
        QyIoControl = nullptr;
    }
    if (m_sharedState) {
        // Must be read before UnmapSharedState, which sets it to 0 and drops the block.
        m_skinData.SaveHideComputer(m_sharedState->hideComputer);
        UnmapSharedState();
    }
    // Released after the filter and driver are let go, so until then a new instance still finds
    // the name and ends.
    if (m_mutex) {
        CloseHandle(m_mutex);
        m_mutex = nullptr;
    }
    Trace("ExitInstance()--End", "OstrevaneApp");
    return CWinApp::ExitInstance();
}

// The driver must accept the handshake before the block is requested. m_sharedState is set only
// from a successful answer, and a null address counts as failure.
bool COstrevaneApp::MapSharedState(HANDLE device) {
    DWORD returned = 0;
    DWORD handshake = 8;
    if (!DeviceIoControl(device, FILTER_HANDSHAKE, &handshake, sizeof handshake, nullptr, 0, &returned, nullptr))
        return false;
    m_sharedState = nullptr;
    DWORD request = 1;
    DWORD output[2] = {};
    if (!DeviceIoControl(device, FILTER_MAP_SHARED, &request, sizeof request, output, sizeof output, &returned,
                         nullptr))
        return false;
    m_sharedState = reinterpret_cast<DriverSharedState*>(static_cast<UINT_PTR>(output[0]));
    return m_sharedState != nullptr;
}

// hideComputer is cleared while the block is still mapped; after the unmap request the pointer
// must not be used. A second call finds it null and does nothing.
void COstrevaneApp::UnmapSharedState() {
    if (!m_sharedState) return;
    m_sharedState->hideComputer = 0;
    HANDLE device = OpenFilterDevice();
    DWORD returned = 0;
    DeviceIoControl(device, FILTER_UNMAP_SHARED, m_sharedState, 0, nullptr, 0, &returned, nullptr);
    m_sharedState = nullptr;
    CloseHandle(device);
}

// Loads the library from "PathName", the same path that installation put into the catalog.
// m_filterLibrary and QyIoControl are set together, only after the export was found, so either
// both are valid or both are null.
bool COstrevaneApp::LoadFilterHelper() {
    char path[MAX_PATH + 1] = {};
    HMODULE library = GetInstalledPath(path) ? LoadLibraryA(path) : nullptr;
    if (!library) {
        AfxMessageBox(kNoFilterLibrary);
        return false;
    }
    auto entry = reinterpret_cast<QyIoControlProc>(reinterpret_cast<void*>(GetProcAddress(library, "QyIoControl")));
    if (!entry) {
        FreeLibrary(library);
        AfxMessageBox(kNoFilterExport);
        return false;
    }
    m_filterLibrary = library;
    QyIoControl = entry;
    return true;
}
