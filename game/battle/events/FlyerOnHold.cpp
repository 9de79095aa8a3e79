// map5: a strong flyer of side 2 waits on its hive until it is hit; then the computer side flies it
// to one of four hives.

#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/events/MapEvents.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"

namespace game {

std::shared_ptr<MapEvent> buildFlyerOnHold(screenGame& b)
{
    Squad& flyer = b.addUnit(b.nodePtr(*b.node("10")), "f2", 100, 2);
    flyer.airborne = true;
    flyer.oneshot = true;
    flyer.restricted = std::vector<std::string>{"10", "11", "7", "4"};
    return std::make_shared<MapEvent>();
}

} // namespace game
