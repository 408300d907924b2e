// The queries that wait for a place in the screen's corner. The filter side waits on
// every slot the program filter view takes, so a query that finds the corner full is
// neither dropped nor answered: it waits here, in the order the requests came, and its
// window opens when a place frees, while its slot still holds the request. One that has
// waited here as long as a shown query waits for its answer is answered as timed out,
// as that window would have answered it.
#pragma once

#include "SlotHold.h"

#include <deque>
#include <functional>

class CQueryLine {
public:
    // Opens the window of a slot's request (the state the slot had before it was taken);
    // false when the window could not be made.
    using Opener = std::function<bool(AclEventRecord* slot, BYTE request)>;

    explicit CQueryLine(Opener open) : m_open(std::move(open)) {}

    // A slot just taken: its window opens now when there is room and nothing waits before it.
    void Add(AclEventRecord* slot, BYTE request);
    // Forgets the requests whose slots moved on, answers those that waited too long and
    // opens as many windows as there is room for.
    void Serve();
    bool IsEmpty() const { return m_waiting.empty(); }
    size_t GetCount() const { return m_waiting.size(); }

private:
    struct Waiting {
        AclEventRecord* slot;
        CSlotHold hold;
        BYTE request;
        DWORD since;
    };
    void Open(Waiting& waiting);

    Opener m_open;
    std::deque<Waiting> m_waiting;
};
