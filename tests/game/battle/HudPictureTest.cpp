// The battle's HUD drawn by the software renderer: the game started as the player starts it, with
// the shipped resources, on map37. Set OD_SHOT to a file name to keep the picture.

#include "BattlePictureFixture.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/lib/HintBar.h"

#include <cstdlib>

namespace game {
namespace {

using HudPictureTest = BattlePictureFixture;

TEST_F(HudPictureTest, SpellBarOptionRowAndRadioMessageAreDrawn)
{
    // A stored profile with charges, so every badge shows.
    ASSERT_TRUE(engine::writeFileAtomic(
        documents / "save04.json",
        R"({"items": {"strike_charges": 2, "plate_charges": 2, "superarmor_charges": 2,
                                                      "descent_charges": 2, "freeze_charges": 2}})"));
    screenGame* b = startBattle("map37");
    ASSERT_TRUE(b) << "the battle on map37 did not load within 20 s";
    frames(48); // the bar slides in, the curtain lifts

    engine::sdl::SurfaceTarget before(runtime.width(), runtime.height()),
        target(runtime.width(), runtime.height());
    ASSERT_TRUE(target.valid());
    b->hud.option_menu_btn->isVisible = false;
    before.render(runtime.stage(), *text);
    b->hud.option_menu_btn->isVisible = true;
    commanderRadioIn(*b, "Brace yourselves! The ground will shake.");
    target.render(runtime.stage(), *text);

    // The five spell buttons: the badge of each in the side colour under its icon, the colour
    // the player's hives and squads show.
    const engine::Color side = b->sideColourOf(1);
    for (int i = 0; i < 5; ++i) {
        const engine::sdl::Rgba badge = target.pixel(40 + 70 * i - 16, 720 - 44 + 32);
        EXPECT_NEAR(badge.r, side.r * 255, 3) << "button " << i;
        EXPECT_NEAR(badge.g, side.g * 255, 3) << "button " << i;
        EXPECT_NEAR(badge.b, side.b * 255, 3) << "button " << i;
    }
    // The menu button's ring and icon around its place; the radio box, face and text around
    // (W - 115, 30) x 2.
    const engine::Point menu = b->hud.option_menu_btn->localToContent(0, 0);
    EXPECT_GT(changedPixels(before, target, static_cast<int>(menu.x) - 32, static_cast<int>(menu.y) - 32,
                            static_cast<int>(menu.x) + 32, static_cast<int>(menu.y) + 32),
              200);
    EXPECT_GT(changedPixels(before, target, 1280 - 460, 0, 1280, 120), 460 * 100);

    if (const char* keep = std::getenv("OD_SHOT")) {
        EXPECT_TRUE(target.savePng(keep));
    }
}

// The spell bar's hint lines (a refused release, a release on nothing) stand whole on the smallest
// window in every language, so the player reads why a drag cast nothing.
TEST_F(HudPictureTest, TheSpellHintLinesFitTheSmallestWindow)
{
    runtime.resize(800, 600);
    screenGame* b = startBattle("map11");
    ASSERT_TRUE(b) << "the battle on map11 did not load within 20 s";
    ASSERT_TRUE(app.hints);
    for (const char* lang : {"en", "jp", "ko", "ru"}) {
        app.language.setLanguage(lang);
        for (const std::string key :
             {"spell_no_charges", "spell_cooling_down", "spell_no_target_strike", "spell_no_target_plate",
              "spell_no_target_superarmor", "spell_no_target_descent", "spell_no_target_freeze"}) {
            SCOPED_TRACE(std::string(lang) + " " + key);
            showSpellHint(*b, key);
            ASSERT_TRUE(app.hints->shown());
            ASSERT_NE(app.hints->tfHint->text(), key) << "no text in the language file";
            const engine::Bounds line = app.hints->tfHint->contentBounds();
            EXPECT_GE(line.xMin, 0);
            EXPECT_LE(line.xMax, 800);
        }
    }
}

} // namespace
} // namespace game
