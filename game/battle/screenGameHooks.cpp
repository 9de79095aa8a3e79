#include "game/battle/screenGameHooks.h"

#include "engine/Log.h"
#include "game/battle/screenGame.h"

namespace game {

void installBattleHooks(screenGame& battle)
{
    BattleHooks& hooks = battle.hooks;
    // Texts: until the language system is wired, a key shows as itself.
    hooks.get_txt = [](const std::string& key) { return key; };
    // Messages: until the message stack is wired, they go to the log.
    hooks.show_msg = [](const std::string& text) { engine::log("show_msg: " + text); };

    // Not installed yet, each by its own change: construction (addSpells, makeEditor,
    // connectOnline, inject), hives and squads (placeStartingSquad,
    // forgetNode, isDeadSquad, removeSquadsAndMovers), input (addKeyboard, addWorldInput), the AI
    // and the frame loop (frameLoop), spells (iniSpells), the top bar (showTopBar, hideTopBar),
    // the editor (markEditorDomain), scenery and scripted maps (addStuff, addParticles,
    // startAmbient, runMapEvents), the tint cache (tintSideUnits, tintSideHives), the loading
    // window and sounds (showLoading ... closeLoading, playSound, playMusic), and the display
    // helpers (transitionBlink).
}

} // namespace game
