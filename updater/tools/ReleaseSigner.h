// The publisher's side of the release signature: a key pair and the "verifycode" of a
// payload for one release (the statement it covers is described in ReleaseSignature.h).
#pragma once

#include "../ReleaseSignature.h"

#include <string>
#include <vector>

// A new RSA signature key pair: the private blob for the publisher, the public blob
// to install as kPublisherKeyFile beside the updater.
bool GenerateKeyPair(DWORD bits, std::vector<BYTE>& privateBlob, std::vector<BYTE>& publicBlob);

// The "verifycode" text for the payload file, the component it is released for and the
// release's signed fields.
bool SignPayload(const std::vector<BYTE>& privateBlob, const std::string& payloadPath, const std::string& component,
                 const ReleaseEntry& release, std::string& verifyCode);
