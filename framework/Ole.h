// OLE for the calling thread, the OLE clipboard and drag and drop, in MFC's shapes.
// Only global-memory data (TYMED_HGLOBAL) is exchanged: texts and the like.
#pragma once

#include "Platform.h"
#include "RuntimeClass.h"
#include "String.h"
#include "Types.h"

#include <ole2.h>

#include <vector>

class CWnd;

typedef DWORD DROPEFFECT;

// Initialises OLE for the calling thread once (OleInitialize); TRUE when OLE is ready on
// it, also when an earlier call did the work. FALSE when the thread already chose another
// COM model. The framework's threads and AfxWinMain end it as they end.
BOOL AfxOleInit();
// Ends OLE for the calling thread when AfxOleInit started it; a clipboard this thread's data
// source owns is flushed first, so its data stays there.
void AfxOleTerm();

// A data object offered by the clipboard or by a drag: read-only access to its data.
class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // autoRelease: the object releases data when it is done with it.
    void Attach(IDataObject* data, BOOL autoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    // The clipboard's current data; FALSE when it cannot be had.
    BOOL AttachClipboard();

    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // A global block of the data, which the caller frees (GlobalFree); null when none.
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // The CF_TEXT data up to its first zero byte and never beyond its block, which another
    // program wrote; FALSE when there is none.
    BOOL GetText(CString& text);

private:
    IDataObject* m_lpDataObject = nullptr;
    BOOL m_bAutoRelease = TRUE;
};

// Data offered to the clipboard or to a drag. It is a reference-counted object that
// starts with its creator's reference: after SetClipboard the clipboard holds it (never
// delete it then); after DoDragDrop the creator releases its reference, since the drop
// target may still hold one of its own.
class COleDataSource : private IDataObject {
public:
    COleDataSource() = default;
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of data, a global block; a block of the same format is replaced.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL data, LPFORMATETC formatEtc = nullptr);
    void Empty();
    // Puts the data on the clipboard, which owns this object from then on.
    void SetClipboard();
    // Runs a drag with this data; the effect the drop target chose (DROPEFFECT_NONE when
    // the drag was cancelled or refused).
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The interface, without a reference added.
    IDataObject* GetDataObject() { return this; }

    // The program's data source that owns the clipboard now, or null.
    static COleDataSource* GetClipboardOwner();
    // Renders the owner's data onto the clipboard and lets go of the owner, so the data
    // outlives the program.
    static void FlushClipboard();

private:
    struct Entry {
        FORMATETC format;
        HGLOBAL data;
    };
    const Entry* Find(const FORMATETC* format) const;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

    LONG m_refs = 1;  // the creator's
    std::vector<Entry> m_entries;
};

// A window that accepts drops. The handlers get points in the window's client coordinates
// and return the effect they allow; the base handlers refuse everything. Register needs
// OLE on the calling thread (AfxOleInit). Revoke before the window goes (at the latest in
// its WM_NCDESTROY): the system holds on to the target until then.
class COleDropTarget : public CObject {
public:
    COleDropTarget() : m_target(this) {}
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* window);
    virtual void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnDragLeave(CWnd* window);
    // Asked before enter and over; a result with DROPEFFECT_SCROLL skips them.
    virtual DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point);

    // The interface the system calls (tests may call it directly).
    IDropTarget* GetDropTarget() { return &m_target; }

    HWND m_hWnd = nullptr;  // the registered window

private:
    // The embedded interface; its reference count only follows the system's holds.
    class Target : public IDropTarget {
    public:
        explicit Target(COleDropTarget* owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
        STDMETHODIMP_(ULONG) AddRef() override { return 1; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
        STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
        STDMETHODIMP DragLeave() override;
        STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    private:
        CPoint ClientPoint(POINTL point) const;
        COleDropTarget* m_owner;
    };

    Target m_target;
    IDataObject* m_dragData = nullptr;  // the data of the drag under way, held from enter to leave or drop
};
