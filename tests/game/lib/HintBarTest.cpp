/*
 * Shows and hides hints on one bar and checks who may hide them, where the bar sits and when its
 * objects are rebuilt. A hint remembers the tag of whoever showed it, and removeHint compares its
 * own tag with that. The text object is kept between hints until the screen height changes or
 * reset() drops it.
 */
#include "game/lib/HintBar.h"

#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "tests/engine/runtime/RuntimeFixture.h"
#include "tests/game/lib/OverlayValues.h"

namespace {

class HintBarTest : public RuntimeFixture
{
protected:
    OverlayValues values;
    game::HintBar hints{rt, nullptr, values.settings()};
};

TEST_F(HintBarTest, OwnerTagsDecideWhoMayHideTheHint)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> shownBy, removedBy;
        bool stillShown;
    };
    // Removal without a tag hides any hint. Removal with a tag works only on a hint shown under
    // the same tag, so an untagged hint survives "map".
    const Case cases[] = {
        {"picker's hint, map removes", std::nullopt, "map", true},
        {"picker's hint, no tag removes", std::nullopt, std::nullopt, false},
        {"map's hint, map removes", "map", "map", false},
        {"map's hint, no tag removes", "map", std::nullopt, false},
        {"map's hint, other tag removes", "map", "editor", true},
    };
    for (const Case& c : cases) {
        hints.addHint(std::string("hint"), c.shownBy);
        ASSERT_TRUE(hints.shown()) << c.name;
        hints.removeHint(c.removedBy);
        EXPECT_EQ(hints.shown(), c.stillShown) << c.name;
        EXPECT_EQ(hints.dark_mc->isVisible, c.stillShown) << c.name;
    }
    // The last case left the map's hint on show, so its text and tag are what must remain.
    hints.addHint(std::nullopt, "map");
    EXPECT_EQ(hints.tfHint->text(), "hint") << "an absent text changes nothing";
    EXPECT_EQ(hints.utype, "map");
}

TEST_F(HintBarTest, BarSitsOnTopAtTheBottomEdgeAndIsRebuiltForANewHeight)
{
    // Added after the bar was made, this window would cover the hint if addHint did not bring the
    // bar's group to the front.
    auto modal = hints.mainGroup()->add<engine::Group>();
    hints.addHint(std::string("Attack"));
    EXPECT_EQ(hints.mainGroup()->children().back(), hints.hintGroup) << "above modal windows";
    const auto first = hints.tfHint;
    // The text is placed by its centre, so y plus half the height is its lower edge.
    EXPECT_DOUBLE_EQ(first->y + first->height() / 2, rt.height());
    EXPECT_DOUBLE_EQ(hints.dark_mc->w, rt.width());

    hints.addHint(std::string("Defend"));
    EXPECT_EQ(hints.tfHint, first) << "same height: the text object is reused";
    EXPECT_EQ(first->text(), "Defend");

    rt.resize(1280, 600);
    hints.addHint(std::string("Defend"));
    EXPECT_NE(hints.tfHint, first);
    EXPECT_TRUE(first->removed());
    EXPECT_DOUBLE_EQ(hints.tfHint->y + hints.tfHint->height() / 2, 600);
    // Rebuilding must take the old strip and text out, or the group would hold four children.
    EXPECT_EQ(hints.hintGroup->numChildren(), 2u) << "one strip and one text";

    hints.reset();
    EXPECT_FALSE(hints.tfHint);
    EXPECT_FALSE(hints.shown());
}

} // namespace
