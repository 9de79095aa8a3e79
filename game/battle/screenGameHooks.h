#pragma once

namespace game {

class screenGame;

// The one place where the other subsystems install themselves into a new battle screen (its
// `hooks` seams): hives, squads, input, AI, the frame loop, spells, HUD options, the editor,
// scenery, scripted maps, the loading window, sounds and texts. Runs first while the screen is
// built; the screen calls each seam at its own step.
void installBattleHooks(screenGame& battle);

} // namespace game
