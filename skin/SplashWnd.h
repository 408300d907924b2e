// The splash window: the skin's Welcome picture in a bare pop-up centred over its
// owner, closed by its 1500 ms timer or by the first key or mouse-button press of the
// program's thread.
#pragma once

#include "../framework/Wnd.h"
#include "MyFileBitmap.h"

class CSplashWnd : public CWnd {
public:
    static constexpr UINT_PTR CloseTimerId = 1;
    static constexpr UINT CloseAfterMs = 1500;

    // Start-up allows or forbids the splash once, from the welcome option.
    static void SetEnabled(bool allowed);
    // Shows the splash over parent when it is allowed and none is shown. The picture is
    // the skin store's Welcome picture.
    static void Open(CWnd* parent);
    // Called for every message before it is translated: a key or mouse-button press
    // while the splash is shown closes it and is consumed (true).
    static bool CheckInput(const MSG* msg);
    // The splash that is shown, or null.
    static CSplashWnd* Current();

    BOOL CreateFromSkin(CWnd* parent);
    void Close();

protected:
    int OnCreate(LPCREATESTRUCTA cs) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void PostNcDestroy() override;

private:
    explicit CSplashWnd(const CMyFileBitmap* picture);
    ~CSplashWnd() override;

    const CMyFileBitmap* m_picture;  // the skin store's; not owned
};
