/*
 * Moves whole files through standard streams in binary mode, so line ends and zero bytes pass
 * unchanged in both directions.
 */
#include "WholeFile.h"

#include <fstream>
#include <iterator>

namespace {

template <typename Contents>
Contents ReadAll(const std::string& path) {
    // A stream that failed to open yields no characters, so a missing file reads the same as an
    // empty one.
    std::ifstream in(path, std::ios::binary);
    return Contents(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so an error in that last write still shows in fail().
    out.close();
    return !out.fail();
}

}  // namespace

std::string ReadFileText(const std::string& path) { return ReadAll<std::string>(path); }

std::vector<BYTE> ReadFileBytes(const std::string& path) { return ReadAll<std::vector<BYTE>>(path); }

bool WriteFileText(const std::string& path, const std::string& text) {
    return WriteAll(path, text.data(), text.size());
}

bool WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    return WriteAll(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
