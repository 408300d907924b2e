// The rule store, each measure against its floor measured in turn in the same run, as
// medians:
// - adding one rule to a rule base of 1,000 rules and saving it, against writing,
//   flushing and replacing the same bytes once;
// - loading a rule base of 10,000 rules, against a fresh mapping of the rule memory's
//   size and one read of the same file into it.
#include "BenchStats.h"
#include "../engine/AclFile.h"
#include "../engine/FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kSaveRules = 1000;
const int kLoadRules = 10000;
const int kRounds = 41;
const double kSaveGoal = 1.2;
const double kLoadGoal = 1.1;
const char kFloorMemoryName[] = "RuleStoreBench.floor";

int WINAPI AcceptEverything(DWORD, void*) {
    return 0;
}

AppRuleRecord Rule(int number) {
    AppRuleRecord rule = {};
    std::snprintf(rule.path, sizeof rule.path, "C:\\Program Files\\Bench\\program%05d.exe", number);
    return rule;
}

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

CString MakeFolder(const char* name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    CString folder;
    folder.Format("%sRuleStoreBench.%s.%lu\\", temp, name, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

void RemoveFolder(const CString& folder) {
    const char* const names[] = {"QYACL.cfg", "QYACL.tmp", "floor.cfg", "floor.tmp"};
    for (const char* name : names) DeleteFileA(folder + name);
    RemoveDirectoryA(folder);
}

// Loads the folder's rule base into the store (made there when missing) and adds rules
// application rules to it, saved.
bool FillRuleBase(CAclFile& store, const CString& folder, int rules) {
    store.SetQyIoControl(AcceptEverything);
    if (store.LoadFrom(folder) != ACL_OK) {
        std::fprintf(stderr, "rule_store: the rule base cannot be made in %s\n", folder.GetString());
        return false;
    }
    for (int i = 0; i < rules; ++i) {
        AppRuleRecord rule = Rule(i);
        store.AddRecord(&rule, ACL_LIST_APP);
    }
    return store.Save() == ACL_OK;
}

bool MeasureSave() {
    const CString folder = MakeFolder("save");
    CAclFile store;
    if (!FillRuleBase(store, folder, kSaveRules)) return false;
    std::vector<double> saves, floors;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<BYTE> bytes = ReadWhole(folder + "QYACL.cfg");
        double start = Now();
        WriteWholeFile(folder + "floor.tmp", bytes.data(), static_cast<DWORD>(bytes.size()));
        ReplaceFromTemporary(folder + "floor.tmp", folder + "floor.cfg");
        floors.push_back(Now() - start);

        AppRuleRecord rule = Rule(kSaveRules + round);
        start = Now();
        store.AddRecord(&rule, ACL_LIST_APP);
        store.Save();
        saves.push_back(Now() - start);
    }
    ReportRatio("rule save, 1000 rules", Median(saves), "one write, flush, replace", Median(floors), kSaveGoal);
    RemoveFolder(folder);
    return true;
}

// What any load of the file costs: a memory of the rule memory's size, made afresh, and
// the file read into it.
double FloorLoad(const CString& path) {
    const double start = Now();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD size = GetFileSize(file, nullptr);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size + kRuleMemoryGrowth,
                                        kFloorMemoryName);
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size + kRuleMemoryGrowth);
    DWORD read = 0;
    ReadFile(file, view, size, &read, nullptr);
    CloseHandle(file);
    const double elapsed = Now() - start;
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return elapsed;
}

bool MeasureLoad() {
    const CString folder = MakeFolder("load");
    {
        CAclFile store;
        if (!FillRuleBase(store, folder, kLoadRules)) return false;
    }
    std::vector<double> loads, floors;
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(FloorLoad(folder + "QYACL.cfg"));
        // Each load is a first one, into a memory made afresh; letting it go is not timed.
        CAclFile store;
        store.SetQyIoControl(AcceptEverything);
        const double start = Now();
        if (store.LoadFrom(folder) != ACL_OK) {
            std::fprintf(stderr, "rule_store: the rule base of %d rules does not load\n", kLoadRules);
            return false;
        }
        loads.push_back(Now() - start);
    }
    ReportRatio("rule load, 10000 rules", Median(loads), "fresh mapping and one read", Median(floors), kLoadGoal);
    RemoveFolder(folder);
    return true;
}

} // namespace

int main() {
    const bool saved = MeasureSave();
    const bool loaded = MeasureLoad();
    return saved && loaded ? 0 : 1;
}
