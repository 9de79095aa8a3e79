/*
 * Draws a coloured object over a grey field with the software renderer and compares the pixels
 * read back with the arithmetic of the chosen blend mode. The fixture rebuilds the scene for a
 * given grey, mode and alpha and renders it, so one table of cases can run over a rectangle and an
 * image alike. Text is checked by counting pixels, because glyph edges have no fixed colour.
 */
#include "SdlFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "tests/support/Pixels.h"

using engine::BlendMode;
using engine::sdl::Rgba;

namespace {

class BlendRenderTest : public SdlFixture
{
protected:
    // A 100 x 60 grey field of `grey`, with a 40 x 40 object of colour (100, 50, 200) over its
    // middle, blended by `mode`.
    void drawOverGrey(int grey, BlendMode mode, bool image, double alpha = 1)
    {
        while (stage.numChildren() > 0) stage.removeAt(0);
        // Objects are placed by their centre: the field covers 110..210 x 90..150 and the object
        // 140..180 x 100..140, which is what the probe points in the test rely on.
        auto field = stage.add<engine::Rect>(100, 60);
        field->x = 160;
        field->y = 120;
        field->setFillColor(grey / 255.f, grey / 255.f, grey / 255.f);
        std::shared_ptr<engine::DisplayObject> top;
        if (image) {
            top = stage.add<engine::Image>(testsupport::solid(40, 40, {100, 50, 200, 255}));
        } else {
            top = stage.add<engine::Rect>(40, 40);
            top->setFillColor(100 / 255.f, 50 / 255.f, 200 / 255.f);
        }
        top->x = 160;
        top->y = 120;
        top->alpha = alpha;
        top->blendMode = mode;
        render();
    }
};

// Two levels of slack per channel cover rounding; alpha is not compared.
bool near(Rgba p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

// The software renderer (the headless screenshots) shows every blend mode as asked, for shapes
// and images alike; outside the object the field stays as it was.
TEST_F(BlendRenderTest, EveryModeBlendsShapesAndImagesAsAsked)
{
    struct Case
    {
        BlendMode mode;
        int grey;
        double alpha;
        Rgba expected;
    };
    // With s the object's channel and d the grey, add gives 100 + 100 = 200 and stops at 255,
    // multiply 100 * 100 / 255 = 39, screen 100 + 100 - 39 = 161. Overlay depends on d: at 100 it
    // is 2 * 100 * 100 / 255 = 78, at 200 it is 255 - 2 * 155 * 55 / 255 = 188.
    const Case cases[] = {
        {BlendMode::normal, 100, 1, {100, 50, 200}},   {BlendMode::add, 100, 1, {200, 150, 255}},
        {BlendMode::add, 100, 0.5, {150, 125, 200}},   {BlendMode::multiply, 100, 1, {39, 20, 78}},
        {BlendMode::screen, 100, 1, {161, 130, 222}},  {BlendMode::overlay, 100, 1, {78, 39, 157}},
        {BlendMode::overlay, 200, 1, {188, 167, 231}},
    };
    for (const Case& c : cases)
        for (const bool image : {false, true}) {
            drawOverGrey(c.grey, c.mode, image, c.alpha);
            const Rgba inside = at(160, 120);
            EXPECT_TRUE(near(inside, c.expected.r, c.expected.g, c.expected.b))
                << "mode " << static_cast<int>(c.mode) << (image ? " image" : " rect") << " over " << c.grey
                << " alpha " << c.alpha << ": " << inside.r << " " << inside.g << " " << inside.b;
            EXPECT_TRUE(near(at(160, 143), c.grey, c.grey, c.grey)) << "below the object";
            EXPECT_TRUE(near(at(10, 10), 0, 0, 0)) << "outside the field";
        }
}

TEST_F(BlendRenderTest, OverlaidTextBlendsItsGlyphs)
{
    // The deleter does nothing because the fixture keeps owning this object. The default is
    // global, so it is cleared again below before the fixture goes.
    engine::setDefaultTextMeasurer(
        std::shared_ptr<engine::TextMeasurer>(text.get(), [](engine::TextMeasurer*) {}));
    auto field = stage.add<engine::Rect>(320, 240);
    field->x = 160;
    field->y = 120;
    field->setFillColor(100 / 255.f, 100 / 255.f, 100 / 255.f);
    auto label = stage.add<engine::Text>("MMMM", "", 40);
    label->x = 160;
    label->y = 120;
    label->blendMode = BlendMode::overlay;
    render();
    engine::setDefaultTextMeasurer(nullptr);
    int overlaid = 0, other = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const Rgba p = at(x, y);
            if (near(p, 100, 100, 100)) continue;
            // White glyphs overlaid on grey 100 give 2 s d = 200 where they cover the pixel fully.
            (p.r == p.g && p.g == p.b && p.r > 100 && p.r <= 201 ? overlaid : other) += 1;
        }
    EXPECT_GT(overlaid, 200);
    EXPECT_EQ(other, 0);
}

} // namespace
