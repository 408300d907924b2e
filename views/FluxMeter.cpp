/*
 * Counts received and sent bytes and draws them as totals with rows of lit segments, or as plain
 * bars, while a thread asks for a repaint about every half second. AddReceived and AddSent raise
 * the totals and keep the latest count, which the next paint turns into lights and then clears.
 * Start needs the window to exist, since the thread is given its handle; the skin's pictures are
 * cut later, at a paint. The thread shares two global flags with the meter, through which
 * StopRefresh ends it and waits for it.
 */
#include "FluxMeter.h"

#include "../framework/WinThread.h"

#include <algorithm>
#include <cstring>

namespace {

const COLORREF kFrameColor = RGB(102, 102, 153);
const COLORREF kPanelColor = RGB(147, 147, 232);
const COLORREF kReceivedColor = RGB(255, 0, 0);
const COLORREF kSentColor = RGB(0, 255, 0);
const int kPlainPanelWidth = 120;
const int kPlainBars = 5;
const DWORD kPlainBytesPerBar = 200;

// Ten sleeps of 50 ms make the half second between repaints. The thread looks at the stop request
// after each one, so a stop does not wait for the whole half second.
const DWORD kRefreshSteps = 10;
const DWORD kRefreshStepMs = 50;

// One meter in the program: its refresh thread's flags.
std::atomic<LONG> g_refreshRun{0};
// The flag above is the request to run; this one is the thread's state, on which StopRefresh
// waits.
std::atomic<LONG> g_refreshRunning{0};

// "1234567.891" becomes "1,234,567.891".
CString GroupDigits(const CString& number) {
    const int point = number.Find('.');
    const int integerEnd = point < 0 ? number.GetLength() : point;
    CString grouped;
    for (int i = 0; i < integerEnd; ++i) {
        // A comma goes in where the digits left are a multiple of 3. For the 7 digits of 1234567
        // that is before index 1, with 6 left, and index 4, with 3 left. The test for i above 0
        // keeps "123" from starting with a comma.
        if (i > 0 && (integerEnd - i) % 3 == 0) grouped += ',';
        grouped += number[i];
    }
    return grouped + number.Mid(integerEnd);
}

CString FormatScaled(double value, bool grouped, const char* unit) {
    CString number;
    number.Format("%.3f", value);
    if (grouped) number = GroupDigits(number);
    CString text;
    // The number is padded on the left to 8 characters, so "1.500" gets three spaces before it.
    text.Format("%8s %s", number.GetString(), unit);
    return text;
}

}  // namespace

// Below 1024 the total is shown in whole bytes; 1536 gives 1.500 K. Grouping starts where the
// number first has four digits before the point: 1024000 bytes are 1,000.000 K, and 1048576000
// bytes are 1,000.000 M.
CString FormatTrafficTotal(DWORD total) {
    if (total < 1024) {
        CString text;
        text.Format("%d B", static_cast<int>(total));
        return text;
    }
    if (total < 1048576) return FormatScaled(total / 1024.0, total >= 1024000, "K");
    return FormatScaled((total / 1024) / 1024.0, total >= 1048576000, "M");
}

// Any traffic lights at least one segment, and the skin's count is the upper limit. With an item
// value of 100 and 20 segments, 30 bytes light 1, 550 light 5 and 5000 light all 20. Zero or
// negative skin values light none, which also avoids a division by zero.
int LitSegmentCount(DWORD delta, int itemValue, int rectCount) {
    if (itemValue <= 0 || rectCount <= 0 || delta == 0) return 0;
    const DWORD count = std::min<DWORD>(delta / static_cast<DWORD>(itemValue), static_cast<DWORD>(rectCount));
    return count == 0 ? 1 : static_cast<int>(count);
}

// Unlike the segments, the bars have no minimum: 199 bytes light none, and 1000 or more light all
// five.
int LitBarCount(DWORD delta) {
    return static_cast<int>(std::min<DWORD>(delta / kPlainBytesPerBar, kPlainBars));
}

void CFluxMeter::Piece::Reset() {
    // GDI does not delete a bitmap that is selected into a DC, so the old one is put back before
    // the DC and the bitmap go.
    if (previous) dc.SelectObject(previous);
    previous = nullptr;
    dc.DeleteDC();
    bitmap.DeleteObject();
}

void CFluxMeter::Piece::Cut(CDC* reference, const CMyFileBitmap& sheet, const RECT& rect) {
    // Frees an earlier picture first, so a piece can be cut again for another skin. If a step
    // below fails, previous stays null.
    Reset();
    if (!dc.CreateCompatibleDC(reference)) return;
    if (!sheet.CopyRect(reference, bitmap, rect)) return;
    previous = dc.SelectObject(static_cast<HGDIOBJ>(bitmap.GetSafeHandle()));
}

CFluxMeter::~CFluxMeter() {
    StopRefresh();
}

void CFluxMeter::Start(CSkinData* skin) {
    m_skin = skin;
    LoadSkinPieces();
    CreateMeterFont();
    // Set before the thread is created, because its loop would end at once on finding 0.
    g_refreshRun = 1;
    // Running from here on, so that a stop right after the start waits for the thread.
    g_refreshRunning = 1;
    DWORD id = 0;
    m_refreshThread.Attach(CreateThread(nullptr, 0, FluxRefreshThread, m_hWnd, 0, &id));
    // With no thread to clear them, both flags are reset here, so that IsRefreshRunning does not
    // report a thread that never started.
    if (!m_refreshThread.IsValid()) g_refreshRun = g_refreshRunning = 0;
}

void CFluxMeter::LoadSkinPieces() {
    if (!m_skin) return;
    m_face = &m_skin->Face.FluxFram;
    m_images = &m_skin->Images.FluxFram;
    // Cut at the next paint: the meter lives in a view that is hidden at start-up.
    m_piecesWaiting = true;
}

void CFluxMeter::CutSkinPieces() {
    if (!m_piecesWaiting) return;
    // Cleared before the cutting, so a picture that cannot be cut is not tried again at every
    // paint, only after the next LoadSkinPieces.
    m_piecesWaiting = false;
    // The meter's DC, or the screen's before the meter has a window.
    HDC windowDc = ::GetDC(m_hWnd);
    CDC reference;
    reference.AttachTemporary(windowDc);
    CDC* compatible = &reference;

    m_background.Cut(compatible, m_skin->Buttons, m_images->Background);
    // The order must follow the piece constants, which index m_pieces and m_masks alike. Each mask
    // is cut from the same rectangle of the mask sheet as its picture.
    const RECT* rects[PIECE_COUNT] = {&m_images->In,       &m_images->InLight,     &m_images->Out,
                                      &m_images->OutLight, &m_images->In_Triangle, &m_images->Out_Triangle};
    for (int i = 0; i < PIECE_COUNT; ++i) m_pieces[i].Cut(compatible, m_skin->Buttons, *rects[i]);
    for (int i = 0; i < PIECE_COUNT; ++i) m_masks[i].Cut(compatible, m_skin->ButtonsMask, *rects[i]);

    // The DC is only borrowed and goes back through ReleaseDC, so reference lets go of it first.
    reference.DetachTemporary();
    ::ReleaseDC(m_hWnd, windowDc);
}

void CFluxMeter::CreateMeterFont() {
    m_font.DeleteObject();
    LOGFONTA font{};
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    CFont* parentFont = parent ? parent->GetFont() : nullptr;
    // The parent's font is the base if there is one, otherwise the system's dialog font. The lines
    // below replace its face, size and style; the other fields, such as the character set, stay.
    // The negative height asks for characters 12 units high, without the internal leading.
    if (!parentFont || !parentFont->GetSafeHandle() || !parentFont->GetLogFont(&font))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    strcpy(font.lfFaceName, "Arial");
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfUnderline = FALSE;
    m_font.CreateFontIndirect(&font);
}

// Works on the window handle alone and paints nothing: invalidating only marks the window, and its
// own thread then paints it in OnPaint. The running flag is cleared as the last act, since
// StopRefresh goes on as soon as it sees that.
DWORD WINAPI CFluxMeter::FluxRefreshThread(void* window) {
    AfxTrimThreadStack();
    g_refreshRunning = 1;
    while (g_refreshRun == 1) {
        ::InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
        for (DWORD step = 0; step < kRefreshSteps && g_refreshRun == 1; ++step) Sleep(kRefreshStepMs);
    }
    g_refreshRunning = 0;
    return 0;
}

void CFluxMeter::StopRefresh() {
    // Without a valid handle there is nothing to stop, so the destructor may call this after an
    // earlier stop.
    if (!m_refreshThread.IsValid()) return;
    if (g_refreshRunning == 1) {
        g_refreshRun = 0;
        while (g_refreshRunning == 1) Sleep(kRefreshStepMs);
    }
    m_refreshThread.Close();
}

bool CFluxMeter::IsRefreshRunning() {
    return g_refreshRunning == 1;
}

void CFluxMeter::AddReceived(DWORD bytes) {
    m_receivedTotal += bytes;
    // Replaced, not added up: 300 and then 200 bytes between two paints raise the total by 500 but
    // light segments for 200.
    m_lastReceived = bytes;
}

void CFluxMeter::AddSent(DWORD bytes) {
    m_sentTotal += bytes;
    m_lastSent = bytes;
}

void CFluxMeter::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(dc, client);
}

void CFluxMeter::Paint(CDC& dc, const CRect& client) {
    CutSkinPieces();
    // A nonzero bOwnerDraw selects the plain bars, which need no skin pictures. With no skin at
    // all the skinned way is taken, with a face of zeros.
    if (m_face && m_face->bOwnerDraw != 0)
        PaintPlain(dc, client);
    else
        PaintSkinned(dc, client);
    // Each count is shown by one paint only, so the lights go out at the next repaint if no
    // traffic came in between.
    m_lastReceived = 0;
    m_lastSent = 0;
}

// The masks are not asked for, because DrawPiece can copy a picture without one.
bool CFluxMeter::AllColourPiecesExist() const {
    return std::all_of(std::begin(m_pieces), std::end(m_pieces), [](const Piece& piece) { return piece.Exists(); });
}

void CFluxMeter::DrawPiece(CDC& dc, POINT at, POINT size, int piece, int mask, bool masked) {
    if (masked) {
        // Where the mask is white the background stays, and where it is black the background is
        // cleared; the second transfer then puts the picture there. This needs pictures that are
        // black wherever their mask is white.
        dc.BitBlt(at.x, at.y, size.x, size.y, &m_masks[mask].dc, 0, 0, SRCAND);
        dc.BitBlt(at.x, at.y, size.x, size.y, &m_pieces[piece].dc, 0, 0, SRCINVERT);
    } else {
        dc.BitBlt(at.x, at.y, size.x, size.y, &m_pieces[piece].dc, 0, 0, SRCCOPY);
    }
}

// Drawn off screen and copied in one transfer, so that the half-second repaint does
// not flicker.
void CFluxMeter::PaintSkinned(CDC& screen, const CRect& client) {
    CDC dc;
    CBitmap canvas;
    if (!dc.CreateCompatibleDC(&screen) || !canvas.CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
        return;
    // Declared after the DC and the bitmap, so it is destroyed before them and takes the bitmap
    // out of the DC while both still exist.
    CSelectObjectGuard selectCanvas(dc, canvas);

    const FluxFramFace empty{};
    const FluxFramFace& f = m_face ? *m_face : empty;
    if (m_background.Exists()) {
        dc.BitBlt(0, 0, client.Width(), client.Height(), &m_background.dc, 0, 0, SRCCOPY);
    } else {
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), f.LeftBK_Color);
        dc.FillSolidRect(client.Width() - f.RightWidth, 0, f.RightWidth, client.Height(), f.RightBK_Color);
    }
    if (AllColourPiecesExist()) PaintSegments(dc, client);
    screen.BitBlt(client.left, client.top, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
}

void CFluxMeter::PaintSegments(CDC& dc, const CRect& client) {
    // Not null here: the pieces that PaintSkinned checks for are cut only after a skin has set
    // m_face.
    const FluxFramFace& f = *m_face;
    dc.SetTextColor(f.TextColor);
    dc.SetBkMode(TRANSPARENT);
    CSelectObjectGuard selectFont(dc, m_font);

    dc.TextOut(f.ptRightText_In.x, f.ptRightText_In.y, CString("Received:"));
    dc.TextOut(f.ptRightText_Out.x, f.ptRightText_Out.y, CString("Send:"));
    CRect receivedBox = f.Right_Data_In;
    CRect sentBox = f.Right_Data_Out;
    const UINT totalFormat = DT_SINGLELINE | DT_RIGHT | DT_VCENTER;
    dc.DrawText(FormatTrafficTotal(m_receivedTotal), &receivedBox, totalFormat);
    dc.DrawText(FormatTrafficTotal(m_sentTotal), &sentBox, totalFormat);

    // Both triangles use their masks or neither does, so one missing mask does not make the two
    // look different.
    const bool trianglesMasked = m_masks[IN_TRIANGLE].Exists() && m_masks[OUT_TRIANGLE].Exists();
    DrawPiece(dc, f.ptRight_In, f.TriangleSize, IN_TRIANGLE, IN_TRIANGLE, trianglesMasked);
    DrawPiece(dc, f.ptRight_Out, f.TriangleSize, OUT_TRIANGLE, OUT_TRIANGLE, trianglesMasked);

    dc.TextOut(f.ptLeftText_In.x, f.ptLeftText_In.y, CString("In:"));
    dc.TextOut(f.ptLeftText_Out.x, f.ptLeftText_Out.y, CString("Out:"));

    // A skin's segment count is outside input: segments that would start beyond the
    // meter's right edge are not drawn, however many it asks for.
    const int step = f.RectangleSize.x;
    // A meter 200 wide with a step of 15 has room for 14 segments, the last starting at 195. A
    // step of 0 or less would put them all in one place or run backwards, so one is drawn.
    const int fits = step > 0 ? client.Width() / step + 1 : 1;
    const int count = std::min(f.RectCount, fits);
    const bool segmentsMasked = m_masks[IN_PIECE].Exists() && m_masks[OUT_PIECE].Exists();
    for (int i = 0; i < count; ++i) {
        DrawPiece(dc, {f.ptLeft_In.x + i * step, f.ptLeft_In.y}, f.RectangleSize, IN_PIECE, IN_PIECE, segmentsMasked);
        DrawPiece(dc, {f.ptLeft_Out.x + i * step, f.ptLeft_Out.y}, f.RectangleSize, OUT_PIECE, OUT_PIECE,
                  segmentsMasked);
    }
    // The lit number follows the skin's own count and is then held to the segments drawn. The lit
    // pictures go over the unlit ones from the left.
    const int litIn = std::min(LitSegmentCount(m_lastReceived, f.ItemValue, f.RectCount), count);
    const int litOut = std::min(LitSegmentCount(m_lastSent, f.ItemValue, f.RectCount), count);
    for (int i = 0; i < litIn; ++i)
        DrawPiece(dc, {f.ptLeft_In.x + i * step, f.ptLeft_In.y}, f.RectangleSize, IN_LIGHT, IN_LIGHT,
                  m_masks[IN_PIECE].Exists());
    for (int i = 0; i < litOut; ++i)
        DrawPiece(dc, {f.ptLeft_Out.x + i * step, f.ptLeft_Out.y}, f.RectangleSize, OUT_LIGHT, OUT_LIGHT,
                  m_masks[OUT_PIECE].Exists());
}

void CFluxMeter::PaintPlain(CDC& dc, const CRect& client) {
    const int w = client.Width();
    const int h = client.Height();
    dc.FillSolidRect(0, 0, w, h, kFrameColor);
    const int x0 = w - kPlainPanelWidth;
    dc.FillSolidRect(x0, 0, w - x0, h, kPanelColor);

    // With a height of 45, unit is 8 and a bar is 4 tall, as 4.8 is cut to a whole number. The
    // bars stand with their lower edges at 42, 34, 26, 18 and 10.
    const int unit = (h - 5) / 5;
    const int barHeight = static_cast<int>(0.6 * unit);
    const int litIn = LitBarCount(m_lastReceived);
    const int litOut = LitBarCount(m_lastSent);
    struct Column {
        int left, right, lit;
        COLORREF color;
    } columns[] = {{30, 40, litIn, kReceivedColor}, {50, 60, litOut, kSentColor}};
    for (const Column& column : columns) {
        for (int k = 0; k < kPlainBars; ++k) {
            const int bottom = h - k * unit - 3;
            // Bar 0 is the lowest, so the columns light up from the bottom.
            const COLORREF color = k < column.lit ? column.color : kPanelColor;
            dc.FillSolidRect(column.left, bottom - barHeight, column.right - column.left, barHeight, color);
        }
    }

    CPen pen(PS_SOLID, 1, kReceivedColor);
    CSelectObjectGuard selectPen(dc, pen);
    // Screen coordinates grow downwards: the first triangle has its tip at 14, below its edge at
    // 6, and points down, while the second has its tip at 28, above its edge at 36.
    const POINT down[] = {{x0 + 2, 6}, {x0 + 12, 6}, {x0 + 7, 14}};
    const POINT up[] = {{x0 + 7, 28}, {x0 + 2, 36}, {x0 + 12, 36}};
    struct Triangle {
        const POINT* points;
        COLORREF fill;
    } triangles[] = {{down, kReceivedColor}, {up, kSentColor}};
    for (const Triangle& triangle : triangles) {
        CBrush brush(triangle.fill);
        CSelectObjectGuard selectBrush(dc, brush);
        ::Polygon(dc, triangle.points, 3);
    }

    dc.SetBkMode(TRANSPARENT);
    CSelectObjectGuard selectFont(dc, m_font);
    dc.TextOut(x0 + 15, 5, CString("Received:"));
    dc.TextOut(x0 + 15, 25, CString("Send:"));
}
