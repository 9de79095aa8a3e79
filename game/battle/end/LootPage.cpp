/*
 * Lays out one closed box per reward on the overlay's page and gives each an action for when it is
 * opened. The boxes join the overlay's lootQueue in reward order: resources, then spells, then
 * looks. The actions capture their text or look by value, as they run after this function has
 * returned.
 */
#include "game/battle/end/LootPage.h"

#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/gui/LootBoxView.h"
#include "game/shell/startup/Startup.h"

namespace game {

namespace {

// The commander stands in the opened box, 50 units above its centre, idling for as long as it is shown.
void showCommander(App& app, engine::Runtime& rt, LootBoxView& box, const CommanderLook& look)
{
    const double sg = app.scaleGraphics;
    // Made with the same id, hue and saturation as the Tint of the sprite added next.
    createAtlasShader(app, look.id, look.hue, look.saturation);
    auto sprite = addGfxEx(app, box, 0, -50 * sg, look.id, sg / 2, Tint{look.hue, look.saturation});
    // Without a sprite the opened box just stays empty.
    if (!sprite) return;
    sprite->setSequence("idle");
    sprite->play();
    spriteLoop(rt, sprite);
}

} // namespace

void showLootPage(screenGame& b, EndOverlay& overlay)
{
    App& app = b.app();
    engine::Runtime& rt = b.runtime();
    const double sg = app.scaleGraphics, W = rt.width(), H = rt.height();
    auto title = overlay.pageGroup->add<engine::Text>(get_txt(app.language, "loot"), app.fontMain, 16 * sg);
    title->x = W / 2;
    title->y = H / 2 + 50 * sg;

    const EndRewards& paid = overlay.rewards;
    const auto lines = paid.lines();
    // All boxes are counted before the first is placed, as the row's centring depends on the
    // total; a double keeps n / 2 from rounding down.
    const double n = static_cast<double>(lines.size() + paid.spellDraws.size() + paid.looks.size());
    int k = 0;
    const auto addBox = [&](const std::string& kind, std::function<void(LootBoxView&)> action) {
        ++k;
        // In units of 100 * sg, three boxes stand at -1, 0 and 1 from the middle, two at -0.5 and
        // 0.5.
        const double x = W / 2 + (k - n / 2 - 0.5) * 100 * sg;
        const int picture = static_cast<int>(app.random.range(1, 5));
        auto box = newLootBox(app, *overlay.pageGroup, b.buttons, x, H / 2 + 100 * sg, kind, picture,
                              std::nullopt, std::move(action));
        box->button->disabled = true; // opened by the overlay's taps only
        overlay.lootQueue.push_back(box);
    };
    for (const auto& [kind, amount] : lines) {
        const std::string text = get_txt(app.language, kind) + " +" + formatNumber(amount);
        addBox("gold", [&app, text](LootBoxView&) { show_msg(app, text); });
    }
    for (const std::string& name : paid.spellDraws)
        addBox("diamonds", [&app, name](LootBoxView&) { show_msg(app, name); });
    for (const CommanderLook& look : paid.looks)
        addBox("diamonds", [&app, &rt, look](LootBoxView& box) { showCommander(app, rt, box, look); });
}

} // namespace game
