// The pause: the frame loop stands still, the restart and exit buttons show, and a dark screen
// with the light commander's portrait and a quote lies under the HUD. Online the battle cannot
// stop for everyone: the menu shows over a battle that runs on, with exit and no restart.

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"

namespace game {

namespace {

std::shared_ptr<engine::Group> makePauseScreen(screenGame& b)
{
    App& app = b.app();
    const double sg = app.scaleGraphics, W = b.runtime().width();
    // In the editor the message and help lines hold the bottom: the quote stands above them.
    const double H = b.runtime().height() - (b.editor ? 80 * sg : 0);
    auto dark = std::make_shared<engine::Group>();
    auto shade = dark->add<engine::Rect>(W, b.runtime().height());
    shade->anchorX = shade->anchorY = 0;
    shade->setFillColor(0, 0, 0);
    shade->alpha = 0.5;

    auto portrait = newImage(app, *dark, "image/leaders/" + app.login_obj.light + ".png");
    // Portraits are taken as 900 units high.
    double scale = sg / 4;
    while (900 * scale > H) scale *= 0.9;
    portrait->xScale = portrait->yScale = scale;
    portrait->x = W / 2;
    portrait->y = H - 80 * sg;

    auto band = dark->add<engine::Rect>(W, 60 * sg);
    band->x = W / 2;
    band->y = H - 30 * sg;
    band->setFillColor(0, 0, 0);
    band->alpha = 0.4;

    const std::string key = "kv27_pause_quote_" + std::to_string(app.random.range(1, 4));
    auto quote = dark->add<engine::Text>(b.hooks.get_txt ? b.hooks.get_txt(key) : key, app.fontMain, 12 * sg);
    quote->x = W / 2;
    quote->y = H - 50 * sg;
    quote->anchorY = 0;
    quote->setWrapWidth(W - 60 * sg);
    quote->setAlign(engine::TextAlign::center);
    return dark;
}

// The counters would lie over the portrait and the quote: they go and come back with the spells.
void showHudCounters(screenGame& b, bool shown)
{
    for (engine::Group* o : {b.squadsico.get(), b.squadstxt.get(), b.populationico.get(),
                             b.populationtxt.get(), b.hivesico.get(), b.hivestxt.get()})
        if (o) o->isVisible = shown;
}

} // namespace

void pause_set(screenGame& b, bool on)
{
    // Behind the end overlay the battle runs on and the spell bar stays away.
    if (battleEnded(b)) return;
    if (!b.multiplayer) b.pause = on;
    BattleHud& hud = b.hud;
    if (hud.option_exit_btn) hud.option_exit_btn->isVisible = on;
    if (hud.option_restart_btn) hud.option_restart_btn->isVisible = on && !b.multiplayer;
    if (on) {
        // Under every other HUD object, so the option buttons stay usable.
        if (!hud.pause_dark) {
            hud.pause_dark = makePauseScreen(b);
            b.facemc->insert(0, hud.pause_dark);
        }
        hideSpells(b);
        showHudCounters(b, false);
        return;
    }
    if (hud.pause_dark) hud.pause_dark->removeSelf();
    hud.pause_dark.reset();
    showSpells(b);
    showHudCounters(b, true);
}

void pause_switch(screenGame& b)
{
    pause_set(b, b.multiplayer ? !b.hud.pause_dark : !b.pause);
}

} // namespace game
