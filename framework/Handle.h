// Owners of kernel handles and mapped views: one owner closes each handle exactly once.
#pragma once

#include "Platform.h"

#include <utility>

// Win32 marks a missing handle with null (events, mutexes, mappings, threads) or with
// INVALID_HANDLE_VALUE (files, devices, snapshots); the owner is told which.
struct NullHandleTraits {
    static HANDLE Invalid() { return nullptr; }
};
struct InvalidValueHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
};

template <class Traits>
class COwnedHandle {
public:
    COwnedHandle() = default;
    explicit COwnedHandle(HANDLE handle) : m_handle(handle) {}
    ~COwnedHandle() { Close(); }
    COwnedHandle(const COwnedHandle&) = delete;
    COwnedHandle& operator=(const COwnedHandle&) = delete;
    COwnedHandle(COwnedHandle&& other) noexcept : m_handle(other.Detach()) {}
    COwnedHandle& operator=(COwnedHandle&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    HANDLE Get() const { return m_handle; }
    operator HANDLE() const { return m_handle; }
    bool IsValid() const { return m_handle != Traits::Invalid() && m_handle != nullptr; }

    // Takes ownership of handle, closing the one held before.
    void Attach(HANDLE handle) {
        Close();
        m_handle = handle;
    }
    // Gives up ownership without closing.
    HANDLE Detach() { return std::exchange(m_handle, Traits::Invalid()); }
    void Close() {
        if (IsValid()) CloseHandle(m_handle);
        m_handle = Traits::Invalid();
    }

private:
    HANDLE m_handle = Traits::Invalid();
};

using CHandle = COwnedHandle<NullHandleTraits>;
using CFileHandle = COwnedHandle<InvalidValueHandleTraits>;

// A view from MapViewOfFile, unmapped when the owner goes.
class CMappedView {
public:
    CMappedView() = default;
    explicit CMappedView(void* view) : m_view(view) {}
    ~CMappedView() { Unmap(); }
    CMappedView(const CMappedView&) = delete;
    CMappedView& operator=(const CMappedView&) = delete;
    CMappedView(CMappedView&& other) noexcept : m_view(other.Detach()) {}
    CMappedView& operator=(CMappedView&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    void* Get() const { return m_view; }
    template <class T>
    T* As() const { return static_cast<T*>(m_view); }
    bool IsValid() const { return m_view != nullptr; }

    void Attach(void* view) {
        Unmap();
        m_view = view;
    }
    void* Detach() { return std::exchange(m_view, nullptr); }
    void Unmap() {
        if (m_view) UnmapViewOfFile(m_view);
        m_view = nullptr;
    }

private:
    void* m_view = nullptr;
};
