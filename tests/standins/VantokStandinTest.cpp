// The stand-in filter library: its answers and its log of calls, read the way a test
// in another process reads it.
#include "../../framework/Platform.h"
#include "../../engine/FilterLink.h"
#include "FilterSide.h"
#include "TestPrograms.h"
#include "../support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Probes by name only. The handle is closed at once, so that the probe does not itself keep the
// memory alive for the next check.
bool SessionMemoryExists()
{
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, standin::kSessionMemoryName);
    if (!mapping)
        return false;
    CloseHandle(mapping);
    return true;
}

const char* const kSettings[] = {"VANTOK_STANDIN_SLOTS", "VANTOK_STANDIN_SESSION", "VANTOK_STANDIN_FAIL"};

// Loads the library anew for a test and calls it through its exported entry point, as the program
// would. The call log is created first, so that it is there when the first call is made, and the
// settings are cleared afterwards because the environment belongs to the whole test process.
class VantokStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(log.CreateEmpty());
        library = LoadLibraryA((BuildFolder() + "Vantok.dll").c_str());
        ASSERT_NE(library, nullptr);
        qyIoControl = reinterpret_cast<QyIoControlProc>(reinterpret_cast<void*>(GetProcAddress(library, "QyIoControl")));
        ASSERT_NE(qyIoControl, nullptr) << "QyIoControl is not exported undecorated";
    }
    // Google Test runs this even when an assertion in SetUp failed, so the library may still be
    // null.
    void TearDown() override
    {
        for (const char* name : kSettings)
            SetEnvironmentVariableA(name, nullptr);
        if (library)
            FreeLibrary(library);
    }

    int Call(DWORD code, QyIoBlock& block) { return qyIoControl(code, &block); }
    int Call(DWORD code)
    {
        QyIoBlock block = {};
        return Call(code, block);
    }

    standin::CallLog log;
    HMODULE library = nullptr;
    QyIoControlProc qyIoControl = nullptr;
};

TEST_F(VantokStandin, LogsAProgramRunInOrder)
{
    char path[] = "C:\\Program Files\\Tessarine\\Tessarine.exe";
    // 0x40000 is 262144, the same room for growth that the rule store adds to the size of its rule
    // file.
    const DWORD ruleSize = 1416 + 0x40000;
    HANDLE rules = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, ruleSize, nullptr);
    ASSERT_NE(rules, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(rules, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The library is expected to log the signature it finds 16 bytes into the published view.
    strcpy(view + 16, "OSTREVANE");

    QyIoBlock registration = {};
    registration.arg1 = GetCurrentProcessId();
    // The block carries addresses and handles as 32-bit values, which loses nothing in a 32-bit
    // process.
    registration.arg2 = DWORD(reinterpret_cast<uintptr_t>(path));
    QyIoBlock pause = {};
    pause.byte0 = 1;
    QyIoBlock publish = {};
    publish.arg1 = DWORD(reinterpret_cast<uintptr_t>(rules));
    publish.arg2 = DWORD(reinterpret_cast<uintptr_t>(view));
    publish.arg3 = ruleSize;
    // An all-zero block is the opposite request under the same code: byte0 of 0 resumes the
    // filter, and further down a registration without process id and path deregisters.
    QyIoBlock resume = {};
    QyIoBlock ruleMapping = {};
    ruleMapping.arg1 = DWORD(reinterpret_cast<uintptr_t>(rules));
    QyIoBlock count = {};
    QyIoBlock ready = {};
    QyIoBlock normalMode = {};
    normalMode.byte0 = 1;
    QyIoBlock exitMode = {};
    QyIoBlock deregistration = {};

    // Steps point to the blocks instead of copying them, since the calls write their answers into
    // arg1 and the checks below read them there.
    struct Step { DWORD code; QyIoBlock* block; };
    const Step run[] = {
        {QYIO_REGISTER_PROCESS, &registration}, {QYIO_PAUSE_FILTER, &pause},
        {QYIO_PUBLISH_RULES, &publish}, {QYIO_PAUSE_FILTER, &resume},
        {QYIO_SET_RULE_MAPPING, &ruleMapping}, {QYIO_SESSION_COUNT, &count},
        {QYIO_SESSION_READY, &ready}, {QYIO_SET_WORK_MODE, &normalMode},
        {QYIO_SET_WORK_MODE, &exitMode}, {QYIO_REGISTER_PROCESS, &deregistration},
    };
    for (const Step& step : run)
        EXPECT_EQ(Call(step.code, *step.block), 0) << "code " << step.code;

    EXPECT_EQ(count.arg1, 1024u);
    EXPECT_NE(ready.arg1, 0u);
    EXPECT_TRUE(SessionMemoryExists());

    const std::vector<VantokCallEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), sizeof(run) / sizeof(run[0]));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].code, run[i].code);
        EXPECT_EQ(entries[i].result, 0);
        // The caller's block is compared as the call left it, so the log has to hold the answers
        // as well, such as the 1024 in the count's arg1.
        EXPECT_EQ(memcmp(entries[i].block, run[i].block, 16), 0);
    }
    EXPECT_STREQ(entries[0].text, path);
    EXPECT_EQ(entries[1].block[0], 1);
    EXPECT_EQ(entries[2].value, ruleSize);
    EXPECT_STREQ(entries[2].text, "OSTREVANE");
    EXPECT_EQ(entries[4].value, 1u) << "the rule mapping handle does not map";
    EXPECT_EQ(entries[7].block[0], 1);
    EXPECT_EQ(entries[8].block[0], 0);
    EXPECT_STREQ(entries[9].text, "");
    EXPECT_EQ(log.PublishedRuleView(), publish.arg2);

    UnmapViewOfFile(view);
    CloseHandle(rules);
}

TEST_F(VantokStandin, SettingsChangeTheAnswers)
{
    struct Case {
        const char* setting;
        const char* value;
        DWORD code;
        int result;
        DWORD arg1;
        bool sessionMemory;
    };
    // "absent" claims success without making the memory, and "12x" is no number, so the default of
    // 1024 stays. SESSION_READY fails with "4,5" but not with "5". The only case that makes the
    // session memory stands last: the library stays loaded through the loop, so a later case would
    // still find it.
    const Case cases[] = {
        {"VANTOK_STANDIN_SESSION", "none", QYIO_SESSION_READY, 0, 0, false},
        {"VANTOK_STANDIN_SESSION", "absent", QYIO_SESSION_READY, 0, 1, false},
        {"VANTOK_STANDIN_SLOTS", "5000", QYIO_SESSION_COUNT, 0, 5000, false},
        {"VANTOK_STANDIN_SLOTS", "12x", QYIO_SESSION_COUNT, 0, 1024, false},
        {"VANTOK_STANDIN_FAIL", "4,5", QYIO_SESSION_COUNT, 1, 0, false},
        {"VANTOK_STANDIN_FAIL", "4,5", QYIO_SESSION_READY, 1, 0, false},
        {"VANTOK_STANDIN_FAIL", "5", QYIO_SESSION_READY, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.value + " code " + std::to_string(c.code));
        // The library is already loaded at this point, so it has to look at the setting during the
        // call and not just once at load.
        SetEnvironmentVariableA(c.setting, c.value);
        QyIoBlock block = {};
        EXPECT_EQ(Call(c.code, block), c.result);
        EXPECT_EQ(block.arg1, c.arg1);
        EXPECT_EQ(SessionMemoryExists(), c.sessionMemory);
        SetEnvironmentVariableA(c.setting, nullptr);
    }
}

TEST_F(VantokStandin, BadCallsFailOrAreBoundedWithoutHarm)
{
    EXPECT_NE(Call(2), 0);
    EXPECT_NE(qyIoControl(QYIO_SET_WORK_MODE, nullptr), 0);

    QyIoBlock badPath = {};
    badPath.arg1 = 1;
    // Windows maps nothing this low in the address space, so reading the path would fault. The
    // call must still succeed and log an empty text.
    badPath.arg2 = 0x10;
    EXPECT_EQ(Call(QYIO_REGISTER_PROCESS, badPath), 0);

    std::string longPath(600, 'a');
    QyIoBlock longRegistration = {};
    longRegistration.arg2 = DWORD(reinterpret_cast<uintptr_t>(longPath.c_str()));
    EXPECT_EQ(Call(QYIO_REGISTER_PROCESS, longRegistration), 0);

    QyIoBlock badMapping = {};
    badMapping.arg1 = 0x1234;
    EXPECT_EQ(Call(QYIO_SET_RULE_MAPPING, badMapping), 0);

    const std::vector<VantokCallEntry> entries = log.Entries();
    // The refused calls are logged too: the unknown code, the null block, and then the three that
    // succeed with an unusable or cut value.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].code, 2u);
    EXPECT_NE(entries[1].result, 0);
    EXPECT_STREQ(entries[2].text, "");
    // The 600 characters are cut to the text field's size less one, which leaves room for the
    // terminator.
    EXPECT_EQ(std::string(entries[3].text), longPath.substr(0, VANTOK_CALL_TEXT_SIZE - 1));
    EXPECT_EQ(entries[4].value, 0u);
}

TEST_F(VantokStandin, LogKeepsCountingBeyondItsCapacity)
{
    // Ten calls more than the log has room for; reading it back must stop at the capacity.
    for (DWORD i = 0; i < VANTOK_CALL_LOG_CAPACITY + 10; ++i)
        Call(QYIO_PAUSE_FILTER);
    EXPECT_EQ(log.Entries().size(), size_t(VANTOK_CALL_LOG_CAPACITY));
}

} // namespace
