// The traffic meter above the net-state view's grid: the bytes received and sent
// since the program started, and a row of level segments for each direction that
// shows the latest update's traffic. Its look comes from the skin's "FluxFram"
// section, cut once into memory pieces; a skin may ask for a plain meter in fixed
// colours instead. A thread of its own repaints it every half second.
#pragma once

#include "../framework/Controls.h"
#include "../framework/Dc.h"
#include "../framework/Gdi.h"
#include "../framework/Handle.h"
#include "../skin/SkinData.h"

#include <atomic>

// The text of a byte total: "1023 B", "   1.000 K", "1,000.000 K", "   1.000 M".
CString FormatTrafficTotal(DWORD total);
// Lit segments of a row for a delta: one per itemValue bytes, at most rectCount, at
// least one for any traffic; none at all when the skin gives no itemValue.
int LitSegmentCount(DWORD delta, int itemValue, int rectCount);
// Lit bars of the plain meter: one per 200 bytes, at most 5.
int LitBarCount(DWORD delta);

class CFluxMeter : public CStatic {
public:
    CFluxMeter() = default;
    ~CFluxMeter() override;

    // After the meter is attached: the skin pieces, the font, the refresh thread.
    void Start(CSkinData* skin);
    // Takes the pieces from the skin again, also after a skin change; they are cut from
    // the sheets at the next paint.
    void LoadSkinPieces();
    void CreateMeterFont();
    void StopRefresh();

    // A delta adds to the total of its kind and becomes that kind's last delta.
    void AddReceived(DWORD bytes);
    void AddSent(DWORD bytes);
    DWORD GetReceivedTotal() const { return m_receivedTotal; }
    DWORD GetSentTotal() const { return m_sentTotal; }
    DWORD GetLastReceived() const { return m_lastReceived; }
    DWORD GetLastSent() const { return m_lastSent; }
    static bool IsRefreshRunning();

    // Draws the meter into dc over client and clears both last deltas.
    void Paint(CDC& dc, const CRect& client);

protected:
    void OnPaint() override;

private:
    // A memory DC holding a piece cut from a sheet.
    struct Piece {
        CDC dc;
        CBitmap bitmap;
        HGDIOBJ previous = nullptr;
        bool Exists() const { return dc.GetSafeHdc() != nullptr; }
        void Reset();
        void Cut(CDC* reference, const CMyFileBitmap& sheet, const RECT& rect);
        ~Piece() { Reset(); }
    };
    enum PieceIndex { IN_PIECE, IN_LIGHT, OUT_PIECE, OUT_LIGHT, IN_TRIANGLE, OUT_TRIANGLE, PIECE_COUNT };

    void PaintSkinned(CDC& dc, const CRect& client);
    void PaintPlain(CDC& dc, const CRect& client);
    void PaintSegments(CDC& dc, const CRect& client);
    void DrawPiece(CDC& dc, POINT at, POINT size, int piece, int mask, bool masked);
    void CutSkinPieces();
    bool AllColourPiecesExist() const;
    static DWORD WINAPI FluxRefreshThread(void* window);

    Piece m_background;
    Piece m_pieces[PIECE_COUNT];
    Piece m_masks[PIECE_COUNT];
    CSkinData* m_skin = nullptr;
    bool m_piecesWaiting = false;
    const FluxFramFace* m_face = nullptr;
    const FluxFramImages* m_images = nullptr;
    CFont m_font;
    DWORD m_receivedTotal = 0;
    DWORD m_sentTotal = 0;
    DWORD m_lastReceived = 0;
    DWORD m_lastSent = 0;
    CHandle m_refreshThread;
};
