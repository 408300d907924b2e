#include "AutoThread.h"

#include "ZVSystem.h"

IMPLEMENT_DYNCREATE(CAutoThread, CWinThread)

void RunAntiSpywareTask(int task) {
    CZVSystem library;
    switch (task) {
    case TASK_AUTO_CLEAR: library.AutoClearSpywares(); break;
    case TASK_MANUAL_CLEAR: library.ManuClearSpywares(); break;
    case TASK_RESTORE: library.RestoreSpywares(); break;
    case TASK_CLEAR_BACKUP: library.ClearBackup(); break;
    case TASK_SET_EXCEPTS: library.SetExcepts(); break;
    default: break;
    }
}

bool CAutoThread::Start(int task) {
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CAutoThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    auto* worker = static_cast<CAutoThread*>(thread);
    if (!worker) return false;
    worker->m_task = task;
    // The object deletes itself when the thread ends, so it is not touched after this.
    worker->ResumeThread();
    return true;
}

BOOL CAutoThread::InitInstance() {
    RunAntiSpywareTask(m_task);
    // The message loop meets this at once and the thread ends.
    PostQuitMessage(0);
    return TRUE;
}

int CAutoThread::ExitInstance() { return CWinThread::ExitInstance(); }
