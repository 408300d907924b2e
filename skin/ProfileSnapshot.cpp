#include "ProfileSnapshot.h"

#include "../framework/Handle.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A skin file larger than this is left to the profile functions.
const DWORD kLargestSnapshot = 16 * 1024 * 1024;

// The profile functions' blanks: the C locale's white space and the end-of-file mark.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A; }

std::string Lower(const char* text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool SameName(const std::string& stored, const std::string& asked) {
    return stored.size() == asked.size() && lstrcmpiA(stored.c_str(), asked.c_str()) == 0;
}

// A name asked for, without the blanks around it.
std::string Trimmed(const char* text) {
    const char* end = text + strlen(text);
    while (text < end && IsBlank(*text)) ++text;
    while (end > text && IsBlank(end[-1])) --end;
    return std::string(text, end);
}

// Unicode files are converted by the profile functions; only plain 8-bit text is parsed here.
bool HasUnicodeMark(const std::string& text) {
    auto starts = [&](const char* mark) { return text.compare(0, strlen(mark), mark) == 0; };
    return starts("\xEF\xBB\xBF") || starts("\xFF\xFE") || starts("\xFE\xFF");
}

bool ReadWholeFile(const char* path, std::string& text, bool& present) {
    CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    present = file.IsValid();
    if (!present) return true;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE || high != 0 || size > kLargestSnapshot) return false;
    text.resize(size);
    DWORD read = 0;
    if (size && (!::ReadFile(file, &text[0], size, &read, nullptr) || read != size)) return false;
    return !HasUnicodeMark(text);
}

}  // namespace

const CProfileSnapshot::File& CProfileSnapshot::Load(const char* path) {
    std::unique_ptr<File>& slot = m_files[Lower(path)];
    if (slot) return *slot;
    std::string text;
    bool present = false;
    const bool readable = ReadWholeFile(path, text, present);
    slot.reset(new File(present && readable ? Parse(text) : File{}));
    slot->readable = readable;
    return *slot;
}

// Lines end at CR or LF; blank lines are skipped; "[name]" (up to the last ']') starts a
// section; any other line is a key, with the value after its first '=' and blanks
// around the name and the value dropped. Lines before the first section header belong to
// a section without a name.
CProfileSnapshot::File CProfileSnapshot::Parse(const std::string& text) {
    File file;
    file.sections.push_back(Section{});
    const char* next = text.data();
    const char* end = next + text.size();
    while (next < end) {
        const char* start = next;
        while (next < end && *next != '\n' && *next != '\r') ++next;
        const char* stop = next;
        while (next < end && (*next == '\n' || *next == '\r')) ++next;
        while (start < stop && IsBlank(*start)) ++start;
        while (stop > start && IsBlank(stop[-1])) --stop;
        if (start >= stop) continue;
        if (*start == '[') {
            const char* close = stop;
            while (close > start && close[-1] != ']') --close;
            if (close > start) {
                file.sections.push_back(Section{std::string(start + 1, close - 1), {}});
                continue;
            }
        }
        const char* equals = std::find(start, stop, '=');
        Key key{std::string(), std::string(), equals != stop};
        const char* nameEnd = stop;
        if (key.hasValue) {
            const char* value = equals + 1;
            while (value < stop && IsBlank(*value)) ++value;
            key.value.assign(value, stop);
            nameEnd = equals;
            while (nameEnd > start && IsBlank(nameEnd[-1])) --nameEnd;
        }
        key.name.assign(start, nameEnd);
        file.sections.back().keys.push_back(std::move(key));
    }
    return file;
}

bool CProfileSnapshot::Read(const char* path, const char* section, const char* key, CString& value) {
    // A bare file name means a file of the Windows folder to the profile functions.
    if (!strchr(path, '\\') && !strchr(path, '/')) return false;
    const File& file = Load(path);
    if (!file.readable) return false;
    value.Empty();
    const std::string sectionName = Trimmed(section);
    const std::string keyName = Trimmed(key);
    // Only the first section of a name is looked in, and the first key of a name counts.
    auto inSection = std::find_if(file.sections.begin(), file.sections.end(),
                                  [&](const Section& s) { return SameName(s.name, sectionName); });
    if (inSection == file.sections.end()) return true;
    auto found = std::find_if(inSection->keys.begin(), inSection->keys.end(),
                              [&](const Key& k) { return SameName(k.name, keyName); });
    if (found == inSection->keys.end() || !found->hasValue) return true;
    // A value in matching quotes loses the opening one; the last character copied goes
    // too unless the rest is longer than the buffer, as the profile functions do it.
    const std::string& text = found->value;
    const size_t buffer = ValueLimit + 1;
    const bool quoted = text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0];
    const size_t first = quoted ? 1 : 0;
    const size_t rest = text.size() - first;
    size_t length = std::min(rest, static_cast<size_t>(ValueLimit));
    if (quoted && buffer >= rest) --length;
    value = CString(text.data() + first, static_cast<int>(length));
    return true;
}
