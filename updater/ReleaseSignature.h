// The check that ties a downloaded payload to its publisher and to the release that
// names it.
//
// "verifymethod" 1 is the only method: "verifycode" holds, as hexadecimal digits (most
// significant byte first, either case, nothing else), an RSA signature (PKCS #1 v1.5,
// SHA-256) by the publisher's key over the bytes of this statement, each line ending
// in one line feed:
//
//     UpDate release signature 3
//     component=<the component's section name in "fileversion.ini">
//     targetfilename=<the release's "targetfilename", as written>
//     mainversion=<the release's "mainversion", decimal>
//     miniversion=<the release's "miniversion", decimal>
//     dependmainversion=<the release's "dependmainversion", decimal>
//     dependminiversion=<the release's "dependminiversion", decimal>
//     action=<the release's "action", decimal>
//     checkurl=<the release's "checkurl", as written>
//     updateinternal=<the release's "updateinternal", decimal>
//     beforeinfo=<the release's "beforeinfo", as read>
//     afterinfo=<the release's "afterinfo", as read>
//     sha256=<SHA-256 of the payload, 64 lower-case hexadecimal digits>
//
// So a release is bound to its component, to every key that chose it, that decides
// what is done with the payload or the component's next check, and to the words shown
// to the user in its name: served under another component's address, or with any of
// these keys changed, it no longer verifies. Besides the signature's own two keys only
// "downloadurl" stays free, so a release can move to another server: it decides where
// the bytes come from, never what is done with them.
//
// The publisher's public key is the file kPublisherKeyFile in the program folder: the
// platform's public-key blob of an RSA signature key of at least 2048 bits.
#pragma once

#include "../framework/Platform.h"
#include "ReleaseTypes.h"

#include <string>
#include <vector>

constexpr int kVerifyMethodRsaSha256 = 1;
constexpr const char* kPublisherKeyFile = "UpdateKey.pub";
constexpr DWORD kMinimumKeyBits = 2048;
// Key files are small; anything larger is not one.
constexpr DWORD kMaxKeyFileBytes = 16 * 1024;

// Lower-case hexadecimal digits of the bytes, first byte first.
std::string ToHex(const BYTE* data, DWORD size);

// The SHA-256 of what the file handle reads from its current position to the end.
bool DigestPayload(HANDLE payload, std::string& hexDigest);

std::string MakeSignedStatement(const std::string& component, const ReleaseEntry& release,
                                const std::string& payloadHexDigest);

// Any fault (no key, unknown method, malformed code, a wrong signature, a release
// signed for another component) is a refusal. The payload is read from its start; its
// file position is left at the start again.
bool VerifyPayload(const std::vector<BYTE>& publicKeyBlob, HANDLE payload, const std::string& component,
                   const ReleaseEntry& release);

// The whole file, or false when it cannot be read or is larger than maxBytes.
bool ReadSmallFile(const std::string& path, std::vector<BYTE>& contents, DWORD maxBytes);
