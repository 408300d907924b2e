// What the windows show of a program file: the description and product version from
// its version resource, its creation time and its size.
#pragma once

#include "../framework/File.h"
#include "../framework/String.h"

class CAppFileInfo : public CFile {
public:
    CAppFileInfo();
    virtual ~CAppFileInfo();

    // 0, or -1 when the file cannot be opened or is not a local plain file (the texts
    // then stay as they were).
    int Load(const CString& path);

    CString GetDescription() const { return m_description; }
    CString GetProductVersion() const { return m_productVersion; }
    CString GetCreationTimeText() const { return m_creationTime; }
    // "B" grouped bytes, "K", "M" or "G" with three decimals; any other unit gives the
    // stored size text. The result becomes the stored size text.
    CString GetSizeText(const CString& unit);
    DWORD GetSize() const { return m_size; }

private:
    void ReadVersionTexts(const CString& path);

    CString m_description;
    CString m_productVersion;
    CString m_creationTime;
    CString m_sizeText;
    DWORD m_size = 0;
};

// True when the path names a plain file on a local fixed disk. Only such a file is read
// on the UI thread: a named pipe, a device, a network path or a file whose data lies
// elsewhere (offline or in the cloud) can hold a read for as long as whoever serves it
// likes, and a slot's path is whatever another process wrote there.
bool IsLocalPlainFile(const CString& path);

// "1,200,000 bytes": decimal digits grouped by three from the right.
CString FormatGroupedBytes(DWORD size);
