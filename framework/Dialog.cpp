#include "Dialog.h"

#include "MessageBox.h"
#include "Module.h"
#include "ThreadState.h"
#include "WinThread.h"
#include "WndInternal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char kParseInteger[] = "Please enter an integer.";
const char kParseUnsigned[] = "Please enter a positive integer.";

thread_local HWND t_innermostModal = nullptr;
thread_local bool t_initDialogFailed = false;

// Every message of the dialog goes through the subclassed window procedure; the
// dialog manager's own procedure only asks for default processing.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

const DLGTEMPLATE* LoadDialogTemplate(UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

// Reads a whole decimal integer (blanks around it allowed) within [low, high].
bool ParseInteger(const CString& text, long long low, long long high, long long& value) {
    const char* start = text;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || parsed < low || parsed > high) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    value = parsed;
    return true;
}

CString ControlText(HWND control) {
    CString text;
    const int length = ::GetWindowTextLengthA(control);
    ::GetWindowTextA(control, text.GetBufferSetLength(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

// The shared body of the integer exchanges.
void ExchangeInteger(CDataExchange* dx, int id, long long& value, long long low, long long high,
                     const char* message) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        char text[32];
        wsprintfA(text, low < 0 ? "%d" : "%u", static_cast<int>(value));
        ::SetWindowTextA(control, text);
        return;
    }
    if (!ParseInteger(ControlText(control), low, high, value)) {
        AfxMessageBox(message);
        dx->Fail();
    }
}

}  // namespace

HWND AfxGetInnermostModal() { return t_innermostModal; }

void AfxSetInitDialogFailed() { t_initDialogFailed = true; }

HWND CDataExchange::PrepareCtrl(int id) {
    if (m_bFailed) return nullptr;
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control) m_lastControl = control;
    return control;
}

void CDataExchange::Fail() {
    m_bFailed = true;
    if (!m_lastControl) return;
    ::SetFocus(m_lastControl);
    ::SendMessageA(m_lastControl, EM_SETSEL, 0, -1);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND window = dx->PrepareCtrl(id);
    if (window) control.SubclassWindow(window);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        value = ControlText(control);
    } else {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    long long wide = value;
    ExchangeInteger(dx, id, wide, INT_MIN, INT_MAX, kParseInteger);
    value = static_cast<int>(wide);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    long long wide = value;
    ExchangeInteger(dx, id, wide, 0, UINT_MAX, kParseUnsigned);
    value = static_cast<UINT>(wide);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    return CreateFromTemplate(parent ? parent->m_hWnd : nullptr);
}

BOOL CDialog::CreateFromTemplate(HWND owner) {
    const DLGTEMPLATE* dialogTemplate = LoadDialogTemplate(m_nIDTemplate);
    if (m_hWnd || !dialogTemplate) return FALSE;
    HWND created;
    bool initFailed;
    {
        CWndCreationHook hook(this);
        const bool outerFailed = t_initDialogFailed;  // a dialog being created around this one
        t_initDialogFailed = false;
        created = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), dialogTemplate, owner, AfxDlgProc, 0);
        initFailed = t_initDialogFailed;
        t_initDialogFailed = outerFailed;
    }
    if (created && initFailed) {
        ::DestroyWindow(created);  // may delete this (PostNcDestroy)
        return FALSE;
    }
    if (!created || !AfxStillBound(created, this)) return FALSE;
    SetOwnsWindow();
    return TRUE;
}

HWND CDialog::ModalOwner() const {
    HWND owner = m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd) ? m_pParentWnd->m_hWnd : AfxGetMessageBoxOwner();
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
    if (owner && !::IsWindowEnabled(owner) && t_innermostModal) owner = t_innermostModal;
    return owner;
}

INT_PTR CDialog::DoModal() {
    HWND owner = ModalOwner();
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);

    // The loop's state lives here, not in the object: a dialog may delete itself when its
    // window goes (PostNcDestroy), during the loop or at its end.
    ModalState state;
    m_modal = &state;
    const bool created = CreateFromTemplate(owner);
    HWND dialog = created ? m_hWnd : nullptr;
    if (dialog) {
        HWND outerModal = t_innermostModal;
        t_innermostModal = dialog;
        if (state.running && !(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
        RunModalLoop(dialog, state);
        t_innermostModal = outerModal;
    }
    const bool alive = dialog && ::IsWindow(dialog);
    if (alive) {
        m_modal = nullptr;
        HideWithoutActivating();
    }
    if (disableOwner) ::EnableWindow(owner, TRUE);
    // The activation goes back only to an owner the user can use again.
    if (owner && dialog && ::IsWindowEnabled(owner) && ::GetActiveWindow() == dialog) ::SetActiveWindow(owner);
    if (alive) DestroyWindow();  // may delete this
    return created ? state.result : -1;
}

void CDialog::RunModalLoop(HWND dialog, ModalState& state) {
    CWinThread* thread = AfxGetThread();
    // Temporaries made while the dialog runs go at its idle moments; older ones may still be
    // held by the handler that opened it.
    const unsigned mark = AfxMarkTempObjects();
    MSG msg;
    const auto idle = [mark](LONG) {
        AfxDeleteTempObjectsSince(mark);
        return FALSE;
    };
    while (state.running && ::IsWindow(dialog)) {
        const BOOL got = AfxGetMessageOrIdle(msg, AfxHasTempObjectsSince(mark), idle);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // the loop outside must end too
            state.result = -1;
            break;
        }
        if (got == -1) break;
        const BOOL consumed = thread ? thread->PreTranslateMessage(&msg) : AfxPreTranslateMessage(&msg);
        if (!consumed) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    AfxDeleteTempObjectsSince(mark);
}

void CDialog::EndDialog(int result) {
    if (m_modal) {
        m_modal->result = result;
        m_modal->running = false;
        PostMessage(WM_NULL);  // wakes the modal loop should it be waiting
    } else if (m_hWnd) {
        // A modeless dialog is hidden, as the system's EndDialog does, but without that
        // function's enabling of the owner, which a modal window elsewhere may be keeping
        // disabled. The window stays, to be shown again or destroyed by whoever holds it.
        HideWithoutActivating();
    }
}

void CDialog::HideWithoutActivating() {
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) m_modal = nullptr;  // a loop still running sees the window gone
    if (message == WM_INITDIALOG) {
        LRESULT result = 0;
        if (OnMessage(message, wParam, lParam, result)) return result;
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCmdMsg(UINT id, int code) {
    if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
