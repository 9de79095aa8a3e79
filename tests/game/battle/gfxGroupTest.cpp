/*
 * Steps effect layers by hand to pin down how long their children live and how they change on the
 * way. Each child enters with an `EffectLife` that says whether it fades, is timed or follows a
 * callback, and each `turn` advances the children by one step. A table covers the lifetimes; the
 * tests after it cover movement, changes to the layer during a turn, and images made through the
 * replaceable `newImage` callback.
 */
#include "game/battle/gfx/gfxGroup.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct LifeCase
{
    const char* name;
    EffectLife life;
    int removedOnStep; // 0: never (within 1000 steps)
    double alphaAtRemoval;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const LifeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A playing child that fades after ttl steps (tta) or lives exactly ttl steps (ttt).
EffectLife counted(bool fades, int ttl)
{
    // The conditional below yields one of the two flags itself, so exactly one is set and the
    // other keeps its default.
    EffectLife life;
    (fades ? life.tta : life.ttt) = true;
    life.ttl = ttl;
    life.isPlaying = true;
    return life;
}

EffectLife ageing(int ttl)
{
    return counted(true, ttl);
}

EffectLife timed(int ttl)
{
    return counted(false, ttl);
}

EffectLife probed(bool playing)
{
    EffectLife life;
    life.playing = [playing] { return playing; };
    return life;
}

class EffectLifeTest : public testing::TestWithParam<LifeCase>
{
};

TEST_P(EffectLifeTest, ChildIsRemovedOnItsStep)
{
    const LifeCase& c = GetParam();
    auto layer = gfxGroup::make();
    auto child = std::make_shared<engine::Group>();
    layer->insert(child, c.life);
    int removedOn = 0;
    double alpha = -1;
    // Steps count from 1. The alpha is read before the turn, so it is the value with which the
    // child entered its last step.
    for (int step = 1; step <= 1000 && !removedOn; ++step) {
        alpha = child->alpha;
        layer->turn(41.7);
        if (child->removed()) removedOn = step;
    }
    EXPECT_EQ(removedOn, c.removedOnStep);
    if (c.removedOnStep) {
        EXPECT_NEAR(alpha, c.alphaAtRemoval, 1e-5);
    }
    EXPECT_EQ(layer->numChildren(), c.removedOnStep ? 0u : 1u);
}

// 0.95 to the power 135 is 0.000983, while the power 134 is still above 0.001. That fits a fade of
// five percent a step with removal on step 136; a ttl of 10 only moves this to 146.
INSTANTIATE_TEST_SUITE_P(Table, EffectLifeTest,
                         testing::Values(LifeCase{"FadingFromTtl0", ageing(0), 136, 0.000983},
                                         LifeCase{"FadingFromTtl10", ageing(10), 146, 0.000983},
                                         LifeCase{"TimedThreeSteps", timed(3), 3, 1},
                                         LifeCase{"TimedOneStep", timed(1), 1, 1},
                                         LifeCase{"SpriteNoLongerPlaying", probed(false), 1, 1},
                                         LifeCase{"SpriteStillPlaying", probed(true), 0, 0},
                                         LifeCase{"NoFieldsStays", EffectLife{}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EffectLayerTest, MovesTurnsAndShrinksPerStep)
{
    auto parent = std::make_shared<engine::Group>();
    auto layer = gfxGroup::make(parent.get());
    EXPECT_EQ(layer->parent(), parent.get());
    auto child = std::make_shared<engine::Group>();
    EffectLife life = ageing(24);
    life.tty = -0.6;
    life.ttr = 5;
    life.ttscale = 0.1;
    std::vector<double> dts;
    life.turnHandler = [&](double dt) { dts.push_back(dt); };
    layer->insert(child, life);
    // Turns of 10 and 30 ms each count as one step: y is 2 x -0.6, the rotation 2 x 5, the scale
    // 0.9 x 0.9, and the ttl falls from 24 to 22. The handler alone receives the times.
    layer->turn(10);
    layer->turn(30);
    EXPECT_DOUBLE_EQ(child->y, -1.2);
    EXPECT_DOUBLE_EQ(child->rotation, 10);
    EXPECT_DOUBLE_EQ(child->xScale, 0.81);
    EXPECT_DOUBLE_EQ(child->yScale, 0.81);
    EXPECT_EQ(layer->life(*child).ttl, 22);
    EXPECT_EQ(dts, (std::vector<double>{10, 30}));
}

TEST(EffectLayerTest, ChildStepsMayAddAndRemoveChildren)
{
    auto layer = gfxGroup::make();
    auto victim = std::make_shared<engine::Group>();
    layer->insert(victim, timed(50));
    auto spawner = std::make_shared<engine::Group>();
    EffectLife life;
    int spawned = 0;
    life.turnHandler = [&](double) {
        // Removes a neighbour while the layer is walking through its children, and does so again
        // on the second turn, when the victim is already gone.
        victim->removeSelf();
        if (spawned++ < 3) layer->insert(std::make_shared<engine::Group>(), timed(1));
    };
    layer->insert(spawner, life);
    layer->turn(1);
    EXPECT_TRUE(victim->removed());
    EXPECT_EQ(layer->numChildren(), 2u) << "the spawner and the child it added, stepped from the next turn";
    layer->turn(1);
    EXPECT_EQ(layer->numChildren(), 2u) << "last turn's child lived its one step, a new one came";
}

TEST(EffectLayerTest, ChildrenInsertedPlainlyHaveAnEmptyLifeAndImagesAge)
{
    auto layer = gfxGroup::make();
    auto plain = std::make_shared<engine::Group>();
    // The qualified call goes past the layer's own `insert`, so this child gets no life data and
    // must outlast all 200 turns.
    layer->engine::Group::insert(plain);
    std::string asked;
    layer->newImage = [&](const std::string& path) {
        asked = path;
        return std::make_shared<engine::Group>();
    };
    auto image = layer->addGfxImage("image/ico/gold.png", 100, 50, 24, -1, 0, 0, 2.0 / 3);
    EXPECT_EQ(asked, "image/ico/gold.png");
    EXPECT_EQ(image->numChildren(), 1u);
    EXPECT_DOUBLE_EQ(image->xScale, 2.0 / 3);
    for (int i = 0; i < 200; ++i) layer->turn(41);
    EXPECT_TRUE(image->removed()) << "24 steps, then 135 fading steps";
    EXPECT_FALSE(plain->removed());
    EXPECT_DOUBLE_EQ(image->y, 50 - 24 - 136) << "it rises one unit on each of its 160 steps";
}

} // namespace
} // namespace game
