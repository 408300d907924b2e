/*
 * Starts a program of the build folder, waits for its end and returns its exit code, or -1 on
 * failure.
 */
#include "TestPrograms.h"

#include "../../framework/Platform.h"
#include "../support/TestFolder.h"

int RunFromProgramFolder(const std::string& program, const std::string& arguments)
{
    std::string command = "\"" + BuildFolder() + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    // Stays -1 after a timeout; the handles are closed then too, but the process is not ended.
    DWORD exitCode = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(exitCode);
}
