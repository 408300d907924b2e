/*
 * Supplies the texts and throw helpers of the framework's exceptions. ReportError asks the virtual
 * GetErrorMessage for a text; the memory and resource classes answer through CopyMessage, while
 * CUserException keeps the base answer of FALSE. Each helper throws the same static object on
 * every call, so the object says nothing about the particular failure.
 */
#include "Exception.h"

#include "MessageBox.h"

#include <cstring>

namespace {

const char kOutOfMemory[] = "Out of memory.";
const char kResourceUnavailable[] = "A required resource was unavailable.";

CMemoryException g_memoryException(FALSE);
CResourceException g_resourceException(FALSE);
CUserException g_userException(FALSE);

}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

BOOL CException::CopyMessage(LPCSTR text, LPSTR buffer, UINT size, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    if (!buffer || size == 0) return FALSE;
    // Copies at most size - 1 characters and a terminator, so a small buffer gets a shortened text
    // and the result is still TRUE.
    lstrcpynA(buffer, text, static_cast<int>(size));
    return TRUE;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext) const {
    if (helpContext) *helpContext = 0;
    if (buffer && size) *buffer = '\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) const {
    char text[512];
    if (GetErrorMessage(text, sizeof(text))) return AfxMessageBox(text, type);
    // Reached when the class has no text of its own; messageId 0 means the caller gave none.
    if (messageId) return AfxMessageBox(messageId, type);
    return AfxMessageBox("An unexpected error occurred.", type);
}

BOOL CMemoryException::GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext) const {
    return CopyMessage(kOutOfMemory, buffer, size, helpContext);
}

BOOL CResourceException::GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext) const {
    return CopyMessage(kResourceUnavailable, buffer, size, helpContext);
}

void AfxThrowResourceException() { throw &g_resourceException; }
void AfxThrowMemoryException() { throw &g_memoryException; }
void AfxThrowUserException() { throw &g_userException; }
