/*
 * Moves data between programs through OLE, by clipboard and by drag and drop. COleDataSource
 * serves cached global memory blocks as an IDataObject, COleDataObject reads from one, and
 * COleDropTarget turns OLE's drag calls on its nested Target into handlers with client
 * coordinates. A thread needs OLE initialised, by AfxOleInit or otherwise, before it uses the
 * clipboard or registers a target, and AfxOleTerm flushes the clipboard before shutting OLE down.
 */
#include "Ole.h"

#include "Wnd.h"

#include <shlobj.h>

#include <cstring>

namespace {

thread_local bool t_oleStarted = false;  // AfxOleInit initialised OLE on this thread
// Not a counted reference: the destructor clears it, and GetClipboardOwner checks it against the
// clipboard, whose contents may have been replaced since.
COleDataSource* g_clipboardOwner = nullptr;

// Media need only overlap: a request for TYMED_HGLOBAL | TYMED_ISTREAM matches an entry stored as
// TYMED_HGLOBAL. The target device is not compared.
bool SameFormat(const FORMATETC& a, const FORMATETC& b) {
    return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && (a.tymed & b.tymed) && a.lindex == b.lindex;
}

FORMATETC GlobalFormat(CLIPFORMAT format, LPFORMATETC given) {
    if (given) return *given;
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HGLOBAL CopyGlobal(HGLOBAL source) {
    const SIZE_T size = ::GlobalSize(source);
    const void* from = ::GlobalLock(source);
    if (!from) return nullptr;
    // A moveable block of zero bytes would be created discarded and could not be locked, so at
    // least one byte is requested.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
    void* to = copy ? ::GlobalLock(copy) : nullptr;
    if (to) {
        std::memcpy(to, from, size);
        ::GlobalUnlock(copy);
    } else if (copy) {
        ::GlobalFree(copy);
        copy = nullptr;
    }
    ::GlobalUnlock(source);
    return copy;
}

// Ends a drag at the button's release and cancels it with Esc, as every drag source does.
class DropSource : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constant because the object lives on the stack of COleDataSource::DoDragDrop,
    // which outlasts the drag; it must not delete itself.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keyState) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keyState & (MK_LBUTTON | MK_RBUTTON)) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

BOOL AfxOleInit() {
    if (t_oleStarted) return TRUE;
    const HRESULT result = ::OleInitialize(nullptr);
    // S_FALSE also counts as an initialisation and must be balanced. t_oleStarted stays false, so
    // AfxOleTerm leaves the other party's alone.
    if (result == S_FALSE) {
        ::OleUninitialize();  // it was initialised already by someone else: keep only theirs
        return TRUE;
    }
    if (FAILED(result)) return FALSE;
    t_oleStarted = true;
    return TRUE;
}

void AfxOleTerm() {
    if (!t_oleStarted) return;
    // Must come while OLE still runs; flushing renders the data onto the clipboard, where it
    // outlives the source object.
    COleDataSource::FlushClipboard();
    ::OleUninitialize();
    t_oleStarted = false;
}

// Adds no reference. With autoRelease the caller's reference passes to this object; without it,
// the caller must keep data alive meanwhile.
void COleDataObject::Attach(IDataObject* data, BOOL autoRelease) {
    Release();
    m_lpDataObject = data;
    m_bAutoRelease = autoRelease;
}

IDataObject* COleDataObject::Detach() {
    IDataObject* data = m_lpDataObject;
    m_lpDataObject = nullptr;
    return data;
}

void COleDataObject::Release() {
    if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
    IDataObject* data = nullptr;
    if (FAILED(::OleGetClipboard(&data)) || !data) return FALSE;
    Attach(data, TRUE);
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc) {
    FORMATETC wanted = GlobalFormat(format, formatEtc);
    return m_lpDataObject && m_lpDataObject->QueryGetData(&wanted) == S_OK;
}

// The returned block belongs to the caller, who frees it with GlobalFree.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) {
    if (!m_lpDataObject) return nullptr;
    FORMATETC wanted = GlobalFormat(format, formatEtc);
    STGMEDIUM medium = {};
    if (FAILED(m_lpDataObject->GetData(&wanted, &medium))) return nullptr;
    if (medium.tymed != TYMED_HGLOBAL) {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    if (!medium.pUnkForRelease) return medium.hGlobal;  // ours now
    // With pUnkForRelease set the provider still owns the block, and ReleaseStgMedium ends our use
    // of it, so the copy must come first.
    HGLOBAL copy = CopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return copy;
}

BOOL COleDataObject::GetText(CString& text) {
    HGLOBAL data = GetGlobalData(CF_TEXT);
    if (!data) return FALSE;
    const char* chars = static_cast<const char*>(::GlobalLock(data));
    if (chars) {
        const SIZE_T size = ::GlobalSize(data);
        // The search is bounded because the block may lack a terminator, and GlobalSize can exceed
        // the text: "abc" and its null in a 16-byte block give length 3.
        const void* end = std::memchr(chars, '\0', size);
        const SIZE_T length = end ? static_cast<const char*>(end) - chars : size;
        text = CString(chars, static_cast<int>(length));
        ::GlobalUnlock(data);
    }
    ::GlobalFree(data);
    return chars != nullptr;
}

COleDataSource::~COleDataSource() {
    if (g_clipboardOwner == this) g_clipboardOwner = nullptr;
    Empty();
}

// Takes ownership of data, which must be a global memory block even when formatEtc is given, since
// it is later freed with GlobalFree. An entry of the same format is replaced in place.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data, LPFORMATETC formatEtc) {
    const FORMATETC wanted = GlobalFormat(format, formatEtc);
    for (Entry& entry : m_entries) {
        if (SameFormat(entry.format, wanted)) {
            ::GlobalFree(entry.data);
            entry.data = data;
            return;
        }
    }
    m_entries.push_back(Entry{wanted, data});
}

void COleDataSource::Empty() {
    for (const Entry& entry : m_entries) ::GlobalFree(entry.data);
    m_entries.clear();
}

// The source must be on the heap, as Release deletes it at zero. If OleSetClipboard failed, that
// may happen here, so the caller must not count on the object afterwards.
void COleDataSource::SetClipboard() {
    if (SUCCEEDED(::OleSetClipboard(this))) g_clipboardOwner = this;
    Release();  // the creator's reference: the clipboard holds its own
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects) {
    DropSource source;
    DWORD effect = DROPEFFECT_NONE;
    // Blocks until the drag ends. Only a completed drop has a meaningful effect, which tells the
    // caller whether the target copied or moved.
    if (::DoDragDrop(this, &source, effects, &effect) != DRAGDROP_S_DROP) return DROPEFFECT_NONE;
    return effect;
}

COleDataSource* COleDataSource::GetClipboardOwner() {
    if (g_clipboardOwner && ::OleIsCurrentClipboard(g_clipboardOwner) == S_OK) return g_clipboardOwner;
    return nullptr;
}

void COleDataSource::FlushClipboard() {
    if (GetClipboardOwner()) ::OleFlushClipboard();
}

const COleDataSource::Entry* COleDataSource::Find(const FORMATETC* format) const {
    if (!format) return nullptr;
    for (const Entry& entry : m_entries) {
        if (SameFormat(entry.format, *format)) return &entry;
    }
    return nullptr;
}

STDMETHODIMP COleDataSource::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDataSource::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) COleDataSource::Release() {
    const LONG refs = ::InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

STDMETHODIMP COleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium) {
    const Entry* entry = Find(format);
    if (!entry || !medium) return DV_E_FORMATETC;
    HGLOBAL copy = CopyGlobal(entry->data);
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    // A null pUnkForRelease tells the receiver to free the copy itself; the cached block stays for
    // further requests.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP COleDataSource::GetDataHere(FORMATETC*, STGMEDIUM*) { return DATA_E_FORMATETC; }

STDMETHODIMP COleDataSource::QueryGetData(FORMATETC* format) { return Find(format) ? S_OK : DV_E_FORMATETC; }

STDMETHODIMP COleDataSource::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) {
    if (!out) return E_INVALIDARG;
    if (in) *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

STDMETHODIMP COleDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (!formats) return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const Entry& entry : m_entries) list.push_back(entry.format);
    // The enumerator keeps its own copy of the list, so the local vector may go. Formats appear in
    // the order they were first cached.
    return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
}

STDMETHODIMP COleDataSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP COleDataSource::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
STDMETHODIMP COleDataSource::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

COleDropTarget::~COleDropTarget() { COleDropTarget::Revoke(); }

// One object serves one window at a time. m_hWnd is set only after OLE accepts the registration,
// so Revoke undoes just what succeeded.
BOOL COleDropTarget::Register(CWnd* window) {
    if (m_hWnd || !window || !window->m_hWnd) return FALSE;
    if (FAILED(::RegisterDragDrop(window->m_hWnd, &m_target))) return FALSE;
    m_hWnd = window->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (!m_hWnd) return;
    ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
    if (m_dragData) m_dragData->Release();
    m_dragData = nullptr;
}

// The defaults refuse every drag. DROPEFFECT_NONE from OnDragScroll lacks the scroll bit, which
// passes the decision on to OnDragEnter or OnDragOver.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// Adds no reference: the Target is a member of its COleDropTarget and shares its lifetime.
STDMETHODIMP COleDropTarget::Target::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

CPoint COleDropTarget::Target::ClientPoint(POINTL point) const {
    POINT client = {point.x, point.y};
    ::ScreenToClient(m_owner->m_hWnd, &client);
    return CPoint(client);
}

STDMETHODIMP COleDropTarget::Target::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    CWnd* window = CWnd::FromHandle(m_owner->m_hWnd);
    if (!window || !data) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    if (m_owner->m_dragData) m_owner->m_dragData->Release();
    // DragOver receives no data object, so a counted reference is kept until DragLeave, Drop or
    // Revoke.
    data->AddRef();
    m_owner->m_dragData = data;
    COleDataObject dataObject;
    dataObject.Attach(data, FALSE);
    const CPoint client = ClientPoint(point);
    DROPEFFECT chosen = m_owner->OnDragScroll(window, keyState, client);
    // Scrolling is asked first and, if it applies, replaces OnDragEnter. The answer is then cut to
    // what the source allows plus the scroll bit: DROPEFFECT_MOVE against an allowed
    // DROPEFFECT_COPY gives none.
    if (!(chosen & DROPEFFECT_SCROLL)) chosen = m_owner->OnDragEnter(window, &dataObject, keyState, client);
    *effect = chosen & (*effect | DROPEFFECT_SCROLL);
    return S_OK;
}

STDMETHODIMP COleDropTarget::Target::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    CWnd* window = CWnd::FromHandle(m_owner->m_hWnd);
    if (!window || !m_owner->m_dragData) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    COleDataObject dataObject;
    dataObject.Attach(m_owner->m_dragData, FALSE);
    const CPoint client = ClientPoint(point);
    DROPEFFECT chosen = m_owner->OnDragScroll(window, keyState, client);
    if (!(chosen & DROPEFFECT_SCROLL)) chosen = m_owner->OnDragOver(window, &dataObject, keyState, client);
    *effect = chosen & (*effect | DROPEFFECT_SCROLL);
    return S_OK;
}

STDMETHODIMP COleDropTarget::Target::DragLeave() {
    CWnd* window = CWnd::FromHandle(m_owner->m_hWnd);
    if (window) m_owner->OnDragLeave(window);
    if (m_owner->m_dragData) m_owner->m_dragData->Release();
    m_owner->m_dragData = nullptr;
    return S_OK;
}

STDMETHODIMP COleDropTarget::Target::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    CWnd* window = CWnd::FromHandle(m_owner->m_hWnd);
    DROPEFFECT chosen = DROPEFFECT_NONE;
    if (window && data) {
        COleDataObject dataObject;
        dataObject.Attach(data, FALSE);
        const CPoint client = ClientPoint(point);
        // Asks again, since the keys may have changed since the last move. With copy and move
        // allowed (1 | 2 = 3), an answer of 2 stays 2; with copy alone it becomes 0.
        chosen = m_owner->OnDragOver(window, &dataObject, keyState, client) & *effect;
        if (chosen == DROPEFFECT_NONE) {
            m_owner->OnDragLeave(window);
        } else if (!m_owner->OnDrop(window, &dataObject, chosen, client)) {
            // Reporting no effect keeps a moving source from deleting data that was not taken.
            chosen = DROPEFFECT_NONE;
        }
    }
    // OLE calls Drop instead of DragLeave, so the kept reference is given up here too.
    if (m_owner->m_dragData) m_owner->m_dragData->Release();
    m_owner->m_dragData = nullptr;
    *effect = chosen;
    return S_OK;
}
