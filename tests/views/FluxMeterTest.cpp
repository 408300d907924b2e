/*
 * Checks the traffic meter's number texts, its counts of lit segments and bars, and the pixels it
 * paints. The paint tests build a skin of solid colours, feed the meter received and sent bytes,
 * paint into a memory canvas and sample single pixels to tell which piece was drawn. Painting uses
 * up the latest deltas, so what is added must come before the Paint that should show it. Those
 * tests stop the refresh thread right after Start, so that their own Paint calls are the ones that
 * count, while the last test lets the thread run against a real window.
 */
#include "views/FluxMeter.h"
#include "../skin/SkinTestWindows.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kIn = RGB(0, 0, 200);
const COLORREF kInLight = RGB(200, 0, 0);
const COLORREF kOut = RGB(0, 200, 0);
const COLORREF kOutLight = RGB(200, 200, 0);
// Both triangles share this colour, so a sample shows that a triangle was drawn but not which of
// the two.
const COLORREF kTriangle = RGB(0, 200, 200);
const COLORREF kBackground = RGB(250, 250, 250);

// A skin whose meter pieces are solid colours side by side on one sheet, with a mask
// sheet that lets every piece show whole.
class MeterSkin {
public:
    // The pieces are 8 by 10 pixels and start every 10 pixels, which leaves a strip of the
    // background colour between neighbours.
    MeterSkin() : m_sheet(120, 80, kBackground), m_mask(120, 80, RGB(0, 0, 0)) {
        FluxFramImages& i = skin.Images.FluxFram;
        const struct {
            RECT* rect;
            COLORREF color;
            int x;
        } pieces[] = {{&i.In, kIn, 0},           {&i.InLight, kInLight, 10},     {&i.Out, kOut, 20},
                      {&i.OutLight, kOutLight, 30}, {&i.In_Triangle, kTriangle, 40}, {&i.Out_Triangle, kTriangle, 50}};
        for (const auto& piece : pieces) {
            *piece.rect = CRect(piece.x, 0, piece.x + 8, 10);
            m_sheet.Fill(piece.x, 0, 8, 10, piece.color);
        }
        // The background piece is cut from the rows below the pieces, so none of their colours
        // gets into it.
        i.Background = CRect(0, 20, 120, 80);
        // The sheets leave their canvases before the skin takes them, since GDI lets a bitmap be
        // selected into one device context at a time. Detach followed by Attach then passes the
        // ownership on, so that each bitmap has a single owner to delete it.
        m_sheet.ReleaseBitmap();
        m_mask.ReleaseBitmap();
        skin.Buttons.GetBitmap().Attach(m_sheet.Bitmap().Detach());
        skin.ButtonsMask.GetBitmap().Attach(m_mask.Bitmap().Detach());

        FluxFramFace& f = skin.Face.FluxFram;
        // Ten segments of 1024 bytes each, so a delta of 3 * 1024 should light three.
        f.RectCount = 10;
        f.ItemValue = 1024;
        f.RectangleSize = {8, 10};
        f.TriangleSize = {8, 10};
        f.ptLeft_In = {4, 4};
        f.ptLeft_Out = {4, 30};
        f.ptRight_In = {100, 4};
        f.ptRight_Out = {100, 30};
        f.Right_Data_In = CRect(60, 4, 98, 14);
        f.Right_Data_Out = CRect(60, 30, 98, 40);
    }
    CSkinData skin;

private:
    CMemoryCanvas m_sheet;
    CMemoryCanvas m_mask;
};

// Segment i of the In row (0) or the Out row (1), sampled inside its edges.
COLORREF Segment(CMemoryCanvas& canvas, const FluxFramFace& f, int row, int i) {
    // Segment 1 of the In row is read at x = 4 + 8 + 3 = 15 and y = 4 + 5 = 9.
    const POINT at = row == 0 ? f.ptLeft_In : f.ptLeft_Out;
    return canvas.Pixel(at.x + i * f.RectangleSize.x + 3, at.y + 5);
}

TEST(TrafficTotalText, UnitsPaddingAndDigitGroups) {
    // Bytes stand plain up to 1023. From 1024 on the whole part is padded to four characters and
    // grouped by a comma, and three decimals are cut, not rounded: the largest DWORD is just under
    // 4096 M and gives "4,095.999 M".
    const struct {
        DWORD total;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "   1.000 K"},
        {1536, "   1.500 K"},
        {1023999, " 999.999 K"},
        {1024000, "1,000.000 K"},
        {1048575, "1,023.999 K"},
        {1048576, "   1.000 M"},
        {1048576000, "1,000.000 M"},
        {4294967295u, "4,095.999 M"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTrafficTotal(c.total), c.text) << c.total;
}

TEST(TrafficMeterSegments, LitCountsOfADelta) {
    const struct {
        DWORD delta;
        int itemValue;
        int rectCount;
        int lit;
    } cases[] = {
        {0, 1024, 28, 0},
        {1, 1024, 28, 1},           // any traffic lights one
        {2048, 1024, 28, 2},
        {100 * 1024, 1024, 28, 28},  // never more than the row holds
        {5000, 0, 28, 0},           // a skin without "ItemValue" lights nothing
        {5000, 1024, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LitSegmentCount(c.delta, c.itemValue, c.rectCount), c.lit) << c.delta << " / " << c.itemValue;

    // Bars differ from segments in that a small delta lights none: 199 gives 0, where a single
    // byte lights a segment. Five is the upper limit.
    EXPECT_EQ(LitBarCount(199), 0);
    EXPECT_EQ(LitBarCount(450), 2);
    EXPECT_EQ(LitBarCount(100000), 5);
}

TEST(TrafficMeterPaint, SkinnedRowsLightTheLatestDeltaOnly) {
    MeterSkin s;
    CFluxMeter meter;
    meter.Start(&s.skin);
    meter.StopRefresh();
    meter.AddReceived(5000);
    // 5000 alone would light 5000 / 1024 = 4 segments. The later delta of 1 lights one, so an
    // unlit second segment proves that the deltas are not summed.
    meter.AddReceived(1);  // the later delta decides; both count in the total
    meter.AddSent(3 * 1024);
    EXPECT_EQ(meter.GetReceivedTotal(), 5001u);

    // The canvas starts in a colour that no piece has, so a pixel left unpainted cannot pass for a
    // painted one.
    CMemoryCanvas canvas(120, 60, RGB(1, 2, 3));
    meter.Paint(canvas.Dc(), CRect(0, 0, 120, 60));
    const FluxFramFace& f = s.skin.Face.FluxFram;
    EXPECT_EQ(Segment(canvas, f, 0, 0), kInLight);
    EXPECT_EQ(Segment(canvas, f, 0, 1), kIn);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Segment(canvas, f, 1, i), kOutLight) << i;
    EXPECT_EQ(Segment(canvas, f, 1, 3), kOut);
    EXPECT_EQ(canvas.Pixel(100 + 3, 4 + 5), kTriangle);
    EXPECT_EQ(canvas.Pixel(2, 58), kBackground) << "the background piece fills the meter";

    // Paint has set both deltas back to 0, so the second call finds nothing to light.
    EXPECT_EQ(meter.GetLastReceived(), 0u);
    EXPECT_EQ(meter.GetLastSent(), 0u);
    meter.Paint(canvas.Dc(), CRect(0, 0, 120, 60));
    EXPECT_EQ(Segment(canvas, f, 0, 0), kIn) << "no traffic since the last paint leaves every segment unlit";
    EXPECT_EQ(Segment(canvas, f, 1, 0), kOut);
}

TEST(TrafficMeterPaint, SkinWithoutItemValueOrWithHugeCountsStillPaints) {
    MeterSkin s;
    s.skin.Face.FluxFram.ItemValue = 0;
    // 2000000000 segments of 8 pixels would reach far past both the canvas and the range of a
    // 32-bit int, yet Paint has to return. The zero ItemValue must not be divided by, and leaves
    // the first segment unlit in spite of the megabyte received.
    s.skin.Face.FluxFram.RectCount = 2000000000;
    CFluxMeter meter;
    meter.Start(&s.skin);
    meter.StopRefresh();
    meter.AddReceived(1 << 20);
    CMemoryCanvas canvas(120, 60, RGB(1, 2, 3));
    meter.Paint(canvas.Dc(), CRect(0, 0, 120, 60));
    EXPECT_EQ(Segment(canvas, s.skin.Face.FluxFram, 0, 0), kIn);
}

TEST(TrafficMeterPaint, OnlyTheBackgroundBeforeThePiecesAreCut) {
    // Start is not called, so the meter has no skin pieces. The delta lights nothing, and the
    // black pixel shows that Paint still fills its area.
    CFluxMeter meter;
    meter.AddReceived(5000);
    CMemoryCanvas canvas(120, 60, RGB(1, 2, 3));
    meter.Paint(canvas.Dc(), CRect(0, 0, 120, 60));
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(0, 0, 0));
}

TEST(TrafficMeterPaint, PlainMeterBarsAndTriangles) {
    MeterSkin s;
    // Selects the plain drawing, whose colours are fixed and do not come from the skin.
    s.skin.Face.FluxFram.bOwnerDraw = 1;
    CFluxMeter meter;
    meter.Start(&s.skin);
    meter.StopRefresh();
    meter.AddReceived(450);

    const int w = 300, h = 64;
    CMemoryCanvas canvas(w, h, RGB(1, 2, 3));
    meter.Paint(canvas.Dc(), CRect(0, 0, w, h));
    const COLORREF panel = RGB(147, 147, 232);
    // With h = 64 a bar takes (64 - 5) / 5 = 11 pixels, so bars 0, 1 and 2 are sampled at y = 59,
    // 48 and 37. A delta of 450 lights the first two; x = 35 lies in the received column and x =
    // 55 in the sent one.
    const int unit = (h - 5) / 5;
    auto bar = [&](int x, int k) { return canvas.Pixel(x, h - k * unit - 3 - 2); };
    EXPECT_EQ(bar(35, 0), RGB(255, 0, 0));
    EXPECT_EQ(bar(35, 1), RGB(255, 0, 0));
    EXPECT_EQ(bar(35, 2), panel);
    EXPECT_EQ(bar(55, 0), panel) << "nothing was sent";
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(102, 102, 153)) << "the frame colour";
    EXPECT_EQ(canvas.Pixel(w - 120 + 7, 9), RGB(255, 0, 0)) << "the received triangle";
    EXPECT_EQ(canvas.Pixel(w - 120 + 7, 33), RGB(0, 255, 0)) << "the sent triangle";
    EXPECT_EQ(canvas.Pixel(w - 60, 50), panel);
    EXPECT_EQ(meter.GetLastReceived(), 0u);
}

TEST(TrafficMeterWindow, RefreshThreadRepaintsUntilTheMeterGoes) {
    MeterSkin s;
    auto meter = std::make_unique<CFluxMeter>();
    ASSERT_TRUE(meter->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 60), TestHost(), 1126));
    meter->Start(&s.skin);
    EXPECT_TRUE(CFluxMeter::IsRefreshRunning());
    // Paints that are already waiting run now, so that they do not clear the delta added next.
    PumpPending();
    meter->AddSent(10);
    // Nobody but the refresh thread asks for a paint, which clears the delta.
    EXPECT_TRUE(PumpUntil([&] { return meter->GetLastSent() == 0; }, 10000));
    // Destroying the meter must also end the refresh thread before it returns, as the flag is read
    // straight afterwards without pumping.
    meter.reset();
    EXPECT_FALSE(CFluxMeter::IsRefreshRunning());
}

}  // namespace
