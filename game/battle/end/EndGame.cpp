#include "game/battle/end/EndGame.h"

#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/end/ExperienceCount.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/lib/SFX.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

// The option buttons leave upwards from left to right: each starts after as many milliseconds as
// its x. Restart, exit and quake stay.
void sendOptionButtonsAway(screenGame& b)
{
    const BattleHud& hud = b.hud;
    // The row stands lower than 26 sg (below the screen caption) and leaves by as much more.
    const double below = optionRowTop(b.app()) - 26 * b.app().scaleGraphics;
    for (const auto& button : {hud.option_menu_btn, hud.option_zoom_btn, hud.option_help_btn,
                               hud.option_lock_btn, hud.option_sent_btn}) {
        if (!button) continue;
        engine::TransitionOptions away;
        away.time = 500;
        away.delay = button->x;
        away.easing = engine::easing::inQuad;
        b.runtime().transitions().to(button, {{"y", button->y - 100 - below}}, away);
    }
}

void recordWin(screenGame& b, EndOverlay& overlay)
{
    App& app = b.app();
    overlay.title->setText(get_txt(app.language, "congratulation"));
    // The stars must be set before battleRecord runs, since it writes them into the record only
    // when they are present.
    b.stats.stars = battleStars(b.stats);
    login_obj_add_map(app, b.map_name, battleRecord(b.stats));
    // No look is drawn when the profile owns none of the commanders, and the rewards then stay as
    // they were paid.
    if (auto look = drawCommanderLook(app)) overlay.rewards.looks.push_back(*look);
}

// One count centred, or the light commander's left of the centre and the heavy one's right of it.
void countExperience(screenGame& b, EndOverlay& overlay, bool win)
{
    App& app = b.app();
    const double sg = app.scaleGraphics, W = b.runtime().width(), H = b.runtime().height();
    // A loss still earns 1 experience, while a win earns the mission's amount. With two commanders
    // both get the full amount; it is not split.
    const double amount = win ? get_mish_exp(app, b.doc.domain.value_or(""), b.map_name) : 1;
    const double y = H / 2 - 20 * sg;
    const LoginObj& p = app.login_obj;
    if (p.heavy) {
        addExperienceCount(b, overlay, p.light, amount, 1, W / 2 - 100 * sg, y);
        addExperienceCount(b, overlay, *p.heavy, amount, 2, W / 2 + 100 * sg, y);
    } else {
        addExperienceCount(b, overlay, p.light, amount, 1, W / 2, y);
    }
}

} // namespace

void endBattle(screenGame& b, bool win)
{
    App& app = b.app();
    music_stop(app);
    sound_play(app, win ? "win_true" : "win_false");
    hideSpells(b);
    sendOptionButtonsAway(b);
    radioOut(b);
    markBattleEnded(b, win);

    const std::shared_ptr<EndOverlay> overlay = makeEndOverlay(b);
    b.end_mc = overlay;
    if (b.multiplayer) {
        // An online battle is no mission of the campaign: it pays and stores nothing.
        if (win) overlay->title->setText(get_txt(app.language, "congratulation"));
    } else {
        overlay->rewards = payRewards(app, win, b.doc.domain, b.map_name);
        if (win) recordWin(b, *overlay);
        countExperience(b, *overlay, win);
        saveData(app);
    }
    overlay->listenForTaps();
    // Behind the overlay nothing of the battle takes a touch any more.
    stopWorldTouch(b);
    dropSpellDrag(b);
}

} // namespace game
