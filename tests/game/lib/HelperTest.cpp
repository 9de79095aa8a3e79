/*
 * Covers small helpers for strings, hit tests, distances, random choice, text fitting, groups,
 * blink effects and outlined text. Tables hold the cases where borders or empty input decide the
 * result. The blink tests run on a manual clock: a blink puts a fill effect on an object, steps()
 * moves time and runs the runtime, and the effect is read back until it disappears. The other
 * tests need no runtime.
 */
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/OutlinedText.h"
#include "game/lib/ombrelHelper.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase
{
    const char* name;
    const char* text;
    const char* separator;
    Pieces pieces;
};

class StringSplitTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(StringSplitTest, Pieces)
{
    EXPECT_EQ(game::string_split(GetParam().text, GetParam().separator), GetParam().pieces);
}

// An empty piece is dropped at the start, kept between separators and not added at the end. "VSVS"
// shows all three: nothing before the first separator, one "" between the two, and no rest, which
// gives {""}.
INSTANTIATE_TEST_SUITE_P(
    Table, StringSplitTest,
    testing::Values(SplitCase{"LeadingEmptyDroppedTrailingRestNotAdded", "VS12VS", "VS", {"12"}},
                    SplitCase{"EmptyInsideKept", "aVSVSb", "VS", {"a", "", "b"}},
                    SplitCase{"NoSeparatorIsWhole", "abc", "VS", {"abc"}},
                    SplitCase{"EmptyTextIsEmpty", "", "VS", {}},
                    SplitCase{"OnlySeparators", "VSVS", "VS", {""}},
                    SplitCase{"LiteralNotPattern", "a.b", ".", {"a", "b"}},
                    SplitCase{"TwoLineFeeds", "one\n\ntwo\nstill", "\n\n", {"one", "two\nstill"}},
                    SplitCase{"EmptySeparatorGivesWhole", "abc", "", {"abc"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitCase
{
    const char* name;
    double x, y;
    bool hit;
};

class HitTestRecTest : public testing::TestWithParam<HitCase>
{
};

// A 20 x 10 rectangle centred on (100, 50).
TEST_P(HitTestRecTest, StrictBorders)
{
    // The object supplies just the centre; width and height are passed in, so the rectangle's own
    // size plays no part. Both functions must agree on each case.
    engine::Rect object;
    object.x = 100;
    object.y = 50;
    EXPECT_EQ(game::hit_test_rec(&object, 20, 10, GetParam().x, GetParam().y), GetParam().hit);
    EXPECT_EQ(game::hit_test_rec_ex(100, 50, 20, 10, GetParam().x, GetParam().y), GetParam().hit);
}

// The hit area is 90 < x < 110 and 45 < y < 55, with the borders themselves outside.
INSTANTIATE_TEST_SUITE_P(Table, HitTestRecTest,
                         testing::Values(HitCase{"Centre", 100, 50, true}, HitCase{"LeftEdge", 90, 50, false},
                                         HitCase{"RightEdge", 110, 50, false},
                                         HitCase{"TopEdge", 100, 45, false},
                                         HitCase{"BottomEdge", 100, 55, false},
                                         HitCase{"JustInsideCorner", 109.99, 54.99, true},
                                         HitCase{"Outside", 120, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelperTest, HitTestOfNoObjectDistancesAndRandom)
{
    EXPECT_FALSE(game::hit_test_rec(nullptr, 100, 100, 0, 0));
    // The differences are 3 and 7 in size, and the result is the larger one.
    EXPECT_EQ(game::getRD({0, 0}, {3, -7}), 7);
    const game::DD dd = game::getDD({1, 2}, {4, 6});
    // dd is the squared distance, 3 * 3 + 4 * 4 = 25, with no root taken; distance() gives the
    // root, 5.
    EXPECT_EQ(dd.dd, 25);
    EXPECT_EQ(dd.dx, 3);
    EXPECT_EQ(dd.dy, 4);
    EXPECT_EQ(game::distance({1, 2}, {4, 6}).d, 5);
    EXPECT_EQ(game::get_dd_ex(1, 2, 4, 6), 25);
    // The fixed seed makes the draws repeatable, and 200 draws from three values are ample to meet
    // each one. An empty list gives no value, so the result has to be checked before it is
    // dereferenced.
    engine::Random rng(7);
    EXPECT_FALSE(game::random(rng, std::vector<int>{}).has_value());
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(*game::random(rng, std::vector<int>{4, 5, 6}));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

struct FitCase
{
    const char* name;
    std::optional<double> start;
    double maxW, maxH;
    double size;
};

class FitTextTest : public testing::TestWithParam<FitCase>
{
};

// Ten characters of the headless measurer: 5.5 units wide and 1.25 high per unit of size.
TEST_P(FitTextTest, ShrinksToTheFloor)
{
    engine::Text text("abcdefghij", "", 20);
    // The approximate measurer makes sizes a plain formula, so the expected numbers do not depend
    // on installed fonts.
    text.setMeasurer(std::make_shared<engine::ApproximateTextMeasurer>());
    const FitCase& c = GetParam();
    // A limit of 0 in the table means that it is not used, and it picks the function: width alone,
    // height alone or both.
    if (c.maxH <= 0)
        game::fitTextFildByW(text, c.maxW, c.start);
    else if (c.maxW <= 0)
        game::fitTextFildByH(text, c.maxH, c.start);
    else
        game::fitTextFildByWH(text, c.maxW, c.maxH, c.start);
    EXPECT_EQ(text.size(), c.size);
}

// At size 20 the text is 110 wide and 25 high. For a width of 60, size 11 gives 60.5 and is too
// wide, while 10 gives 55 and fits. For a height of 10, size 8 gives exactly 10 and is accepted.
// Shrinking stops at 5, but a start size of 4 is neither shrunk nor raised.
INSTANTIATE_TEST_SUITE_P(Table, FitTextTest,
                         testing::Values(FitCase{"WidthFits", std::nullopt, 200, 0, 20},
                                         FitCase{"WidthShrinks", std::nullopt, 60, 0, 10},
                                         FitCase{"StartSizeTakenFirst", 12, 200, 0, 12},
                                         FitCase{"FloorAtFive", std::nullopt, 1, 0, 5},
                                         FitCase{"StartBelowFloorStays", 4, 1, 0, 4},
                                         FitCase{"Height", std::nullopt, 0, 10, 8},
                                         FitCase{"EitherTooBig", std::nullopt, 200, 10, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelperTest, GroupsAreMadeAndEmptied)
{
    engine::Group root;
    auto group = game::newGroup(root);
    EXPECT_EQ(group->parent(), &root);
    auto a = group->add<engine::Rect>(1, 1);
    auto b = group->add<engine::Rect>(1, 1);
    // The handles a and b keep the children alive, so it can be seen that they were marked as
    // removed and not just detached.
    game::cleanGroup(*group);
    EXPECT_EQ(group->numChildren(), 0u);
    EXPECT_TRUE(a->removed() && b->removed());
    game::transitionRemoveSelfHandler(group);
    game::transitionRemoveSelfHandler(group); // twice is harmless
    EXPECT_TRUE(group->removed());
    EXPECT_EQ(game::booleanToSwitch(true), "on");
    EXPECT_EQ(game::booleanToNumber(false), 0);
}

class BlinkTest : public testing::Test
{
protected:
    // The clock is moved before the step, because the runtime sees only the time the clock shows;
    // without the advance, the transitions would stand still.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->advance(engine::kFrameMs);
            rt.step();
        }
    }
    // Returns -1 when there is no effect, a value outside the range the blinks use. An effect
    // without an "intensity" parameter makes at() throw.
    static double intensity(const engine::DisplayObject& o)
    {
        return o.fillEffect ? o.fillEffect->params.at("intensity") : -1;
    }
    // Declared before rt, since members are initialised in this order and the runtime is built
    // from the clock.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt{clock};
};

TEST_F(BlinkTest, GroupBlinkFlashesOnlyDirectChildrenWithAFill)
{
    auto group = rt.stage().add<engine::Group>();
    auto rect = group->add<engine::Rect>(10, 10);
    auto line = group->add<engine::Line>(engine::Point{0, 0}, engine::Point{5, 5});
    auto inner = group->add<engine::Group>();
    auto deep = inner->add<engine::Rect>(10, 10);
    game::transitionGroupBlink(rt, group);
    // The flash is set at once, before the first step, and fades from 0.3 downwards.
    EXPECT_EQ(intensity(*rect), 0.3);
    EXPECT_FALSE(line->fillEffect);
    EXPECT_FALSE(inner->fillEffect);
    EXPECT_FALSE(deep->fillEffect) << "deeper descendants are not touched";
    steps(2);
    EXPECT_LT(intensity(*rect), 0.3);
    steps(3);
    EXPECT_FALSE(rect->fillEffect) << "the effect goes when the 100 ms are over";
}

TEST_F(BlinkTest, BlinkRisesToHalfThenGoesAndSkipsGroups)
{
    auto rect = rt.stage().add<engine::Rect>(10, 10);
    auto group = rt.stage().add<engine::Group>();
    game::transitionBlink(rt, rect);
    game::transitionBlink(rt, group);
    EXPECT_FALSE(group->fillEffect);
    // This blink starts at 0 and rises, the opposite direction to the group blink.
    EXPECT_EQ(intensity(*rect), 0);
    steps(2);
    EXPECT_GT(intensity(*rect), 0);
    EXPECT_LE(intensity(*rect), 0.5);
    steps(2);
    EXPECT_FALSE(rect->fillEffect);

    // A later effect set by someone else is not removed by the ending blink.
    game::transitionBlink(rt, rect);
    // Replacing the effect while the blink runs shows that its end compares the object's effect
    // with its own before clearing it. Four steps are as long as the blink above took to finish.
    auto other = std::make_shared<engine::FillEffect>();
    rect->fillEffect = other;
    steps(4);
    EXPECT_EQ(rect->fillEffect, other);
}

TEST(OutlinedTextTest, FiveCopiesOutlineFirstFrontOnTop)
{
    engine::Group parent;
    // The last arguments are the front colour, the outline colour and the outline's shift. Copies
    // 0 to 3 are moved by 3 to the sides, and copy 4 lies unshifted on top of them.
    auto t = game::newOutlinedText(parent, "12", 50, 60, "", 18, 1, 0, 3);
    ASSERT_EQ(t->numChildren(), 5u);
    EXPECT_EQ(t->x, 50);
    EXPECT_EQ(t->text, "12");
    const double shifts[5][2] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {0, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t->copy(i).x, shifts[i][0]) << i;
        EXPECT_EQ(t->copy(i).y, shifts[i][1]) << i;
        EXPECT_EQ(t->copy(i).fillColor.r, i < 4 ? 0.f : 1.f) << i;
    }
    t->setText("345");
    t->setSize(30);
    t->setTextColor(1, 0, 0);
    EXPECT_EQ(t->text, "345");
    EXPECT_EQ(t->copy(2).text(), "345");
    EXPECT_EQ(t->getSize(), 30);
    EXPECT_EQ(t->copy(0).fillColor.r, 0.f) << "only the front copy is recoloured";
    EXPECT_EQ(t->front().fillColor, (engine::Color{1, 0, 0, 1}));
    // Attributes set by name reach the outline copies too, and an unknown name is reported by
    // false.
    EXPECT_TRUE(t->setAttr("alpha", 0.5));
    EXPECT_EQ(t->copy(3).alpha, 0.5);
    EXPECT_FALSE(t->setAttr("nonsense", 1));

    game::OmbrelText builder;
    auto counter = builder.newOutlinedText(parent, "3/10", 0, 0, "", 18, 1, 0);
    // Without a shift argument the outline is moved by 2.
    EXPECT_EQ(counter->copy(0).x, 2);
    EXPECT_EQ(counter->copy(3).y, -2);
    EXPECT_EQ(parent.numChildren(), 2u);
}

} // namespace
