#include "FilterSide.h"

#include <algorithm>
#include <cstring>

namespace standin {

namespace {

const DWORD kPollMs = 10;
const char kClaimMutexName[] = "STANDIN_FILTER_SIDE_CLAIMS";
const int kSlotIndexBits = 10;
static_assert(kSessionSlotCount <= 1 << kSlotIndexBits, "the index fits in the identity's low bits");

bool IsQueryState(BYTE state)
{
    // A taken query is still unanswered, so 101 and 102 count as well as 151 and 152;
    // WaitForAnswer would otherwise return as soon as the program picked the query up.
    return state == kStateAppQuery || state == kStateSiteQuery || state == kStateAppQueryTaken
        || state == kStateSiteQueryTaken;
}

// The size of the committed view the system gave for a mapping opened without one.
size_t ViewSize(const void* view)
{
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(view, &info, sizeof(info)) != sizeof(info))
        return 0;
    // The region is counted in whole pages, so this can exceed the size the mapping was created
    // with. Callers therefore compare it with "at least", not "equal".
    return info.RegionSize;
}

} // namespace

ClaimLock::ClaimLock() : mutex_(CreateMutexA(nullptr, FALSE, kClaimMutexName))
{
    // A player that ended while it held the lock leaves it abandoned, and taken by this wait.
    if (mutex_)
        WaitForSingleObject(mutex_, INFINITE);
}

ClaimLock::~ClaimLock()
{
    if (!mutex_)
        return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

DWORD NextIdentity(DWORD previous, int slot)
{
    return (((previous >> kSlotIndexBits) + 1) << kSlotIndexBits) | DWORD(slot);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still checks the condition once.
        if (condition())
            return true;
        // Unsigned subtraction stays right when the tick counter wraps: start 0xFFFFFFF0 and now
        // 0x10 give 0x20, which is 32 ms.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(kPollMs);
    }
}

std::string CopyText(const volatile char* field, size_t size)
{
    std::string text;
    // Stops at the terminator or at the field's end, so a field without a terminator is still read
    // within its bounds.
    for (size_t i = 0; i < size && field[i]; ++i)
        text += field[i];
    return text;
}

void StoreText(volatile char* field, size_t size, const std::string& text)
{
    // One byte is kept for the terminator, so size must be at least 1: with 260, at most 259
    // characters are stored. The loop zeroes the whole remainder, leaving nothing of a longer
    // earlier text.
    const size_t length = std::min(text.size(), size - 1);
    for (size_t i = 0; i < size; ++i)
        field[i] = i < length ? text[i] : '\0';
}

SharedView::~SharedView()
{
    Release();
}

void SharedView::Release()
{
    if (data_)
        UnmapViewOfFile(data_);
    if (mapping_)
        CloseHandle(mapping_);
    // Cleared so that a second Release, as from the destructor after a failed MapView, does
    // nothing.
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

bool SharedView::MapView(DWORD access, size_t size)
{
    data_ = static_cast<BYTE*>(MapViewOfFile(mapping_, access, 0, 0, size));
    if (!data_) {
        Release();
        return false;
    }
    // Size 0 maps the whole object, as Open does without knowing its length; the size then has to
    // be asked of the system.
    size_ = size ? size : ViewSize(data_);
    return true;
}

bool SharedView::Create(const char* name, size_t size)
{
    Release();
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(size), name);
    return mapping_ && MapView(FILE_MAP_WRITE, size);
}

bool SharedView::Open(const char* name, bool readOnly)
{
    Release();
    const DWORD access = readOnly ? FILE_MAP_READ : FILE_MAP_WRITE;
    mapping_ = OpenFileMappingA(access, FALSE, name);
    return mapping_ && MapView(access, 0);
}

bool SessionMemory::Create()
{
    return view_.Create(kSessionMemoryName, kSessionMemorySize);
}

bool SessionMemory::Open()
{
    return view_.Open(kSessionMemoryName, false) && view_.Size() >= kSessionMemorySize;
}

volatile SessionSlot* SessionMemory::Slot(int slot) const
{
    if (!view_.IsOpen() || slot < 0 || slot >= kSessionSlotCount)
        return nullptr;
    return reinterpret_cast<volatile SessionSlot*>(view_.Data()) + slot;
}

int SessionMemory::FillSlot(const SessionRequest& request)
{
    ClaimLock lock;
    for (int i = 0; i < kSessionSlotCount; ++i) {
        volatile SessionSlot* slot = Slot(i);
        if (!slot || slot->inUse != 0)
            continue;
        slot->identity = NextIdentity(slot->identity, i);
        slot->ruleNumber = request.ruleNumber;
        slot->siteFlag = request.siteFlag;
        slot->seenByNetState = 0;
        slot->direction = request.direction;
        slot->protocol = request.protocol;
        slot->result = 0;
        slot->remoteAddress = request.remoteAddress;
        slot->localPort = request.localPort;
        slot->remotePort = request.remotePort;
        slot->bytesSent = request.bytesSent;
        slot->bytesReceived = request.bytesReceived;
        StoreText(slot->appPath, kTextSize, request.appPath);
        StoreText(slot->remoteSite, kTextSize, request.remoteSite);
        slot->state = request.state;
        // The program looks at a slot only once it is in use: everything else first.
        MemoryBarrier();
        slot->inUse = 1;
        return i;
    }
    return -1;
}

void SessionMemory::Renew(int slot, BYTE state)
{
    volatile SessionSlot* s = Slot(slot);
    if (!s)
        return;
    ClaimLock lock;
    s->identity = NextIdentity(s->identity, slot);
    s->seenByNetState = 0;
    s->result = 0;
    MemoryBarrier();
    s->state = state;
}

bool SessionMemory::WaitForSeen(int slot, DWORD timeoutMs) const
{
    volatile SessionSlot* s = Slot(slot);
    return s && WaitFor([s] { return s->seenByNetState == 6; }, timeoutMs);
}

bool SessionMemory::WaitForState(int slot, BYTE state, DWORD timeoutMs) const
{
    volatile SessionSlot* s = Slot(slot);
    return s && WaitFor([s, state] { return s->state == state; }, timeoutMs);
}

bool SessionMemory::WaitForAnswer(int slot, DWORD timeoutMs, BYTE* result) const
{
    volatile SessionSlot* s = Slot(slot);
    // The slot must already hold the query. One whose state is not a query state, such as 0 for an
    // open connection, counts as answered at once.
    if (!s || !WaitFor([s] { return !IsQueryState(s->state); }, timeoutMs))
        return false;
    // The program writes the result before it clears the state.
    MemoryBarrier();
    *result = s->result;
    return true;
}

bool SessionMemory::WaitForFree(int slot, DWORD timeoutMs) const
{
    volatile SessionSlot* s = Slot(slot);
    return s && WaitFor([s] { return s->inUse == 0; }, timeoutMs);
}

void SessionMemory::SetByteCounts(int slot, DWORD sent, DWORD received)
{
    if (volatile SessionSlot* s = Slot(slot)) {
        s->bytesSent = sent;
        s->bytesReceived = received;
    }
}

void SessionMemory::MarkClosed(int slot)
{
    if (volatile SessionSlot* s = Slot(slot))
        s->state = kStateClosed;
}

bool PopupMemory::Create()
{
    return view_.Create(kPopupMemoryName, kPopupMemorySize);
}

bool PopupMemory::Open()
{
    return view_.Open(kPopupMemoryName, false) && view_.Size() >= kPopupMemorySize;
}

PopupHeader* PopupMemory::Header() const
{
    return view_.IsOpen() ? reinterpret_cast<PopupHeader*>(view_.Data()) : nullptr;
}

volatile PopupSlot* PopupMemory::Slot(int slot) const
{
    if (!view_.IsOpen() || slot < 0 || slot >= kPopupSlotCount)
        return nullptr;
    return reinterpret_cast<volatile PopupSlot*>(view_.Data() + sizeof(PopupHeader)) + slot;
}

void PopupMemory::SetReportingProgram(const std::string& path)
{
    if (PopupHeader* header = Header())
        StoreText(header->reportingProgram, kTextSize, path);
}

int PopupMemory::PostRequest(const std::string& pageSite, const std::string& popupUrl)
{
    ClaimLock lock;
    for (int i = 0; i < kPopupSlotCount; ++i) {
        volatile PopupSlot* slot = Slot(i);
        if (!slot || slot->state != kPopupFree)
            continue;
        StoreText(slot->pageSite, sizeof(slot->pageSite), pageSite);
        StoreText(slot->popupUrl, sizeof(slot->popupUrl), popupUrl);
        MemoryBarrier();
        slot->state = kPopupPlaced;
        return i;
    }
    return -1;
}

bool PopupMemory::WaitForAnswer(int slot, DWORD timeoutMs, DWORD* answer) const
{
    volatile PopupSlot* s = Slot(slot);
    // The return to the free state is the sign of a decision, and the answer is read from the slot
    // afterwards. A slot that never held a request is free too, so call this after PostRequest has
    // returned the index.
    if (!s || !WaitFor([s] { return s->state == kPopupFree; }, timeoutMs))
        return false;
    MemoryBarrier();
    *answer = s->answer;
    return true;
}

bool RuleMemoryReader::Open(DWORD programView)
{
    return Open(kRuleMemoryName, programView);
}

bool RuleMemoryReader::Open(const char* name, DWORD programView)
{
    if (!view_.Open(name, true) || view_.Size() < sizeof(RuleHeader)) {
        view_.Release();
        return false;
    }
    // Inference reads the list heads, so it has to follow the size check on the header.
    programView_ = programView ? programView : InferProgramView();
    return true;
}

const RuleHeader* RuleMemoryReader::Header() const
{
    return view_.IsOpen() ? reinterpret_cast<const RuleHeader*>(view_.Data()) : nullptr;
}

// Records follow the header after a load, so the lowest head of a non-empty list
// lies right behind it.
DWORD RuleMemoryReader::InferProgramView() const
{
    DWORD lowest = 0;
    for (const ListHead& list : Header()->lists)
        if (list.head && (!lowest || list.head < lowest))
            lowest = list.head;
    // With a lowest head of 0x00A004D4 and a header of 1236 (0x4D4) bytes, the view starts at
    // 0x00A00000. When all lists are empty the result is 0, and ListRecords returns nothing.
    return lowest ? lowest - DWORD(sizeof(RuleHeader)) : 0;
}

std::vector<size_t> RuleMemoryReader::ListRecords(int list, size_t recordSize) const
{
    std::vector<size_t> offsets;
    if (!Header() || list < 0 || list > 9 || !programView_)
        return offsets;
    // No chain without a loop can hold more records than fit in the view, so this limit ends a
    // walk through links that form a circle.
    const size_t maxRecords = view_.Size() / recordSize;
    DWORD link = Header()->lists[ListHeadIndex(list)].head;
    while (link && offsets.size() < maxRecords) {
        const size_t offset = link - programView_;
        // A link below the view's start makes the subtraction wrap, hence the first test. The
        // others keep the whole record behind the header and inside the view before its link is
        // read.
        if (link < programView_ || offset < sizeof(RuleHeader) || offset + recordSize > view_.Size())
            break;
        offsets.push_back(offset);
        link = *reinterpret_cast<const DWORD*>(view_.Data() + offset);
    }
    return offsets;
}

std::vector<AppRuleEntry> RuleMemoryReader::AppRules() const
{
    std::vector<AppRuleEntry> rules;
    for (size_t offset : ListRecords(6, sizeof(AppRule))) {
        const AppRule& r = *reinterpret_cast<const AppRule*>(view_.Data() + offset);
        rules.push_back({r.number, CopyText(r.path, sizeof(r.path)), r.access, r.passLock});
    }
    return rules;
}

std::vector<BannedSiteEntry> RuleMemoryReader::BannedSites() const
{
    std::vector<BannedSiteEntry> sites;
    for (size_t offset : ListRecords(7, sizeof(BannedSite))) {
        const BannedSite& r = *reinterpret_cast<const BannedSite*>(view_.Data() + offset);
        sites.push_back({r.number, CopyText(r.text, sizeof(r.text)), r.address, r.access,
                         CopyText(r.memo, sizeof(r.memo))});
    }
    return sites;
}

bool CallLog::CreateEmpty()
{
    if (!view_.Create(VANTOK_CALL_LOG_NAME, sizeof(VantokCallLog)))
        return false;
    Log()->capacity = VANTOK_CALL_LOG_CAPACITY;
    InterlockedExchange(reinterpret_cast<volatile LONG*>(&Log()->count), 0);
    return true;
}

bool CallLog::Open()
{
    return view_.Open(VANTOK_CALL_LOG_NAME, false) && view_.Size() >= sizeof(VantokCallLog);
}

VantokCallLog* CallLog::Log() const
{
    return view_.IsOpen() ? reinterpret_cast<VantokCallLog*>(view_.Data()) : nullptr;
}

std::vector<VantokCallEntry> CallLog::Entries() const
{
    const VantokCallLog* log = Log();
    if (!log)
        return {};
    const int32_t calls = log->count;
    // The count comes from shared memory, so a negative one reads as empty and one above the
    // capacity is cut to it, keeping the copy inside the entries array.
    const size_t count = calls < 0 ? 0 : std::min<size_t>(size_t(calls), VANTOK_CALL_LOG_CAPACITY);
    return std::vector<VantokCallEntry>(log->entries, log->entries + count);
}

DWORD CallLog::PublishedRuleView() const
{
    // Walks from the newest entry back, so the latest publication wins over earlier ones. The
    // address is taken from bytes 8 to 11 of the block by memcpy, which needs no alignment.
    const std::vector<VantokCallEntry> entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->code == 3) {
            DWORD view = 0;
            memcpy(&view, it->block + 8, sizeof(view));
            return view;
        }
    return 0;
}

} // namespace standin
