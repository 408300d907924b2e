// Non-owning wrapper objects made on demand for handles that have no object of their own
// (FromHandle). They live until the thread's next idle moment, as MFC's temporaries do; a
// modal loop's idle moments free only the temporaries made while it ran, as the handlers
// that started it may still hold older ones.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>

template <class Object, class Handle>
class CTempMap {
public:
    // age: the thread's current age of temporaries, which new wrappers take.
    explicit CTempMap(const unsigned* age) : m_age(age) {}
    CTempMap(const CTempMap&) = delete;
    CTempMap& operator=(const CTempMap&) = delete;
    ~CTempMap() { Clear(); }

    Object* Get(Handle handle) {
        Slot& slot = m_objects[handle];
        if (!slot.object) {
            slot.object.reset(new Object);
            slot.object->AttachTemporary(handle);
            slot.age = *m_age;
            m_newest = std::max(m_newest, slot.age);
        }
        return slot.object.get();
    }
    bool Holds(Handle handle) const { return m_objects.count(handle) != 0; }
    // Whether a wrapper made at the given age or later is held.
    bool HoldsFrom(unsigned age) const { return !m_objects.empty() && m_newest >= age; }
    // The wrappers give their handles back before they go, so nothing is destroyed.
    void Clear() { ClearFrom(0); }
    // Only the wrappers made at the given age or later.
    void ClearFrom(unsigned age) {
        unsigned newest = 0;
        for (auto entry = m_objects.begin(); entry != m_objects.end();) {
            if (entry->second.age < age) {
                newest = std::max(newest, entry->second.age);
                ++entry;
                continue;
            }
            entry->second.object->DetachTemporary();
            entry = m_objects.erase(entry);
        }
        m_newest = newest;
    }

private:
    struct Slot {
        std::unique_ptr<Object> object;
        unsigned age = 0;
    };
    const unsigned* m_age;
    unsigned m_newest = 0;  // the age of the newest wrapper held
    std::unordered_map<Handle, Slot> m_objects;
};
