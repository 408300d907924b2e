// The filter side's half of the slot protocol, for window tests, the scenario player
// and the demo: fills session slots and pop-up requests the way the filter side does
// and waits, with deadlines, for the firewall program's answers; reads the rule memory
// read-only; reads the stand-in filter library's call log.
#pragma once

#include "FilterSideLayout.h"
#include "StandinRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace standin {

// Polls the condition until it holds or the timeout ends; true when it held.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);

// A named mapping and one view of it, released together.
class SharedView {
public:
    SharedView() = default;
    ~SharedView();
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;

    // Creates the mapping, or opens it when it exists; writable.
    bool Create(const char* name, size_t size);
    // Opens an existing mapping; writable unless readOnly.
    bool Open(const char* name, bool readOnly);
    void Release();

    BYTE* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool IsOpen() const { return data_ != nullptr; }

private:
    bool MapView(DWORD access, size_t size);

    HANDLE mapping_ = nullptr;
    BYTE* data_ = nullptr;
    size_t size_ = 0;
};

// What the filter side reports in a session slot.
struct SessionRequest {
    BYTE state = kStateAppQuery; // 151 application query, 152 site query, 0 an open connection
    BYTE direction = 1;          // 0 In, 1 Out, 2 In_Out, 3 Broadcast, 4 Listen
    BYTE protocol = 1;           // 0 All, 1 TCP, 2 UDP, ...
    BYTE siteFlag = 0;
    LONG ruleNumber = -1;
    DWORD remoteAddress = 0;     // host byte order
    WORD localPort = 0;
    WORD remotePort = 0;
    DWORD bytesSent = 0;
    DWORD bytesReceived = 0;
    std::string appPath;
    std::string remoteSite;
};

// Serialises the claims of free slots by every filter side of the prefix: players run
// side by side, and two that took one free slot would each think it theirs.
class ClaimLock {
public:
    ClaimLock();
    ~ClaimLock();
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

private:
    HANDLE mutex_;
};

// A slot's next session identity. The low bits are the slot's index and the high bits
// count its fillings, so an identity is never given twice, in any slot, by any process:
// a window that still holds an earlier one never takes a later request for its own.
DWORD NextIdentity(DWORD previous, int slot);

class SessionMemory {
public:
    // Create: for tests and demos that play the filter library too; Open: beside a
    // running firewall program whose filter library made the memory.
    bool Create();
    bool Open();

    // Fills a free slot and hands it over; the slot index, or -1 when none is free.
    int FillSlot(const SessionRequest& request);
    // Gives the slot to a new request of the state, with a new identity, without freeing
    // it first, as a filter side that reuses a slot in place does.
    void Renew(int slot, BYTE state);
    // Waits until the net-state view has seen the slot.
    bool WaitForSeen(int slot, DWORD timeoutMs) const;
    // Waits until the slot's state byte has the value.
    bool WaitForState(int slot, BYTE state, DWORD timeoutMs) const;
    // Waits until the program has answered the query in the slot; its result byte.
    bool WaitForAnswer(int slot, DWORD timeoutMs, BYTE* result) const;
    // Waits until the program has freed the slot (in-use word 0).
    bool WaitForFree(int slot, DWORD timeoutMs) const;
    void SetByteCounts(int slot, DWORD sent, DWORD received);
    void MarkClosed(int slot);

    // Null for an index outside the memory.
    volatile SessionSlot* Slot(int slot) const;

private:
    SharedView view_;
};

class PopupMemory {
public:
    bool Create();
    bool Open();

    PopupHeader* Header() const;
    void SetReportingProgram(const std::string& path);
    // Places a request in a free slot; the slot index, or -1 when none is free.
    int PostRequest(const std::string& pageSite, const std::string& popupUrl);
    // Waits until the program has decided the request; its answer (0 allow, 1 stop).
    bool WaitForAnswer(int slot, DWORD timeoutMs, DWORD* answer) const;
    // Null for an index outside the memory.
    volatile PopupSlot* Slot(int slot) const;

private:
    SharedView view_;
};

struct AppRuleEntry {
    DWORD number;
    std::string path;
    BYTE access;
    BYTE passLock;
};

struct BannedSiteEntry {
    DWORD number;
    std::string text;
    DWORD address;
    BYTE access;
    std::string memo;
};

// The rule memory, read-only. Its links are addresses in the firewall program's
// view; programView is that view's address (published with code 3), or 0 to take it
// from the first record, which follows the header.
class RuleMemoryReader {
public:
    bool Open(DWORD programView);
    bool Open(const char* name, DWORD programView);

    const RuleHeader* Header() const;
    DWORD ProgramView() const { return programView_; }
    // Offsets of a list's records in chain order; stops at a link outside the memory.
    std::vector<size_t> ListRecords(int list, size_t recordSize) const;
    std::vector<AppRuleEntry> AppRules() const;
    std::vector<BannedSiteEntry> BannedSites() const;

private:
    DWORD InferProgramView() const;

    SharedView view_;
    DWORD programView_ = 0;
};

// The stand-in filter library's log of QyIoControl calls.
class CallLog {
public:
    // Creates the log (or opens it) and empties it.
    bool CreateEmpty();
    bool Open();
    std::vector<VantokCallEntry> Entries() const;
    // The rule memory view that the last code 3 published, 0 when none.
    DWORD PublishedRuleView() const;

private:
    VantokCallLog* Log() const;

    SharedView view_;
};

// A bounded copy of a fixed text field that another process writes.
std::string CopyText(const volatile char* field, size_t size);
void StoreText(volatile char* field, size_t size, const std::string& text);

} // namespace standin
