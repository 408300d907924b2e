// Non-owning wrapper objects made on demand for handles that have no object of their own
// (FromHandle). They live until the thread's next idle moment, as MFC's temporaries do.
#pragma once

#include <memory>
#include <unordered_map>

template <class Object, class Handle>
class CTempMap {
public:
    CTempMap() = default;
    CTempMap(const CTempMap&) = delete;
    CTempMap& operator=(const CTempMap&) = delete;
    ~CTempMap() { Clear(); }

    Object* Get(Handle handle) {
        std::unique_ptr<Object>& slot = m_objects[handle];
        if (!slot) {
            slot.reset(new Object);
            slot->AttachTemporary(handle);
        }
        return slot.get();
    }
    // The wrappers give their handles back before they go, so nothing is destroyed.
    void Clear() {
        for (auto& entry : m_objects) entry.second->DetachTemporary();
        m_objects.clear();
    }

private:
    std::unordered_map<Handle, std::unique_ptr<Object>> m_objects;
};
