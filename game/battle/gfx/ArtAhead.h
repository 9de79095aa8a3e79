#pragma once

// In a window, the pixels a battle draws are decoded ahead on the App's worker while the loading
// window is up: what the world layer holds once the map is built, the prop and effect sheets, and
// the sheets, plain and in the side's tint, of every type the sides' squads can take (so the first
// upgrade or explosion does not wait for a sheet). Headless nothing is drawn, so nothing is
// decoded ahead.

namespace game {

class screenGame;

// Sets the battle's prepareArt and artPending hooks.
void installArtAhead(screenGame& battle);

} // namespace game
