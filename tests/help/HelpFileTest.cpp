// The compiled help file holds a page for every topic the program opens, every section
// a topic names, and every page a page links to.
#include "../../engine/HelpTopics.h"
#include "../../engine/Utility.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <set>
#include <string>
#include <vector>

// The compiled-file storage of the platform's help system, through which help viewers
// read pages; the SDK headers of this toolchain do not declare it. It stays outside the
// unnamed namespace: there the optimiser would assume no object implements it.
const CLSID kClsidItStorage = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
const IID kIidItStorage = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

// Calls go through the vtable by position, so the order of these methods is binding. Only
// StgOpenStorage is called here; the four before it keep it in its slot.
struct IITStorage : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};

namespace {

// Owns one reference and releases it at the end of its scope. Copying adds no reference, so a copy
// would release the same object twice. Taking the address is meant for out parameters and for an
// empty pointer, since a held one would be overwritten without a release.
template <class T> struct ComPtr {
    T* p = nullptr;
    ~ComPtr() { if (p) p->Release(); }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Widens each char by itself, which is right for ASCII text only.
std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The help file as the help viewer opens it.
class CompiledHelpFile {
public:
    // A failure leaves storage_ empty instead of throwing; IsOpen then tells the fixture.
    CompiledHelpFile() {
        CoInitialize(nullptr);
        ComPtr<IITStorage> its;
        if (FAILED(CoCreateInstance(kClsidItStorage, nullptr, CLSCTX_INPROC_SERVER, kIidItStorage,
                                    reinterpret_cast<void**>(&its)))) {
            return;
        }
        // The folder and the name are joined as they are, so the folder has to end with its
        // separator.
        const std::wstring path = Widen(std::string(GetModuleFolder()) + "TESSARINE.CHM");
        its->StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                            &storage_.p);
    }
    // The storage must go before COM is shut down, but members are destroyed only after this body.
    // It is therefore released by hand, and the pointer is cleared so that its own destructor does
    // not release it again.
    ~CompiledHelpFile() {
        if (storage_.p) storage_.p->Release();
        storage_.p = nullptr;
        CoUninitialize();
    }

    bool IsOpen() const { return static_cast<bool>(storage_); }

    // A page's text; empty when the file holds no such page.
    std::string ReadPage(const std::string& page) const {
        ComPtr<IStream> stream;
        if (!storage_ || FAILED(storage_->OpenStream(Widen("/" + page).c_str(), nullptr,
                                                    STGM_READ | STGM_SHARE_DENY_WRITE, 0, &stream))) {
            return "";
        }
        std::string text;
        char buffer[4096];
        ULONG read = 0;
        // The end of a stream is a successful read of zero bytes. A page of 5000 bytes arrives as
        // 4096, then 904, then 0.
        while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0) {
            text.append(buffer, read);
        }
        return text;
    }

private:
    ComPtr<IStorage> storage_;
};

struct HelpLink {
    std::string page;    // "Html/page.htm"
    std::string anchor;  // empty for the whole page
};

// Drops a leading "::/" and cuts at the first hash: "::/Html/a.htm#b" gives the page "Html/a.htm"
// and the anchor "b".
HelpLink SplitTopic(const std::string& topic) {
    std::string rest = topic.substr(topic.rfind("::/") == 0 ? 3 : 0);
    const size_t hash = rest.find('#');
    if (hash == std::string::npos) return {rest, ""};
    return {rest.substr(0, hash), rest.substr(hash + 1)};
}

size_t CountOf(const std::string& html, const std::string& text) {
    size_t count = 0;
    for (size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + text.size())) ++count;
    return count;
}

// How often a page defines the anchor, as a name or an id: a link lands on a section
// only when exactly one place holds it.
size_t AnchorDefinitions(const std::string& html, const std::string& anchor) {
    return CountOf(html, " name=\"" + anchor + "\"") + CountOf(html, " id=\"" + anchor + "\"");
}

// What a reader sees of the page: the text between the tags.
size_t VisibleTextLength(const std::string& html) {
    const size_t body = html.find("<body>");
    size_t length = 0;
    bool inTag = false;
    // Without a plain <body> tag the count starts at the top of the file. White space between tags
    // counts as text: "<p>a b</p>" gives 3.
    for (size_t i = body == std::string::npos ? 0 : body; i < html.size(); ++i) {
        if (html[i] == '<') inTag = true;
        else if (html[i] == '>') inTag = false;
        else if (!inTag) ++length;
    }
    return length;
}

// The targets of a page's links, in page order.
std::vector<std::string> LinkTargets(const std::string& html) {
    std::vector<std::string> targets;
    const std::string key = "href=\"";
    for (size_t at = html.find(key); at != std::string::npos; at = html.find(key, at)) {
        // Moving past the key puts the position at the target's first character. The next search
        // starts there too, so the same link is not found twice.
        at += key.size();
        const size_t end = html.find('"', at);
        if (end == std::string::npos) break;
        targets.push_back(html.substr(at, end - at));
    }
    return targets;
}

class HelpFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so the tests can rely on an open file.
    void SetUp() override { ASSERT_TRUE(help_.IsOpen()) << "TESSARINE.CHM cannot be opened"; }
    std::string ReadHelpPage(const std::string& page) const { return help_.ReadPage(page); }

    CompiledHelpFile help_;
};

TEST_F(HelpFileTest, EveryTopicOpensAWrittenPageAtItsSection) {
    for (size_t i = 0; i < kHelpTopicCount; ++i) {
        const HelpLink link = SplitTopic(kHelpTopics[i].topic);
        SCOPED_TRACE(kHelpTopics[i].topic);
        const std::string html = ReadHelpPage(link.page);
        ASSERT_FALSE(html.empty()) << "page missing from the compiled file";
        EXPECT_NE(html.find("<title>"), std::string::npos);
        EXPECT_GT(VisibleTextLength(html), 800u) << "a page for users says more than a line";
        if (!link.anchor.empty()) {
            EXPECT_EQ(AnchorDefinitions(html, link.anchor), 1u);
        }
    }
}

TEST_F(HelpFileTest, EveryLinkBetweenPagesLeadsToAPageAndSection) {
    std::set<std::string> pages;
    for (size_t i = 0; i < kHelpTopicCount; ++i) pages.insert(SplitTopic(kHelpTopics[i].topic).page);

    for (const std::string& page : pages) {
        const std::string html = ReadHelpPage(page);
        ASSERT_FALSE(html.empty()) << page;
        for (const std::string& target : LinkTargets(html)) {
            SCOPED_TRACE(page + " -> " + target);
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
            const std::string linked = file.empty() ? html : ReadHelpPage("Html/" + file);
            ASSERT_FALSE(linked.empty()) << "link to a page the file does not hold";
            if (!anchor.empty()) {
                EXPECT_EQ(AnchorDefinitions(linked, anchor), 1u);
            }
        }
    }
}

TEST_F(HelpFileTest, APageThatIsNotInTheFileReadsAsMissing) {
    EXPECT_TRUE(ReadHelpPage("Html/no_such_page.htm").empty());
}

} // namespace
