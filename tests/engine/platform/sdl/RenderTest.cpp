/*
 * Draws small scenes through the software renderer and checks chosen pixels against colours worked
 * out from the geometry. Shape tests probe points just inside and just outside an edge, while text
 * tests count lit pixels in a region, because exact glyph shapes depend on the font. Scene changes
 * show up in the pixels only after another render(). The last test leaves the stage out and drives
 * a rasterizer's cache directly.
 */
#include "SdlFixture.h"
#include "engine/display/Circle.h"
#include "engine/display/Line.h"
#include "engine/display/Polygon.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"

using namespace engine;
using engine::sdl::Rgba;

namespace {
// Compares each channel on its own within the tolerance, which absorbs rounding in blending; alpha
// is not compared.
bool isColour(Rgba p, int r, int g, int b, int tolerance = 2)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
} // namespace

class RenderTest : public SdlFixture
{
};

TEST_F(RenderTest, RectFillsItsBoxAndNothingElse)
{
    auto r = stage.add<Rect>(100, 50);
    r->x = 100; // covers 50..150 x 75..125
    r->y = 100;
    r->setFillColor(1, 0, 0);
    render();
    EXPECT_TRUE(isColour(at(100, 100), 255, 0, 0));
    EXPECT_TRUE(isColour(at(52, 77), 255, 0, 0));
    EXPECT_TRUE(isColour(at(147, 122), 255, 0, 0));
    EXPECT_TRUE(isColour(at(47, 100), 0, 0, 0)) << "left of the rect";
    EXPECT_TRUE(isColour(at(100, 128), 0, 0, 0)) << "below the rect";
    EXPECT_TRUE(isColour(at(153, 72), 0, 0, 0));

    // With the anchor at 0 the position names the top left corner instead of the centre, so (60,
    // 80), red before, must turn black.
    r->anchorX = r->anchorY = 0; // now 100..200 x 100..150
    render();
    EXPECT_TRUE(isColour(at(60, 80), 0, 0, 0));
    EXPECT_TRUE(isColour(at(190, 140), 255, 0, 0));
}

TEST_F(RenderTest, AlphaMultipliesDownTheTree)
{
    // Alphas multiply along the parent chain: 0.5 gives 255 * 0.5, about 128, and 0.5 * 0.5 gives
    // about 64. The rects keep their default white fill, so all three channels are equal.
    auto outer = stage.add<Group>();
    outer->alpha = 0.5;
    auto half = outer->add<Rect>(40, 40);
    half->x = half->y = 50;
    auto inner = outer->add<Group>();
    inner->alpha = 0.5;
    auto quarter = inner->add<Rect>(40, 40);
    quarter->x = 150;
    quarter->y = 50;
    auto hidden = stage.add<Rect>(40, 40);
    hidden->x = 250;
    hidden->y = 50;
    hidden->isVisible = false;
    render();
    EXPECT_TRUE(isColour(at(50, 50), 128, 128, 128)) << "white at half alpha over black";
    EXPECT_TRUE(isColour(at(150, 50), 64, 64, 64)) << "alpha 0.5 inside 0.5";
    EXPECT_TRUE(isColour(at(250, 50), 0, 0, 0)) << "invisible objects are not drawn";
}

TEST_F(RenderTest, CircleRotationStrokeAndConcavePolygon)
{
    // The circle's box is 20..80 on both axes. The probe at (24, 24) lies 26 * 1.41, about 37
    // units, from the centre and so outside the radius of 30.
    auto dot = stage.add<Circle>(30);
    dot->x = dot->y = 50;
    dot->setFillColor(0, 1, 0);

    // Half the diagonal is 30 * 1.41, about 42. The probe 35 units below the centre is therefore
    // inside, though the unturned square would end at 30.
    auto diamond = stage.add<Rect>(60, 60);
    diamond->x = 150;
    diamond->y = 50;
    diamond->rotation = 45;
    diamond->setFillColor(0, 0, 1);

    auto frame = stage.add<Rect>(60, 40);
    frame->x = 250;
    frame->y = 50;
    frame->fillColor.a = 0;
    frame->strokeWidth = 6;
    frame->setStrokeColor(1, 1, 0);

    // The 60 x 60 box of the points is centred on the position, so point (x, y) lands at (x + 20,
    // y + 140). The probe at (65, 185) is point (45, 45), inside the notch.
    auto l = stage.add<Polygon>(std::vector<Point>{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}});
    l->x = 50;
    l->y = 170; // box 20..80 x 140..200
    l->setFillColor(1, 0, 1);

    // A width of 8 reaches 4 units to each side: the first leg covers y 146..154 and the second x
    // 246..254. That takes in the probes at 152 and 252 but not the one at 160.
    auto road = stage.add<Line>(Point{150, 150}, Point{250, 150});
    road->append(250, 220);
    road->strokeWidth = 8;
    road->setStrokeColor(0, 1, 1);
    render();

    EXPECT_TRUE(isColour(at(50, 50), 0, 255, 0));
    EXPECT_TRUE(isColour(at(24, 24), 0, 0, 0)) << "the corner of a circle's box is empty";
    EXPECT_TRUE(isColour(at(150, 85), 0, 0, 255)) << "a turned square reaches 42 units down";
    EXPECT_TRUE(isColour(at(124, 24), 0, 0, 0)) << "its unturned corner is empty";
    EXPECT_TRUE(isColour(at(250, 31), 255, 255, 0)) << "on the top edge of the outline";
    EXPECT_TRUE(isColour(at(250, 50), 0, 0, 0)) << "a transparent fill leaves the inside empty";
    EXPECT_TRUE(isColour(at(30, 190), 255, 0, 255));
    EXPECT_TRUE(isColour(at(70, 150), 255, 0, 255));
    EXPECT_TRUE(isColour(at(65, 185), 0, 0, 0)) << "the notch of the L stays empty";
    EXPECT_TRUE(isColour(at(200, 152), 0, 255, 255));
    EXPECT_TRUE(isColour(at(252, 200), 0, 255, 255));
    EXPECT_TRUE(isColour(at(200, 160), 0, 0, 0)) << "outside the 8 units of the line";
}

TEST_F(RenderTest, TextDrawsGlyphsInsideItsMeasuredBox)
{
    // The fixture's unique_ptr owns the rasterizer, so the shared_ptr gets a deleter that does
    // nothing; a normal one would free it twice.
    setDefaultTextMeasurer(std::shared_ptr<TextMeasurer>(text.get(), [](TextMeasurer*) {}));
    auto label = stage.add<Text>("Hive 42 Улей 벌집 巣", "", 24);
    label->x = 160;
    label->y = 60;
    label->setFillColor(1, 1, 1);
    const Bounds b = label->contentBounds();
    render();
    // The default outlives this test, so it must be dropped before TearDown destroys the
    // rasterizer it points to.
    setDefaultTextMeasurer(nullptr);

    EXPECT_GT(b.width(), 150) << "measured by the real font";
    EXPECT_GT(b.height(), 20);
    const int inside = litPixels(int(b.xMin), int(b.yMin), int(b.xMax), int(b.yMax));
    EXPECT_GT(inside, 200) << "the text should leave glyph pixels in its box";
    EXPECT_EQ(litPixels(0, int(b.yMax) + 2, 320, 240), 0) << "nothing drawn below the box";

    // The same text in parts of one script each: the default face must cover all of them.
    for (const char* word : {"Улей", "벌집", "巣箱"}) {
        // Takes the previous label off the stage, so the lit pixels counted below can come only
        // from the current word.
        stage.removeAt(0);
        auto t = stage.add<Text>(word, "", 24);
        t->x = 160;
        t->y = 120;
        render();
        EXPECT_GT(litPixels(100, 90, 220, 150), 50) << word;
    }
}

TEST_F(RenderTest, WrapWidthBreaksLinesAndAlignmentPlacesThem)
{
    TextStyle style;
    style.size = 20;
    const TextMetrics line = text->measure("one two three four", style);
    style.wrapWidth = 80;
    const TextMetrics wrapped = text->measure("one two three four", style);
    // The wrapped width is the wrap width itself, not that of the longest line; alignment needs
    // this full box.
    EXPECT_EQ(wrapped.width, 80);
    EXPECT_GE(wrapped.height, 2.5 * line.height) << "four short words in 80 units take several lines";

    auto t = stage.add<Text>("ab", "", 20);
    // Set on this label alone, so there is no shared default to restore afterwards.
    t->setMeasurer(std::shared_ptr<TextMeasurer>(text.get(), [](TextMeasurer*) {}));
    t->setWrapWidth(200);
    // The box now runs from x = 10 to 210. Left-aligned or centred glyphs would light pixels left
    // of 150.
    t->anchorX = 0;
    t->x = 10;
    t->y = 100;
    t->setAlign(TextAlign::right);
    render();
    EXPECT_EQ(litPixels(10, 80, 150, 120), 0) << "right-aligned glyphs sit at the box's right end";
    EXPECT_GT(litPixels(150, 80, 212, 120), 10);
}

TEST_F(RenderTest, UnusedTextSurfacesAgeOutOfTheCache)
{
    // With an age limit of 2, a surface survives only if it was used in the last two frames. After
    // frame 9 that leaves "score 8", "score 9" and "title", which is measured anew in each frame
    // and so never ages.
    sdl::TextRasterizer cache(2);
    TextStyle style;
    for (int frame = 0; frame < 10; ++frame) {
        cache.measure("score " + std::to_string(frame), style); // a counter changing every frame
        cache.measure("title", style);
        cache.endFrame();
    }
    EXPECT_EQ(cache.cachedCount(), 3u) << "the title and the counter values of the last two frames";
    const auto& again = cache.render("title", style);
    EXPECT_NE(again.surface, nullptr);
}
