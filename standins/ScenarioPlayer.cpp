// ScenarioPlayer: plays the filter side's part of a scenario against a running
// firewall program (or anything else that made the shared memories).
//
//   ScenarioPlayer.exe SCENARIO_FILE
//
// Exit code: 0 every step done and every expectation met; 1 an expectation unmet or a
// deadline passed; 2 the scenario cannot be read or has a bad line; 3 a shared memory
// cannot be opened or has no free slot.
//
// Scenario format: one step per line; blanks separate words; "double quotes" keep
// blanks inside a word, also after a key (path="C:\My Apps\a.exe"); a line starting
// with # and empty lines are skipped.
//
//   timeout MS                       deadline of the waits that follow (default 10000)
//   pause MS                         lets that much time pass (pacing for a person watching)
//   session NAME [key=value ...]     fills a free session slot, known as NAME from then on
//       state=app|site|open|N        151 application query (default), 152 site query, 0 open
//       direction=in|out|inout|broadcast|listen|N   (default out)
//       protocol=all|tcp|udp|ftp|telnet|http|nntp|pop3|smtp|icmp|N   (default tcp)
//       path=TEXT site=TEXT remote=A.B.C.D rport=N lport=N sent=N received=N rule=N siteflag=N
//   expect-state NAME STATE          waits until the slot's state is STATE
//       (app, site, apptaken, sitetaken, open, closed, shut, or a number)
//   expect-seen NAME                 waits until the net-state view has seen the slot
//   renew NAME STATE                 gives the slot to a new request in that state, with a
//                                    new identity, without freeing it first
//   expect-answer NAME RESULT        waits until the query is answered, compares the result
//       (pass 0, block 1, timeout 10, or a number)
//   bytes NAME SENT RECEIVED         sets the slot's byte counts
//   close NAME [RESULT]              marks the slot closed (state 10), the filter side's
//                                    result first (pass, block, timeout, or a number)
//   expect-freed NAME                waits until the program frees the slot
//   popup-program PATH               the program whose pop-ups are reported
//   popup NAME SITE URL              places a pop-up request, known as NAME
//   expect-popup NAME allow|stop     waits for the decision and compares it
//   expect-rule PATH pass|block|ask [lock|nolock]
//                                    waits until the rule memory holds an application rule
//                                    for PATH with that access (and net-lock byte)
#include "FilterSide.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::SessionRequest;

enum Outcome { kDone = 0, kUnmet = 1, kBadScenario = 2, kNoMemory = 3 };

struct NamedValue {
    const char* name;
    DWORD value;
};

const NamedValue kStates[] = {
    {"app", standin::kStateAppQuery}, {"site", standin::kStateSiteQuery},
    {"apptaken", standin::kStateAppQueryTaken}, {"sitetaken", standin::kStateSiteQueryTaken},
    {"open", standin::kStateOpen}, {"closed", standin::kStateClosed}, {"shut", standin::kStateShut},
};
const NamedValue kDirections[] = {
    {"in", 0}, {"out", 1}, {"inout", 2}, {"broadcast", 3}, {"listen", 4},
};
const NamedValue kProtocols[] = {
    {"all", 0}, {"tcp", 1}, {"udp", 2}, {"ftp", 3}, {"telnet", 4},
    {"http", 5}, {"nntp", 6}, {"pop3", 7}, {"smtp", 8}, {"icmp", 9},
};
const NamedValue kResults[] = {{"pass", 0}, {"block", 1}, {"timeout", 10}};
const NamedValue kAccessRights[] = {{"pass", 0}, {"block", 1}, {"ask", 2}};
const NamedValue kPassLocks[] = {{"nolock", 0}, {"lock", 1}};
const NamedValue kPopupAnswers[] = {{"allow", standin::kPopupAllow}, {"stop", standin::kPopupStop}};

bool ParseNumber(const std::string& text, DWORD max, DWORD* value)
{
    char* end = nullptr;
    const unsigned long long number = strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || number > max)
        return false;
    *value = DWORD(number);
    return true;
}

bool ParseRuleNumber(const std::string& text, LONG* value)
{
    DWORD number = 0;
    if (text == "-1")
        *value = -1;
    else if (ParseNumber(text, 0x7FFFFFFF, &number))
        *value = LONG(number);
    else
        return false;
    return true;
}

// A name from the table, or a number up to max.
template <size_t N>
bool ParseNamed(const std::string& text, const NamedValue (&table)[N], DWORD max, DWORD* value)
{
    for (const NamedValue& entry : table)
        if (text == entry.name) {
            *value = entry.value;
            return true;
        }
    return ParseNumber(text, max, value);
}

bool ParseAddress(const std::string& text, DWORD* address)
{
    unsigned a, b, c, d;
    char rest;
    if (sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 || b > 255 || c > 255
        || d > 255)
        return false;
    *address = (a << 24) | (b << 16) | (c << 8) | d;
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits at blanks outside double quotes; the quotes themselves are dropped, so
// path="C:\My Apps\a.exe" is one word. False for a quote left open.
bool Tokenize(const std::string& line, std::vector<std::string>* words)
{
    words->clear();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsBlank(c) && !quoted) {
            if (inWord)
                words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words->push_back(word);
    return !quoted;
}

class Player {
public:
    Outcome Play(std::istream& scenario);

private:
    typedef Outcome (Player::*Step)(const std::vector<std::string>&);
    struct Command {
        const char* name;
        size_t minWords;
        size_t maxWords;
        Step step;
    };
    static const Command kCommands[];

    Outcome Timeout(const std::vector<std::string>& words);
    Outcome Pause(const std::vector<std::string>& words);
    Outcome Session(const std::vector<std::string>& words);
    Outcome ExpectState(const std::vector<std::string>& words);
    Outcome ExpectSeen(const std::vector<std::string>& words);
    Outcome Renew(const std::vector<std::string>& words);
    Outcome ExpectAnswer(const std::vector<std::string>& words);
    Outcome Bytes(const std::vector<std::string>& words);
    Outcome Close(const std::vector<std::string>& words);
    Outcome ExpectFreed(const std::vector<std::string>& words);
    Outcome PopupProgram(const std::vector<std::string>& words);
    Outcome Popup(const std::vector<std::string>& words);
    Outcome ExpectPopup(const std::vector<std::string>& words);
    Outcome ExpectRule(const std::vector<std::string>& words);

    typedef bool (standin::SessionMemory::*SlotWait)(int, DWORD) const;
    // Waits on the slot of a name; unmet when it was not what the wait looks for in time.
    Outcome WaitForSlot(const std::string& name, SlotWait wait, const char* what);

    Outcome Bad(const std::string& why);
    Outcome Unmet(const std::string& why);
    Outcome NoMemory(const std::string& why);
    bool SessionOpen();
    bool PopupOpen();
    // The slot a name was given to; -1 (and a message) when the name is unknown.
    int SlotNamed(const std::map<std::string, int>& names, const std::string& name);
    bool SetField(const std::string& key, const std::string& value, SessionRequest* request);
    bool HasRule(const std::string& path, DWORD access, bool checkLock, DWORD passLock) const;

    standin::SessionMemory session_;
    standin::PopupMemory popup_;
    bool sessionOpen_ = false;
    bool popupOpen_ = false;
    std::map<std::string, int> sessions_;
    std::map<std::string, int> popups_;
    DWORD timeoutMs_ = 10000;
    int line_ = 0;
};

const Player::Command Player::kCommands[] = {
    {"timeout", 2, 2, &Player::Timeout},
    {"pause", 2, 2, &Player::Pause},
    {"session", 2, 100, &Player::Session},
    {"expect-state", 3, 3, &Player::ExpectState},
    {"expect-seen", 2, 2, &Player::ExpectSeen},
    {"renew", 3, 3, &Player::Renew},
    {"expect-answer", 3, 3, &Player::ExpectAnswer},
    {"bytes", 4, 4, &Player::Bytes},
    {"close", 2, 3, &Player::Close},
    {"expect-freed", 2, 2, &Player::ExpectFreed},
    {"popup-program", 2, 2, &Player::PopupProgram},
    {"popup", 4, 4, &Player::Popup},
    {"expect-popup", 3, 3, &Player::ExpectPopup},
    {"expect-rule", 3, 4, &Player::ExpectRule},
};

Outcome Player::Play(std::istream& scenario)
{
    std::string line;
    std::vector<std::string> words;
    while (std::getline(scenario, line)) {
        ++line_;
        if (!Tokenize(line, &words))
            return Bad("a quote is not closed");
        if (words.empty() || words[0][0] == '#')
            continue;
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (words[0] == c.name)
                command = &c;
        if (!command)
            return Bad("unknown step \"" + words[0] + "\"");
        if (words.size() < command->minWords || words.size() > command->maxWords)
            return Bad("wrong number of words for \"" + words[0] + "\"");
        const Outcome outcome = (this->*command->step)(words);
        if (outcome != kDone)
            return outcome;
        printf("line %d: %s done\n", line_, words[0].c_str());
    }
    return kDone;
}

Outcome Player::Bad(const std::string& why)
{
    fprintf(stderr, "line %d: %s\n", line_, why.c_str());
    return kBadScenario;
}

Outcome Player::Unmet(const std::string& why)
{
    fprintf(stderr, "line %d: unmet: %s\n", line_, why.c_str());
    return kUnmet;
}

Outcome Player::NoMemory(const std::string& why)
{
    fprintf(stderr, "line %d: %s\n", line_, why.c_str());
    return kNoMemory;
}

bool Player::SessionOpen()
{
    if (!sessionOpen_)
        sessionOpen_ = session_.Open();
    return sessionOpen_;
}

bool Player::PopupOpen()
{
    if (!popupOpen_)
        popupOpen_ = popup_.Open();
    return popupOpen_;
}

int Player::SlotNamed(const std::map<std::string, int>& names, const std::string& name)
{
    const auto found = names.find(name);
    if (found == names.end()) {
        Bad("no slot is named \"" + name + "\"");
        return -1;
    }
    return found->second;
}

Outcome Player::Timeout(const std::vector<std::string>& words)
{
    if (!ParseNumber(words[1], 3600000, &timeoutMs_))
        return Bad("timeout takes milliseconds");
    return kDone;
}

Outcome Player::Pause(const std::vector<std::string>& words)
{
    DWORD ms = 0;
    if (!ParseNumber(words[1], 3600000, &ms))
        return Bad("pause takes milliseconds");
    Sleep(ms);
    return kDone;
}

bool Player::SetField(const std::string& key, const std::string& value, SessionRequest* request)
{
    DWORD number = 0;
    if (key == "path")
        request->appPath = value;
    else if (key == "site")
        request->remoteSite = value;
    else if (key == "remote")
        return ParseAddress(value, &request->remoteAddress);
    else if (key == "state" && ParseNamed(value, kStates, 255, &number))
        request->state = BYTE(number);
    else if (key == "direction" && ParseNamed(value, kDirections, 255, &number))
        request->direction = BYTE(number);
    else if (key == "protocol" && ParseNamed(value, kProtocols, 255, &number))
        request->protocol = BYTE(number);
    else if (key == "siteflag" && ParseNumber(value, 255, &number))
        request->siteFlag = BYTE(number);
    else if (key == "rport" && ParseNumber(value, 65535, &number))
        request->remotePort = WORD(number);
    else if (key == "lport" && ParseNumber(value, 65535, &number))
        request->localPort = WORD(number);
    else if (key == "sent" && ParseNumber(value, 0xFFFFFFFF, &number))
        request->bytesSent = number;
    else if (key == "received" && ParseNumber(value, 0xFFFFFFFF, &number))
        request->bytesReceived = number;
    else if (key == "rule")
        return ParseRuleNumber(value, &request->ruleNumber);
    else
        return false;
    return true;
}

Outcome Player::Session(const std::vector<std::string>& words)
{
    SessionRequest request;
    for (size_t i = 2; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        if (equals == std::string::npos
            || !SetField(words[i].substr(0, equals), words[i].substr(equals + 1), &request))
            return Bad("bad session field \"" + words[i] + "\"");
    }
    if (!SessionOpen())
        return NoMemory("the session memory cannot be opened");
    const int slot = session_.FillSlot(request);
    if (slot < 0)
        return NoMemory("no session slot is free");
    sessions_[words[1]] = slot;
    return kDone;
}

Outcome Player::ExpectState(const std::vector<std::string>& words)
{
    DWORD state = 0;
    const int slot = SlotNamed(sessions_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (!ParseNamed(words[2], kStates, 255, &state))
        return Bad("bad state \"" + words[2] + "\"");
    if (!session_.WaitForState(slot, BYTE(state), timeoutMs_))
        return Unmet("slot " + words[1] + " is in state " + std::to_string(session_.Slot(slot)->state)
                     + ", not " + std::to_string(state));
    return kDone;
}

Outcome Player::ExpectSeen(const std::vector<std::string>& words)
{
    return WaitForSlot(words[1], &standin::SessionMemory::WaitForSeen, "seen");
}

Outcome Player::Renew(const std::vector<std::string>& words)
{
    DWORD state = 0;
    const int slot = SlotNamed(sessions_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (!ParseNamed(words[2], kStates, 255, &state))
        return Bad("bad state \"" + words[2] + "\"");
    session_.Renew(slot, BYTE(state));
    return kDone;
}

Outcome Player::ExpectAnswer(const std::vector<std::string>& words)
{
    DWORD wanted = 0;
    BYTE result = 0;
    const int slot = SlotNamed(sessions_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (!ParseNamed(words[2], kResults, 255, &wanted))
        return Bad("bad result \"" + words[2] + "\"");
    if (!session_.WaitForAnswer(slot, timeoutMs_, &result))
        return Unmet("slot " + words[1] + " was not answered in time");
    if (result != wanted)
        return Unmet("slot " + words[1] + " was answered " + std::to_string(result) + ", not "
                     + std::to_string(wanted));
    return kDone;
}

Outcome Player::Bytes(const std::vector<std::string>& words)
{
    DWORD sent = 0, received = 0;
    const int slot = SlotNamed(sessions_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (!ParseNumber(words[2], 0xFFFFFFFF, &sent) || !ParseNumber(words[3], 0xFFFFFFFF, &received))
        return Bad("bytes takes two counts");
    session_.SetByteCounts(slot, sent, received);
    return kDone;
}

Outcome Player::Close(const std::vector<std::string>& words)
{
    const int slot = SlotNamed(sessions_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (words.size() == 3) {
        DWORD result = 0;
        if (!ParseNamed(words[2], kResults, 255, &result))
            return Bad("close takes a result: pass, block, timeout or a number");
        session_.Slot(slot)->result = BYTE(result);
        MemoryBarrier();
    }
    session_.MarkClosed(slot);
    return kDone;
}

Outcome Player::ExpectFreed(const std::vector<std::string>& words)
{
    return WaitForSlot(words[1], &standin::SessionMemory::WaitForFree, "freed");
}

Outcome Player::WaitForSlot(const std::string& name, SlotWait wait, const char* what)
{
    const int slot = SlotNamed(sessions_, name);
    if (slot < 0)
        return kBadScenario;
    if (!(session_.*wait)(slot, timeoutMs_))
        return Unmet("slot " + name + " was not " + what + " in time");
    return kDone;
}

Outcome Player::PopupProgram(const std::vector<std::string>& words)
{
    if (!PopupOpen())
        return NoMemory("the pop-up memory cannot be opened");
    popup_.SetReportingProgram(words[1]);
    return kDone;
}

Outcome Player::Popup(const std::vector<std::string>& words)
{
    if (!PopupOpen())
        return NoMemory("the pop-up memory cannot be opened");
    const int slot = popup_.PostRequest(words[2], words[3]);
    if (slot < 0)
        return NoMemory("no pop-up slot is free");
    popups_[words[1]] = slot;
    return kDone;
}

Outcome Player::ExpectPopup(const std::vector<std::string>& words)
{
    DWORD wanted = 0, answer = 0;
    const int slot = SlotNamed(popups_, words[1]);
    if (slot < 0)
        return kBadScenario;
    if (!ParseNamed(words[2], kPopupAnswers, 1, &wanted))
        return Bad("expect-popup takes allow or stop");
    if (!popup_.WaitForAnswer(slot, timeoutMs_, &answer))
        return Unmet("pop-up " + words[1] + " was not decided in time");
    if (answer != wanted)
        return Unmet("pop-up " + words[1] + " was answered " + std::to_string(answer));
    return kDone;
}

// The program may replace the rule memory, so each look opens it afresh.
bool Player::HasRule(const std::string& path, DWORD access, bool checkLock, DWORD passLock) const
{
    standin::CallLog calls;
    const DWORD published = calls.Open() ? calls.PublishedRuleView() : 0;
    standin::RuleMemoryReader rules;
    if (!rules.Open(published))
        return false;
    for (const standin::AppRuleEntry& rule : rules.AppRules())
        if (lstrcmpiA(rule.path.c_str(), path.c_str()) == 0 && rule.access == access
            && (!checkLock || rule.passLock == passLock))
            return true;
    return false;
}

Outcome Player::ExpectRule(const std::vector<std::string>& words)
{
    DWORD access = 0, passLock = 0;
    if (!ParseNamed(words[2], kAccessRights, 2, &access))
        return Bad("bad access right \"" + words[2] + "\"");
    const bool checkLock = words.size() == 4;
    if (checkLock && !ParseNamed(words[3], kPassLocks, 1, &passLock))
        return Bad("expect-rule takes lock or nolock");
    if (!standin::WaitFor([&] { return HasRule(words[1], access, checkLock, passLock); }, timeoutMs_))
        return Unmet("no rule " + words[2] + " for " + words[1]);
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: ScenarioPlayer SCENARIO_FILE\n");
        return kBadScenario;
    }
    std::ifstream scenario(argv[1]);
    if (!scenario) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return kBadScenario;
    }
    Player player;
    return player.Play(scenario);
}
