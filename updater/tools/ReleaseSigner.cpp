/*
 * Makes RSA key pairs and signs releases through the Windows CryptoAPI. Signing digests the
 * payload file, combines that digest with the component and the release into one statement, signs
 * the hash of the statement with the imported private key and returns the signature as hex text.
 */
#include "ReleaseSigner.h"

#include "../CryptoHandles.h"
#include "../../framework/Handle.h"

#include <algorithm>

namespace {

// The first call has no buffer and only asks for the size. The second may report fewer bytes than
// that, so the blob is cut to what was written.
bool ExportKey(const CryptKey& key, DWORD blobType, std::vector<BYTE>& blob) {
    DWORD size = 0;
    if (!CryptExportKey(key.Get(), 0, blobType, 0, nullptr, &size))
        return false;
    blob.assign(size, 0);
    if (!CryptExportKey(key.Get(), 0, blobType, 0, blob.data(), &size))
        return false;
    blob.resize(size);
    return true;
}

std::string SignatureToHex(std::vector<BYTE> signature) {
    // The platform gives signatures least significant byte first; the code is written
    // most significant first.
    std::reverse(signature.begin(), signature.end());
    return ToHex(signature.data(), static_cast<DWORD>(signature.size()));
}

}  // namespace

bool GenerateKeyPair(DWORD bits, std::vector<BYTE>& privateBlob, std::vector<BYTE>& publicBlob) {
    CryptContext context;
    CryptKey key;
    // The upper 16 bits of the flags carry the key length: 2048 << 16 is 0x08000000.
    // CRYPT_EXPORTABLE is what lets the private blob be exported afterwards.
    return context.Acquire() && CryptGenKey(context.Get(), AT_SIGNATURE, (bits << 16) | CRYPT_EXPORTABLE, key.Receive()) &&
           ExportKey(key, PRIVATEKEYBLOB, privateBlob) && ExportKey(key, PUBLICKEYBLOB, publicBlob);
}

bool SignPayload(const std::vector<BYTE>& privateBlob, const std::string& payloadPath, const std::string& component,
                 const ReleaseEntry& release, std::string& verifyCode) {
    // Sharing for reading only keeps other programs from writing to the payload while it is
    // digested.
    CFileHandle payload(CreateFileA(payloadPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string digest;
    if (!payload.IsValid() || !DigestPayload(payload.Get(), digest))
        return false;
    std::string statement = MakeSignedStatement(component, release, digest);

    CryptContext context;
    CryptKey key;
    CryptHash hash;
    if (!context.Acquire() ||
        !CryptImportKey(context.Get(), privateBlob.data(), static_cast<DWORD>(privateBlob.size()), 0, 0,
                        key.Receive()) ||
        !hash.Create(context) || !hash.Add(statement.data(), static_cast<DWORD>(statement.size())))
        return false;
    DWORD size = 0;
    if (!CryptSignHashA(hash.Get(), AT_SIGNATURE, nullptr, 0, nullptr, &size))
        return false;
    std::vector<BYTE> signature(size);
    if (!CryptSignHashA(hash.Get(), AT_SIGNATURE, nullptr, 0, signature.data(), &size))
        return false;
    signature.resize(size);
    verifyCode = SignatureToHex(signature);
    return true;
}
