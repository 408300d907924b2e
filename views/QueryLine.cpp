#include "QueryLine.h"

#include "AclAppQuery.h"
#include "CornerWindow.h"
#include "LogRecord.h"

void CQueryLine::Add(AclEventRecord* slot, BYTE request) {
    m_waiting.push_back({slot, CSlotHold(slot), request, GetTickCount()});
    Serve();
}

void CQueryLine::Serve() {
    const DWORD limitMs = static_cast<DWORD>(CAclAppQuery::PollLimit()) * CAclAppQuery::PollPeriodMs;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (!it->hold.IsMine()) {
            it = m_waiting.erase(it);
        } else if (GetTickCount() - it->since >= limitMs) {
            it->hold.Answer(RESULT_TIMEOUT);
            it = m_waiting.erase(it);
        } else if (CCornerWindow::HasRoomForQuery()) {
            Waiting waiting = *it;
            it = m_waiting.erase(it);
            Open(waiting);
        } else {
            ++it;
        }
    }
}

void CQueryLine::Open(Waiting& waiting) {
    // The filter side waits on a taken slot: a question that cannot be shown is answered
    // as one that nobody answered.
    if (!m_open(waiting.slot, waiting.request))
        waiting.hold.Answer(RESULT_TIMEOUT);
}
