// Owners of the platform's cryptography handles, so that every early return releases them.
#pragma once

#include "../framework/Platform.h"

#include <wincrypt.h>

// SHA-256 is declared only for newer systems than the headers are set to; the value
// is fixed by the platform.
constexpr ALG_ID kAlgSha256 = ALG_CLASS_HASH | ALG_TYPE_ANY | 12;

class CryptContext {
public:
    CryptContext() = default;
    ~CryptContext() { if (m_handle) CryptReleaseContext(m_handle, 0); }
    CryptContext(const CryptContext&) = delete;
    CryptContext& operator=(const CryptContext&) = delete;

    // An RSA provider able to hash with SHA-256, with no key container kept on disk.
    bool Acquire() {
        return CryptAcquireContextA(&m_handle, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) != FALSE;
    }
    HCRYPTPROV Get() const { return m_handle; }

private:
    HCRYPTPROV m_handle = 0;
};

class CryptKey {
public:
    CryptKey() = default;
    ~CryptKey() { if (m_handle) CryptDestroyKey(m_handle); }
    CryptKey(const CryptKey&) = delete;
    CryptKey& operator=(const CryptKey&) = delete;

    HCRYPTKEY* Receive() { return &m_handle; }
    HCRYPTKEY Get() const { return m_handle; }

private:
    HCRYPTKEY m_handle = 0;
};

class CryptHash {
public:
    CryptHash() = default;
    ~CryptHash() { if (m_handle) CryptDestroyHash(m_handle); }
    CryptHash(const CryptHash&) = delete;
    CryptHash& operator=(const CryptHash&) = delete;

    bool Create(const CryptContext& context) {
        return CryptCreateHash(context.Get(), kAlgSha256, 0, 0, &m_handle) != FALSE;
    }
    bool Add(const void* data, DWORD size) {
        return CryptHashData(m_handle, static_cast<const BYTE*>(data), size, 0) != FALSE;
    }
    HCRYPTHASH Get() const { return m_handle; }

private:
    HCRYPTHASH m_handle = 0;
};
