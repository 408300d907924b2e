// A base for test windows that delete themselves: the flag it is given says when the object
// has gone, and the object's memory is scribbled over when freed, so that a read of the
// object after its deletion shows (as a crash).
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

class DeletionWatch {
public:
    explicit DeletionWatch(bool* deleted) : m_deleted(deleted) {}
    ~DeletionWatch() { *m_deleted = true; }
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    static void operator delete(void* memory, std::size_t size) {
        std::memset(memory, 0xDD, size);
        ::operator delete(memory);
    }

private:
    bool* m_deleted;
};
