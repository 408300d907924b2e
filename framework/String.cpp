#include "String.h"

#include "Module.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

const char kWhitespace[] = " \t\r\n\v\f";

int Clip(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Orders as _stricmp does (ASCII letters folded to lower case, bytes unsigned), over whole
// lengths: a text that runs on after the other one ends sorts after it.
int CompareFolded(const char* a, size_t aLength, const char* b, size_t bLength) {
    const size_t common = std::min(aLength, bLength);
    for (size_t i = 0; i < common; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

int FindText(const std::string& text, std::string_view part, int start) {
    if (start < 0 || start > static_cast<int>(text.size())) return -1;
    const size_t at = text.find(part, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace

CString::CString(const char* text) : m_text(text ? text : "") {}

// Copies exactly count characters, zero bytes included, so text must have that many readable.
CString::CString(const char* text, int count)
    : m_text(text && count > 0 ? std::string(text, static_cast<size_t>(count)) : std::string()) {}

CString::CString(char ch, int repeat) : m_text(static_cast<size_t>(std::max(repeat, 0)), ch) {}

CString& CString::operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(const CString& text) const { return m_text.compare(text.m_text); }

int CString::Compare(const char* text) const { return m_text.compare(text ? text : ""); }

int CString::CompareNoCase(const CString& text) const {
    return CompareFolded(m_text.data(), m_text.size(), text.m_text.data(), text.m_text.size());
}

int CString::CompareNoCase(const char* text) const {
    const char* other = text ? text : "";
    return CompareFolded(m_text.data(), m_text.size(), other, std::strlen(other));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// The tail is formatted apart from this text, so an argument may point into the text being
// extended.
void CString::AppendFormat(const char* format, ...) {
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    *this += tail;
}

// Runs the format twice, first to measure and then to write. The result is built in a separate
// buffer, so an argument may point into this very text, as in s.Format("%s!", s.GetString()).
void CString::FormatV(const char* format, va_list args) {
    va_list measure;
    // The first vsnprintf uses up the list it is given, so measuring works on a copy and args
    // stays fresh for the second.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format ? format : "", measure);
    va_end(measure);
    // An empty result and a formatting error both end as empty text. A null format measures as ""
    // and also leaves here, before format is used unguarded below.
    if (length <= 0) {
        m_text.clear();
        return;
    }
    // The extra byte is for the terminator vsnprintf writes: "abc" measures 3, needs 4 and is
    // assigned as 3.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), static_cast<size_t>(length));
}

CString CString::Left(int count) const {
    return CString(m_text.c_str(), Clip(count, 0, GetLength()));
}

CString CString::Right(int count) const {
    const int n = Clip(count, 0, GetLength());
    return CString(m_text.c_str() + GetLength() - n, n);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    const int start = Clip(first, 0, GetLength());
    // The count is clipped to what remains after start, which avoids adding the two and
    // overflowing: Mid(3, 100) of "abcde" has start 3 and n 2, giving "de".
    const int n = Clip(count, 0, GetLength() - start);
    return CString(m_text.c_str() + start, n);
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const CString& text, int start) const { return FindText(m_text, text.m_text, start); }

int CString::Find(const char* text, int start) const { return text ? FindText(m_text, text, start) : -1; }

int CString::ReverseFind(char ch) const {
    const size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeLower() {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented ANSI characters have where char is signed.
    for (char& c : m_text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeUpper() {
    for (char& c : m_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }

CString& CString::TrimLeft(char target) {
    const char targets[2] = {target, '\0'};
    return TrimLeft(targets);
}

CString& CString::TrimLeft(const char* targets) {
    const size_t first = m_text.find_first_not_of(targets ? targets : "");
    // No character outside the set means the whole text goes.
    m_text.erase(0, first == std::string::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight() { return TrimRight(kWhitespace); }

CString& CString::TrimRight(char target) {
    const char targets[2] = {target, '\0'};
    return TrimRight(targets);
}

CString& CString::TrimRight(const char* targets) {
    const size_t last = m_text.find_last_not_of(targets ? targets : "");
    // Keeps everything up to the last character outside the set: for "ab  " last is 1 and erasing
    // starts at 2.
    m_text.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }

CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

int CString::Replace(char from, char to) {
    int count = 0;
    for (char& c : m_text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    // Both arguments are copied first, since they may point into the text that the loop rewrites.
    const std::string search(from);
    const std::string replacement(to ? to : "");
    int count = 0;
    size_t at = 0;
    while ((at = m_text.find(search, at)) != std::string::npos) {
        m_text.replace(at, search.size(), replacement);
        // Stepping over the replacement keeps it from being searched again, so the loop ends even
        // when it contains the search text: "a" to "aa" turns "aba" into "aabaa" with a count of
        // 2.
        at += replacement.size();
        ++count;
    }
    return count;
}

int CString::Remove(char ch) {
    const size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, const char* text) {
    // The index is clipped because std::string throws for a position past the end; Insert(10, "x")
    // on "abc" appends.
    if (text) m_text.insert(static_cast<size_t>(Clip(index, 0, GetLength())), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    const int start = Clip(index, 0, GetLength());
    m_text.erase(static_cast<size_t>(start), static_cast<size_t>(Clip(count, 0, GetLength() - start)));
    return GetLength();
}

// Never shortens the text. Added characters are zeros, and GetLength counts them until
// ReleaseBuffer is called. The pointer is good only until the text is next changed.
LPSTR CString::GetBuffer(int minLength) {
    m_text.resize(static_cast<size_t>(std::max(minLength, GetLength())));
    return &m_text[0];
}

// Unlike GetBuffer, this cuts a longer text to length.
LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength) {
    // The caller may have written anywhere up to the terminator slot it was handed.
    const size_t limit = m_text.size();
    // The search for a terminator is bounded by the buffer: after GetBuffer(10) and writing
    // "hello", limit is 10 and length 5. An explicit length is capped likewise, so the text cannot
    // grow here.
    const size_t length = newLength < 0 ? strnlen(m_text.c_str(), limit)
                                        : std::min(static_cast<size_t>(newLength), limit);
    m_text.resize(length);
}

BOOL CString::LoadString(UINT id) {
    for (int size = 256;; size *= 2) {
        std::vector<char> buffer(static_cast<size_t>(size));
        const int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer.data(), size);
        // LoadStringA cuts text that does not fit, so a result of size - 1 may be incomplete and
        // is retried with double the room: 300 characters give 255 at first, then 300 with 512. At
        // 65536 the result is taken as it is.
        if (length < size - 1 || size >= 65536) {
            m_text.assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
            return length > 0;
        }
    }
}

CString operator+(const CString& left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, const char* right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const char* left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, char right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(char left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}
