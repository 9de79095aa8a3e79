#include "BattleFixture.h"
#include "engine/display/Rect.h"

namespace game {
namespace {

class BattleGuiTest : public BattleFixture
{
protected:
    BattleGuiTest()
    {
        app.runtime = &rt;
        shipMap("map1", "sample.json");
    }
};

TEST_F(BattleGuiTest, HudButtonsOfTheBattleListActOnRelease)
{
    auto battle = openLoaded("map1");
    rt.stage().insert(0, battle);
    auto icon = battle->facemc->add<engine::Rect>(40, 40);
    icon->x = 600;
    icon->y = 650;
    int acts = 0;
    auto button = addButton(battle->buttons, icon);
    button->w = button->h = 40;
    button->act = [&acts] { ++acts; };

    rt.touch(engine::TouchPhase::began, 610, 640);
    EXPECT_TRUE(button->_selected);
    rt.touch(engine::TouchPhase::ended, 610, 640);
    EXPECT_EQ(acts, 1);
}

} // namespace
} // namespace game
