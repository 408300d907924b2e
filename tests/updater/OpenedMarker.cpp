// A stand-in release payload for the "open" action: it leaves its command line in
// "opened.txt" in its working folder, so a test can see that and how it was started.
#include "../../framework/Platform.h"

int main() {
    HANDLE marker = CreateFileA("opened.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return 1;
    const char* commandLine = GetCommandLineA();
    DWORD written = 0;
    WriteFile(marker, commandLine, lstrlenA(commandLine), &written, nullptr);
    CloseHandle(marker);
    return 0;
}
