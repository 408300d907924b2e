/*
 * Exercises OLE start-up, the clipboard and drag and drop within one process. TextSource builds
 * the data the tests offer: text goes through a CSharedFile into a global block, which is handed
 * to a COleDataSource. Clipboard results are read back with plain Win32 calls, so they do not
 * depend on the classes under test. Drops are simulated by calling the target's IDropTarget
 * directly, without a mouse. OLE is initialised per thread, so the fixture does it here and a
 * worker thread must do it for itself.
 */
#include "framework/Framework.h"

#include "TestPump.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class OleThread : public ::testing::Test {
protected:
    // Safe to repeat for every test, because a further AfxOleInit on the same thread succeeds too.
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
};

// The CF_TEXT on the clipboard as another program reads it.
CString ClipboardText() {
    CString text;
    if (!OpenClipboard(nullptr)) return "(clipboard busy)";
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* chars = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (chars) {
        text = chars;
        GlobalUnlock(data);
    } else {
        text = "(no text)";
    }
    CloseClipboard();
    return text;
}

// A text as the program copies it: written through a shared file into a global block.
COleDataSource* TextSource(const char* text) {
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 4);
    EXPECT_TRUE(file.Write(text, static_cast<UINT>(strlen(text) + 1)));
    EXPECT_EQ(strlen(text) + 1, file.GetLength());
    auto* source = new COleDataSource;
    source->CacheGlobalData(CF_TEXT, file.Detach());
    return source;
}

TEST(OleInit, OncePerThreadAndRefusedForAnotherModel) {
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());
    struct Result {
        // Starts as TRUE, so the test also fails if the worker never stores its answer.
        BOOL ok = TRUE;
    } result;
    CWinThread* thread = AfxBeginThread(
        [](LPVOID param) -> UINT {
            // Joins the multithreaded apartment first. OLE needs a single-threaded one, and a
            // thread cannot change its model while it is initialised, so AfxOleInit must fail.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            static_cast<Result*>(param)->ok = AfxOleInit();
            CoUninitialize();
            return 0;
        },
        &result, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    // Set while the thread is still suspended. Otherwise the object could delete itself at the
    // thread's end, and the wait below would use a dead handle.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, 10000));
    delete thread;
    EXPECT_FALSE(result.ok);
}

TEST_F(OleThread, TextSourceOwnsTheClipboardUntilFlushed) {
    COleDataSource* source = TextSource("a\tb\nc\td");
    // From here on the clipboard keeps the source alive, so the test does not delete it.
    source->SetClipboard();
    EXPECT_EQ(source, COleDataSource::GetClipboardOwner());
    EXPECT_STREQ("a\tb\nc\td", ClipboardText());

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
    CString text;
    ASSERT_TRUE(data.GetText(text));
    EXPECT_STREQ("a\tb\nc\td", text);
    data.Release();

    // Flushing puts the data itself on the clipboard and lets the source go, so the pointer must
    // not be used afterwards.
    COleDataSource::FlushClipboard();
    EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
    EXPECT_STREQ("a\tb\nc\td", ClipboardText());  // the data stays after its source is gone
}

TEST_F(OleThread, ClipboardOfAnEndedThreadKeepsItsText) {
    CWinThread* thread = AfxBeginThread(
        [](LPVOID) -> UINT {
            if (!AfxOleInit()) return 1;
            TextSource("from a worker")->SetClipboard();
            return 0;  // the thread's end flushes what it owns
        },
        nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    // Taking the clipboard sends to its previous owner, a window of this thread: pump.
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(thread->m_hThread, 0) == WAIT_OBJECT_0; }, 10000));
    // Starts at a value the worker never returns, so a failed query cannot pass for success. A 1
    // means that OLE did not start there.
    DWORD code = 9;
    GetExitCodeThread(thread->m_hThread, &code);
    delete thread;
    EXPECT_EQ(0u, code);
    EXPECT_STREQ("from a worker", ClipboardText());
}

TEST(SharedFile, GrowsInStepsAndFreesWhatItKeeps) {
    // With a step of 3 and writes of 2 bytes, the ten bytes do not fit the first step, and writes
    // cross step boundaries.
    CSharedFile file(GMEM_MOVEABLE, 3);
    // A file that was never written has no block to give away.
    EXPECT_EQ(nullptr, CSharedFile().Detach());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(10u, file.GetLength());
    HGLOBAL block = file.Detach();
    ASSERT_NE(nullptr, block);
    // The block may be larger than the text, because memory is added in steps and Windows may
    // round it up.
    EXPECT_GE(GlobalSize(block), 10u);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(0, memcmp(bytes, "ababababab", 10));
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(0u, file.GetLength());
}

// Records what the drop handlers were given.
class RecordingDropTarget : public COleDropTarget {
public:
    CPoint entered, dropped;
    DWORD enterKeys = 0;
    CString droppedText;
    int leaves = 0;
    // The effect both drag handlers offer for text. Tests change it to make the target refuse.
    DROPEFFECT answer = DROPEFFECT_COPY;

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override {
        entered = point;
        enterKeys = keys;
        return data->IsDataAvailable(CF_TEXT) ? answer : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
        return data->IsDataAvailable(CF_TEXT) ? answer : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
        dropped = point;
        return data->GetText(droppedText);
    }
    void OnDragLeave(CWnd*) override { ++leaves; }
};

TEST_F(OleThread, DropTargetHandsClientPointsAndDataToItsHandlers) {
    CWnd wnd;
    // Hidden: a shown window would take the activation that other test programs watch.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drop", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr));
    RecordingDropTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_FALSE(target.Register(&wnd));  // once

    COleDataSource* source = TextSource("dropped text");
    IDropTarget* drop = target.GetDropTarget();
    CPoint screen(10, 20);
    // The interface takes screen coordinates. The handlers must see the client point (10, 20)
    // again, which shows that the target converts it back.
    wnd.ClientToScreen(&screen);
    const POINTL at = {screen.x, screen.y};
    // In and out: it carries the effects the source allows and returns the one chosen. Copy and
    // move are allowed and the target answers copy, so copy comes back.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, drop->DragEnter(source->GetDataObject(), MK_LBUTTON | MK_CONTROL, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_EQ(CPoint(10, 20), target.entered);
    EXPECT_EQ(static_cast<DWORD>(MK_LBUTTON | MK_CONTROL), target.enterKeys);

    effect = DROPEFFECT_MOVE;  // the source allows only a move: a copy is refused
    ASSERT_EQ(S_OK, drop->DragOver(MK_LBUTTON, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);

    // The refused DragOver wrote DROPEFFECT_NONE here, so the allowed effects have to be set
    // again.
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, drop->Drop(source->GetDataObject(), 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_STREQ("dropped text", target.droppedText);
    EXPECT_EQ(CPoint(10, 20), target.dropped);

    target.answer = DROPEFFECT_NONE;  // a refused drop cleans up through OnDragLeave
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, drop->DragEnter(source->GetDataObject(), 0, at, &effect));
    ASSERT_EQ(S_OK, drop->Drop(source->GetDataObject(), 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    // The count of one also shows that the accepted drop before it did not call OnDragLeave.
    EXPECT_EQ(1, target.leaves);

    target.Revoke();
    EXPECT_EQ(nullptr, target.m_hWnd);
    EXPECT_TRUE(target.Register(&wnd));  // a revoked target may register again
    target.Revoke();
    // This source never went on the clipboard, so it still belongs to the test.
    delete source;
}

}  // namespace
