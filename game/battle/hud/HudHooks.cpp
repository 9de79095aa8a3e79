#include "engine/runtime/Runtime.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"

namespace game {

void installHudHooks(screenGame& b)
{
    BattleHooks& hooks = b.hooks;
    hooks.addOptions = [](screenGame& battle) { addOptionButtons(battle); };
    hooks.commanderRadioIn = [&b](const std::string& text, const std::string& face, double ms) {
        commanderRadioIn(b, text, face.empty() ? std::nullopt : std::optional(face),
                         ms > 0 ? std::optional(ms) : std::nullopt);
    };
    hooks.turnEvents = [&b](double dt) { turnEvents(b, dt); };
    hooks.optionSentChanged = [&b] {
        if (b.hud.option_sent_btn) b.hud.option_sent_btn->refresh();
    };
    // A new window size scales the world again (the editor keeps its own zoom) and may leave a gap
    // at an edge, and the bar and the counters below the bottom edge.
    std::weak_ptr<screenGame> weak = std::static_pointer_cast<screenGame>(b.shared_from_this());
    b.trackListener(b.runtime().addResizeListener([weak](const engine::ResizeEvent&) {
        auto battle = weak.lock();
        if (!battle || battle->dead) return;
        if (battle->editor)
            fitScreen(*battle);
        else
            refitView(*battle);
        replaceSpells(*battle);
        lineUpHudCounters(*battle);
    }));
}

} // namespace game
