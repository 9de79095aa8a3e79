#pragma once

// The loot page of the end overlay: "loot" and a centred row of closed loot boxes, one per resource
// paid (gold box), one per spell drawn and one per commander look (diamond boxes). The boxes open
// only through the overlay's taps, one per tap, in the order made: the lid lifts and the box shows
// what it held (a message, or the commander in its drawn colours standing in the box).

namespace game {

class EndOverlay;
class screenGame;

void showLootPage(screenGame& battle, EndOverlay& overlay);

} // namespace game
