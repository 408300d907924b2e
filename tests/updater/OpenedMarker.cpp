// A stand-in release payload for the "open" action. It leaves, in "opened.txt" in the
// folder named by OPENED_MARKER_FOLDER (its working folder without one), its command
// line, its own path and the number of files beside it, so a test can see how and from
// where it was started.
#include "../../framework/Platform.h"

#include <string>

namespace {

int CountFilesBeside(const std::string& ownPath) {
    const std::string folder = ownPath.substr(0, ownPath.find_last_of('\\') + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count - 1;
}

}  // namespace

// A window program, as an installer is: a console one would bring a console host that
// outlives it in its working folder.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char folder[MAX_PATH] = {};
    std::string marker = "opened.txt";
    if (GetEnvironmentVariableA("OPENED_MARKER_FOLDER", folder, MAX_PATH) > 0)
        marker = std::string(folder) + marker;
    char ownPath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, ownPath, MAX_PATH);
    const std::string text = std::string(GetCommandLineA()) + "\n" + ownPath + "\n" +
                             std::to_string(CountFilesBeside(ownPath)) + "\n";
    HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
