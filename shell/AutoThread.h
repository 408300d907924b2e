// The anti-spyware worker: one framework thread per task of the anti-spyware library,
// which runs the task and ends; nothing waits for it, not even the program's exit.
#pragma once

#include "../framework/WinThread.h"

// The operations of the anti-spyware library, by the codes the program starts them with.
enum AntiSpywareTask : int {
    TASK_AUTO_CLEAR = 0,
    TASK_MANUAL_CLEAR = 1,
    TASK_RESTORE = 2,
    TASK_CLEAR_BACKUP = 3,
    TASK_SET_EXCEPTS = 4,
};

class CAutoThread : public CWinThread {
    DECLARE_DYNCREATE(CAutoThread)

public:
    // Starts a thread for task. The code travels with its thread (set before the thread
    // runs), so two quick starts never both run the second task. False when no thread
    // could be started.
    static bool Start(int task);

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    int m_task = -1;  // any code outside the table runs nothing
};

// Runs one task of the library on the calling thread.
void RunAntiSpywareTask(int task);
