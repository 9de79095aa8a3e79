#pragma once

#include <string>

namespace game {

struct App;

// The entry script: builds every global in its fixed order and starts the staged loader.
// Runs once; a second call changes nothing. Needs app.runtime, the two folders and the
// build name and simulator flag set by the caller.
void startGame(App& app);

// Quitting: the profile is saved (once it was loaded), the current screen cleans up and every
// object that refers to the runtime goes, before the runtime itself does.
void stopGame(App& app);

// Re-reads the content size and, on a mobile build, picks scaleGraphics from the ladder.
void resizeHandler(App& app);

// A short message in the message stack, placed below the safe margin.
void show_msg(App& app, const std::string& text);

// Hides the hint bar whatever its owner.
void hideHintBar(App& app);

// "battle: map=<name> result=<win|loss|undecided> frames=<n> seconds=<s>" for the battle played
// in this run, printed at exit; empty when none was played.
std::string battleLine(const App& app);

} // namespace game
