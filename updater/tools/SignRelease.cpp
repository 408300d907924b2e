// The publisher's tool for signed releases.
//
//   SignRelease genkey <private key file> <public key file>
//       makes an RSA signature key pair; the public file is installed beside UpDate.exe
//       as "UpdateKey.pub", the private file stays with the publisher.
//   SignRelease sign <private key file> <payload> <component> <release file> <section>
//       prints the "verifymethod" and "verifycode" lines for the release section of the
//       release description file, as released for the component (its section name in
//       "fileversion.ini"). Every other key of the section but "downloadurl" must be
//       final: the signature covers them. For the open action, "targetfilename" names
//       the opened copy, and so its file type ("Setup.exe" without one).
#include "ReleaseSigner.h"

#include "../ReleaseChoice.h"

#include "../../framework/Handle.h"

#include <cstdio>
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
    // The profile functions look for a relative name in the system folder.
    char releasePath[MAX_PATH] = {};
    if (!GetFullPathNameA(args[3], MAX_PATH, releasePath, nullptr)) {
        std::fprintf(stderr, "The release file name is not usable.\n");
        return 2;
    }
    CProfileFile releaseFile;
    releaseFile.SetPath(releasePath);
    ReleaseEntry release;
    ReadRelease(releaseFile, args[4], release);
    std::string verifyCode;
    if (!SignPayload(privateBlob, args[1], args[2], release, verifyCode)) {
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
    if (argc == 7 && std::strcmp(argv[1], "sign") == 0)
        return Sign(argv + 2);
    std::fprintf(stderr,
                 "usage: SignRelease genkey <private key file> <public key file>\n"
                 "       SignRelease sign <private key file> <payload> <component> <release file> "
                 "<section>\n");
    return 1;
}
