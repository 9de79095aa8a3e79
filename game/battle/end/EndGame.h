#pragma once

// The end of a battle, run once by endGame (game/battle/play/FrameLoop.h): the music stops and the
// win or loss sound plays, the HUD steps aside, the record ends, the end overlay comes up, the
// rewards are paid, a win stores the mission's stars, the chosen commanders get their experience,
// the profile is saved, and the overlay takes the taps while the world no longer does. The frame
// loop runs on behind the overlay. An online battle pays, stores and saves nothing of the campaign.
//
//   battle.hooks.endGame = [&battle](bool win) { endBattle(battle, win); };   // installBattleHooks

namespace game {

class screenGame;

void endBattle(screenGame& battle, bool win);

} // namespace game
