/*
 * Loads a headless battle from a fixture map and checks what surrounds the fighting: a touch on a
 * button in its list, and energy regained by the clock while the bar is hidden.
 */
#include "BattleFixture.h"
#include "engine/display/Rect.h"
#include "game/shell/gui/GuiButton.h"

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

TEST_F(BattleGuiTest, EnergyRegeneratesDuringTheBattleWithTheBarHidden)
{
    for (const bool editorMode : {false, true}) {
        editor = editorMode;
        app.clockSeconds = [] { return 10'000.0; };
        app.login_obj.energy = 100;
        app.login_obj.energymax = 200;
        // The stored date lies 240 seconds before the fixed clock, which earns 2 points in battle,
        // 100 to 102, and none in the editor. The first pass leaves 102, so energy is set anew in
        // each pass.
        app.login_obj.energy_date = 10'000.0 - 240;
        auto battle = openLoaded("map1");
        rt.stage().insert(0, battle);
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(app.login_obj.energy, editorMode ? 100 : 102) << (editorMode ? "editor" : "battle");
        // The bar is held weakly: one already destroyed counts as hidden, just like a removed one.
        auto shown = app.gui.bar["energy"].barmc.lock();
        EXPECT_TRUE(!shown || shown->removed()) << "the counters are hidden at once";
        battle->removeSelf();
    }
}

} // namespace
} // namespace game
