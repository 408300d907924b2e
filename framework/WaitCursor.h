// The hourglass for the length of a scope: shown by the constructor, the previous cursor
// put back by the destructor.
#pragma once

#include "Platform.h"

class CWaitCursor {
public:
    CWaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)))) {}  // IDC_WAIT
    ~CWaitCursor() { ::SetCursor(m_previous); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the hourglass again, after something in the scope changed the cursor.
    void Restore() { ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514))); }

private:
    HCURSOR m_previous;
};
