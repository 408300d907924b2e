// The publisher's tool for signed releases.
//
//   SignRelease genkey <private key file> <public key file>
//       makes an RSA signature key pair; the public file is installed beside UpDate.exe
//       as "UpdateKey.pub", the private file stays with the publisher.
//   SignRelease sign <private key file> <payload> <targetfilename> <mainversion> <miniversion> <action>
//       prints the "verifymethod" and "verifycode" lines of the release section.
#include "ReleaseSigner.h"

#include "../../framework/Handle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kKeyBits = 2048;

bool WriteWholeFile(const char* path, const std::vector<BYTE>& contents) {
    CFileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() &&
           WriteFile(file.Get(), contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
           written == contents.size();
}

int MakeKeys(const char* privatePath, const char* publicPath) {
    std::vector<BYTE> privateBlob, publicBlob;
    if (!GenerateKeyPair(kKeyBits, privateBlob, publicBlob)) {
        std::fprintf(stderr, "The key pair could not be made (error %lu).\n", GetLastError());
        return 2;
    }
    if (!WriteWholeFile(privatePath, privateBlob) || !WriteWholeFile(publicPath, publicBlob)) {
        std::fprintf(stderr, "The key files could not be written.\n");
        return 2;
    }
    return 0;
}

int Sign(char** args) {
    std::vector<BYTE> privateBlob;
    if (!ReadSmallFile(args[0], privateBlob, kMaxKeyFileBytes)) {
        std::fprintf(stderr, "The private key file cannot be read.\n");
        return 2;
    }
    ReleaseEntry release;
    release.targetFileName = args[2];
    release.mainVersion = std::atoi(args[3]);
    release.miniVersion = std::atoi(args[4]);
    release.action = std::atoi(args[5]);
    std::string verifyCode;
    if (!SignPayload(privateBlob, args[1], release, verifyCode)) {
        std::fprintf(stderr, "The payload could not be signed (error %lu).\n", GetLastError());
        return 2;
    }
    std::printf("verifymethod=%d\nverifycode=%s\n", kVerifyMethodRsaSha256, verifyCode.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "genkey") == 0)
        return MakeKeys(argv[2], argv[3]);
    if (argc == 8 && std::strcmp(argv[1], "sign") == 0)
        return Sign(argv + 2);
    std::fprintf(stderr,
                 "usage: SignRelease genkey <private key file> <public key file>\n"
                 "       SignRelease sign <private key file> <payload> <targetfilename> <mainversion> "
                 "<miniversion> <action>\n");
    return 1;
}
