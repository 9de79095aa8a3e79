/*
 * Runs picture effects on tiny images and compares single pixels with values worked out by hand. A
 * table covers the colour effects, while separate tests cover chains of effects, wipes and blur.
 * The cache tests compare result pointers, not pixels, to tell a reused result from an equal one
 * computed again. Refused definitions and unknown effects are also checked through captured log
 * lines.
 */
#include "engine/media/Effects.h"

#include "engine/Log.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

using testsupport::at;
using testsupport::RGBA;
using testsupport::solid;

namespace {

// Dereferences the result without a check, so it is only for names and parameters that makeEffect
// accepts. An unknown name such as swirl does get through here and is refused when it is applied.
engine::FillEffect fx(std::string name, std::map<std::string, double, std::less<>> params = {})
{
    return *engine::makeEffect(std::move(name), std::move(params));
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ColourCase
{
    const char* name;
    RGBA in;
    const char* effect;
    std::map<std::string, double, std::less<>> params;
    RGBA out;
};

class EffectColourTest : public testing::TestWithParam<ColourCase>
{
};

TEST_P(EffectColourTest, GivesTheExpectedPixel)
{
    const ColourCase& c = GetParam();
    auto result = engine::applyEffect(*solid(2, 2, c.in), fx(c.effect, c.params));
    ASSERT_TRUE(result);
    const RGBA got = at(*result, 1, 1);
    // One step of tolerance absorbs rounding in the conversion between fractions and bytes.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.out[k], 1) << "channel " << k;
}

// Brightness adds its intensity times 255, here 51: 100 becomes 151, 250 stops at 255 and alpha
// stays 128. Luminance weighs the channels unequally, so full red gives 54 and full green 182.
// Turning red by -120 is the same as by 240, which is blue. The hue effect is found with or
// without its filter prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectColourTest,
    testing::Values(
        ColourCase{"HueRedTo120IsGreen", {255, 0, 0, 255}, "hue", {{"angle", 120}}, {0, 255, 0, 255}},
        ColourCase{"HueWrapsNegative", {255, 0, 0, 255}, "filter.hue", {{"angle", -120}}, {0, 0, 255, 255}},
        ColourCase{"HueKeepsGrey", {90, 90, 90, 200}, "hue", {{"angle", 77}}, {90, 90, 90, 200}},
        ColourCase{"SaturateZeroIsLuminanceGrey",
                   {255, 0, 0, 255},
                   "saturate",
                   {{"intensity", 0}},
                   {54, 54, 54, 255}},
        ColourCase{
            "SaturateOneUnchanged", {10, 200, 30, 255}, "saturate", {{"intensity", 1}}, {10, 200, 30, 255}},
        ColourCase{
            "BrightnessAdds", {100, 0, 250, 128}, "brightness", {{"intensity", 0.2}}, {151, 51, 255, 128}},
        ColourCase{"GrayscaleLuminance", {0, 255, 0, 255}, "grayscale", {}, {182, 182, 182, 255}},
        ColourCase{"SepiaOfWhiteIsWarm", {255, 255, 255, 255}, "sepia", {}, {255, 255, 239, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// A node is its own name, the effect it runs and its input, which is another node or paint1 for
// the source picture. The last field names the node whose result is the output. Callers set a
// parameter as node.parameter, so two nodes may both have an intensity.
TEST(EffectsRegistryTest, CompositeRunsItsNodesInOrderWithTheirOwnParameters)
{
    ASSERT_TRUE(engine::registerCompositeEffect({"filter",
                                                 "chain2",
                                                 "glsl",
                                                 {{"hue", "filter.hue", "paint1"},
                                                  {"saturate", "filter.saturate", "hue"},
                                                  {"brightness", "filter.brightness", "saturate"}},
                                                 "brightness"}));
    auto src = solid(1, 1, {255, 0, 0, 255});
    auto chained = engine::applyEffect(
        *src, fx("filter.custom.chain2",
                 {{"hue.angle", 120}, {"saturate.intensity", 0.5}, {"brightness.intensity", 0.1}}));
    auto step = engine::applyEffect(*src, fx("hue", {{"angle", 120}}));
    step = engine::applyEffect(*step, fx("saturate", {{"intensity", 0.5}}));
    step = engine::applyEffect(*step, fx("brightness", {{"intensity", 0.1}}));
    ASSERT_TRUE(chained);
    EXPECT_EQ(at(*chained, 0, 0), at(*step, 0, 0));
    // Guards against a chain and single steps that agree only because none of them changes
    // anything.
    EXPECT_NE(at(*chained, 0, 0), at(*src, 0, 0));
}

TEST(EffectsRegistryTest, RefusesBrokenDefinitionsAndUnknownEffects)
{
    engine::LogCapture logs;
    // Three ways to break a graph: a node with an unknown effect, an input that names no node, and
    // an output that names none. Each is refused with one log line.
    EXPECT_FALSE(
        engine::registerCompositeEffect({"filter", "bad", "glsl", {{"a", "filter.nope", "paint1"}}, "a"}));
    EXPECT_FALSE(
        engine::registerCompositeEffect({"filter", "bad2", "glsl", {{"a", "filter.hue", "zzz"}}, "a"}));
    EXPECT_FALSE(
        engine::registerCompositeEffect({"filter", "bad3", "glsl", {{"a", "filter.hue", "paint1"}}, "b"}));
    EXPECT_FALSE(engine::isKnownEffect("filter.custom.bad"));
    EXPECT_EQ(logs.count("effect bad"), 3u);

    engine::EffectCache cache;
    std::shared_ptr<const engine::PixelImage> src = solid(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(cache.apply(src, fx("swirl")), nullptr);
    EXPECT_EQ(cache.apply(src, fx("swirl")), nullptr);
    EXPECT_EQ(logs.count("not supported: swirl"), 1u) << "an unknown effect is reported once";
}

TEST(EffectCacheTest, ReusesResultsPerSourceAndParametersAndKeepsToItsBudget)
{
    std::shared_ptr<const engine::PixelImage> a = solid(8, 8, {200, 10, 10, 255}),
                                              b = solid(8, 8, {200, 10, 10, 255});
    // Room for exactly three results, as an 8x8 picture takes 256 bytes.
    engine::EffectCache cache(3 * 8 * 8 * 4);
    // Keeping this pointer also keeps the picture alive, so a match later on cannot come from a
    // new picture at the same address.
    auto first = cache.apply(a, fx("hue", {{"angle", 30}}));
    EXPECT_EQ(cache.apply(a, fx("hue", {{"angle", 30}})), first);
    EXPECT_NE(cache.apply(a, fx("hue", {{"angle", 31}})), first);
    EXPECT_NE(cache.apply(b, fx("hue", {{"angle", 30}})), first) << "another source, another entry";
    EXPECT_EQ(cache.entries(), 3u);
    cache.apply(a, fx("hue", {{"angle", 30}})); // touch: now the most recent
    // A fourth result exceeds the budget and pushes out the least recently used entry. After the
    // touch above that is the one for angle 31.
    cache.apply(a, fx("hue", {{"angle", 90}}));
    EXPECT_EQ(cache.entries(), 3u);
    EXPECT_LE(cache.bytes(), 3u * 8 * 8 * 4);
    EXPECT_EQ(cache.apply(a, fx("hue", {{"angle", 30}})), first) << "the recently used entry survived";
}

TEST(EffectsTest, WipesHideTheLeadingPartAndBlurSpreads)
{
    auto src = solid(10, 10, {255, 255, 255, 255});
    // At half progress the columns left of 5 are hidden, so column 2 is clear and column 7 is
    // untouched.
    auto half = engine::applyEffect(*src, fx("linearWipe", {{"progress", 0.5}}));
    EXPECT_EQ(at(*half, 2, 5)[3], 0);
    EXPECT_EQ(at(*half, 7, 5)[3], 255);
    auto none = engine::applyEffect(*src, fx("linearWipe", {{"progress", 0}}));
    EXPECT_EQ(at(*none, 0, 0)[3], 255);
    auto all = engine::applyEffect(*src, fx("radialWipe", {{"progress", 1}}));
    EXPECT_EQ(at(*all, 9, 9)[3], 0);
    // A quarter turn clockwise from +x: the bottom-right quadrant goes first.
    auto quarter = engine::applyEffect(*src, fx("radialWipe", {{"progress", 0.25}}));
    EXPECT_EQ(at(*quarter, 8, 8)[3], 0);
    EXPECT_EQ(at(*quarter, 1, 1)[3], 255);

    auto dot = std::make_shared<engine::PixelImage>(9, 9);
    // Only this pixel is set; the test relies on a new image starting out fully transparent.
    dot->pixel(4, 4)[0] = 255, dot->pixel(4, 4)[3] = 255;
    auto blurred = engine::applyEffect(*dot, fx("blur", {{"radius", 1}}));
    // A 3 x 3 box: the dot spreads a ninth of itself over its neighbours and no further.
    for (auto [x, y] : {std::pair{3, 4}, {4, 4}, {5, 5}, {3, 3}}) {
        // 255 / 9 rounds to 28. The colour must be averaged by alpha, or the clear black
        // neighbours would pull the red down to 28 as well.
        EXPECT_EQ(at(*blurred, x, y)[3], 28) << x << "," << y;
        EXPECT_EQ(at(*blurred, x, y)[0], 255) << "transparent neighbours do not darken the colour";
    }
    EXPECT_EQ(at(*blurred, 2, 4)[3], 0);
    EXPECT_EQ(at(*blurred, 4, 6)[3], 0);
    // With radius 3 the box reaches past the edges at both tested corners. Counting the outside as
    // transparent would lower the alpha there.
    auto flat = engine::applyEffect(*solid(6, 5, {10, 20, 30, 255}), fx("blur", {{"radius", 3}}));
    EXPECT_EQ(at(*flat, 0, 0), (RGBA{10, 20, 30, 255})) << "edges repeat, so a flat picture stays flat";
    EXPECT_EQ(at(*flat, 5, 4), (RGBA{10, 20, 30, 255}));
}

} // namespace
