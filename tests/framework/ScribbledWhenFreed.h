// A base for test windows that delete themselves: their memory is scribbled over when
// freed, so that a read of the object after its deletion shows (as a crash).
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

struct ScribbledWhenFreed {
    static void operator delete(void* memory, std::size_t size) {
        std::memset(memory, 0xDD, size);
        ::operator delete(memory);
    }
};
