// Adding one rule to a rule base of 1,000 rules and saving it, against the floor of
// writing, flushing and replacing the same bytes once. Both are measured in turn in
// one run; the figures are medians.
#include "BenchStats.h"
#include "../engine/AclFile.h"
#include "../engine/FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRules = 1000;
// An odd count, so the median is one measured round, the 21st of the sorted 41, and not a mean of
// two.
const int kRounds = 41;
const double kGoal = 1.2;

// Stands in for the filter's control procedure and answers 0 at once, so the saves include no time
// spent in a real filter.
int WINAPI AcceptEverything(DWORD, void*) {
    return 0;
}

// The number makes each path unique, 7 giving "program00007.exe"; all other fields stay zero.
AppRuleRecord Rule(int number) {
    AppRuleRecord rule = {};
    std::snprintf(rule.path, sizeof rule.path, "C:\\Program Files\\Bench\\program%05d.exe", number);
    return rule;
}

// Returns an empty vector when the file cannot be opened. The vector gets its full size first
// because ReadFile writes straight into it.
std::vector<BYTE> ReadWhole(const CString& path) {
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// The process id keeps runs apart, and the trailing backslash lets callers append a file name
// directly.
CString MakeFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    CString folder;
    folder.Format("%sRuleSaveBench.%lu\\", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

// RemoveDirectoryA removes only an empty folder, so any further file the benchmark creates must be
// added to this list.
void RemoveFolder(const CString& folder) {
    const char* const names[] = {"QYACL.cfg", "QYACL.tmp", "floor.cfg", "floor.tmp"};
    for (const char* name : names) DeleteFileA(folder + name);
    RemoveDirectoryA(folder);
}

} // namespace

int main() {
    const CString folder = MakeFolder();
    CAclFile store;
    store.SetQyIoControl(AcceptEverything);
    if (store.LoadFrom(folder) != ACL_OK) {
        std::fprintf(stderr, "rule_save: the rule base cannot be made in %s\n", folder.GetString());
        return 1;
    }
    for (int i = 0; i < kRules; ++i) {
        AppRuleRecord rule = Rule(i);
        store.AddRecord(&rule, ACL_LIST_APP);
    }
    // This untimed save gives the first round a file to read.
    store.Save();

    std::vector<double> saves, floors;
    for (int round = 0; round < kRounds; ++round) {
        // Read before the clock starts. The floor thus follows the growing file, using the bytes
        // left by the previous save.
        const std::vector<BYTE> bytes = ReadWhole(folder + "QYACL.cfg");
        double start = Now();
        WriteWholeFile(folder + "floor.tmp", bytes.data(), static_cast<DWORD>(bytes.size()));
        ReplaceFromTemporary(folder + "floor.tmp", folder + "floor.cfg");
        floors.push_back(Now() - start);

        // Numbers 1000 to 1040 continue after the base's 0 to 999, so no round adds a path already
        // present.
        AppRuleRecord rule = Rule(kRules + round);
        start = Now();
        store.AddRecord(&rule, ACL_LIST_APP);
        store.Save();
        saves.push_back(Now() - start);
    }
    const double save = Median(saves);
    const double floor = Median(floors);
    const double ratio = save / floor;
    std::printf("%-28s %9.2f ms   %s %9.2f ms   ratio %5.2f   goal <= %.2f   %s\n", "rule save, 1000 rules", save,
                "one write, flush, replace", floor, ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
    RemoveFolder(folder);
    return 0;
}
