#include "ReleaseSignature.h"

#include "CryptoHandles.h"
#include "../framework/Handle.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr DWORD kSha256Bytes = 32;
constexpr DWORD kReadChunk = 64 * 1024;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FromHex(const std::string& hex, std::vector<BYTE>& bytes) {
    // An odd count cannot form whole bytes, and an empty code is no signature.
    if (hex.empty() || hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
        // Bytes decoded so far stay in the output, so callers must ignore it after false.
        if (high < 0 || low < 0)
            return false;
        // "1f" gives high 1 and low 15, hence 31.
        bytes.push_back(static_cast<BYTE>(high << 4 | low));
    }
    return true;
}

bool RewindFile(HANDLE file) {
    // Position 0 can never equal the error value, so the comparison alone tells failure here.
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

bool HashFile(CryptHash& hash, HANDLE file) {
    std::vector<BYTE> chunk(kReadChunk);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk.data(), kReadChunk, &got, nullptr))
            return false;
        // A successful read of zero bytes marks the end of the file; a failed read is an error and
        // must not pass for it.
        if (got == 0)
            return true;
        if (!hash.Add(chunk.data(), got))
            return false;
    }
}

bool FinishDigest(const CryptHash& hash, std::string& hexDigest) {
    BYTE digest[kSha256Bytes] = {};
    DWORD size = sizeof digest;
    if (!CryptGetHashParam(hash.Get(), HP_HASHVAL, digest, &size, 0) || size != kSha256Bytes)
        return false;
    hexDigest = ToHex(digest, size);
    return true;
}

// The blob must be exactly one RSA signature public key of an acceptable size.
bool IsUsablePublicKeyBlob(const std::vector<BYTE>& blob) {
    // The size must be checked before the casts, or the header fields would be read past the end
    // of the vector.
    if (blob.size() < sizeof(BLOBHEADER) + sizeof(RSAPUBKEY))
        return false;
    const auto* header = reinterpret_cast<const BLOBHEADER*>(blob.data());
    const auto* rsa = reinterpret_cast<const RSAPUBKEY*>(blob.data() + sizeof(BLOBHEADER));
    // The total length must match exactly: a 2048-bit key needs 8 + 12 + 256 = 276 bytes. This
    // also lets KeyBytes read the length field without checks of its own.
    return header->bType == PUBLICKEYBLOB && header->aiKeyAlg == CALG_RSA_SIGN && rsa->magic == 0x31415352 &&
           rsa->bitlen >= kMinimumKeyBits && rsa->bitlen % 8 == 0 &&
           blob.size() == sizeof(BLOBHEADER) + sizeof(RSAPUBKEY) + rsa->bitlen / 8;
}

DWORD KeyBytes(const std::vector<BYTE>& blob) {
    return reinterpret_cast<const RSAPUBKEY*>(blob.data() + sizeof(BLOBHEADER))->bitlen / 8;
}

}  // namespace

std::string ToHex(const BYTE* data, DWORD size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (DWORD i = 0; i < size; ++i) {
        // High half first: 0xA7 becomes "a7".
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0x0F];
    }
    return hex;
}

bool DigestPayload(HANDLE payload, std::string& hexDigest) {
    // Declared before the hash, so the context is destroyed after it.
    CryptContext context;
    CryptHash hash;
    return context.Acquire() && hash.Create(context) && HashFile(hash, payload) && FinishDigest(hash, hexDigest);
}

std::string MakeSignedStatement(const std::string& component, const ReleaseEntry& release,
                                const std::string& payloadHexDigest) {
    return "UpDate release signature 3\n"
           "component=" + component + "\n" +
           "targetfilename=" + release.targetFileName + "\n" +
           "mainversion=" + std::to_string(release.mainVersion) + "\n" +
           "miniversion=" + std::to_string(release.miniVersion) + "\n" +
           "dependmainversion=" + std::to_string(release.dependMainVersion) + "\n" +
           "dependminiversion=" + std::to_string(release.dependMiniVersion) + "\n" +
           "action=" + std::to_string(release.action) + "\n" +
           "checkurl=" + release.checkUrl + "\n" +
           "updateinternal=" + std::to_string(release.updateInterval) + "\n" +
           "beforeinfo=" + release.beforeInfo + "\n" +
           "afterinfo=" + release.afterInfo + "\n" +
           "sha256=" + payloadHexDigest + "\n";
}

bool VerifyPayload(const std::vector<BYTE>& publicKeyBlob, HANDLE payload, const std::string& component,
                   const ReleaseEntry& release) {
    if (release.verifyMethod != kVerifyMethodRsaSha256 || !IsUsablePublicKeyBlob(publicKeyBlob))
        return false;
    std::vector<BYTE> signature;
    // An RSA signature is as long as the key's modulus: 256 bytes, or 512 hexadecimal digits, for
    // 2048 bits.
    if (!FromHex(release.verifyCode, signature) || signature.size() != KeyBytes(publicKeyBlob))
        return false;
    // The platform takes signatures least significant byte first.
    std::reverse(signature.begin(), signature.end());

    std::string payloadDigest;
    bool digested = RewindFile(payload) && DigestPayload(payload, payloadDigest);
    // The rewind stands first in the condition so that it runs even when digesting failed. Later
    // readers of the same handle start at the beginning.
    if (!RewindFile(payload) || !digested)
        return false;
    std::string statement = MakeSignedStatement(component, release, payloadDigest);

    CryptContext context;
    CryptKey key;
    CryptHash hash;
    // The chain stops at the first failure. The key must be imported and the statement fully added
    // before the signature is checked.
    return context.Acquire() &&
           CryptImportKey(context.Get(), publicKeyBlob.data(), static_cast<DWORD>(publicKeyBlob.size()), 0, 0,
                          key.Receive()) &&
           hash.Create(context) && hash.Add(statement.data(), static_cast<DWORD>(statement.size())) &&
           CryptVerifySignatureA(hash.Get(), signature.data(), static_cast<DWORD>(signature.size()), key.Get(),
                                 nullptr, 0);
}

bool ReadSmallFile(const std::string& path, std::vector<BYTE>& contents, DWORD maxBytes) {
    CFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD size = GetFileSize(file.Get(), nullptr);
    // The limit is applied before the buffer is allocated, so an oversized file costs no memory.
    if (size == INVALID_FILE_SIZE || size > maxBytes)
        return false;
    contents.assign(size, 0);
    DWORD got = 0;
    // An empty file succeeds with empty contents, which the key check then refuses. A short read
    // counts as failure.
    return size == 0 || (ReadFile(file.Get(), contents.data(), size, &got, nullptr) && got == size);
}
