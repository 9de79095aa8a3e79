// map25: the strongest squad of side 2 turns into the virus at once, with 200 extra armour for 15 s.
// Later hosts of the virus (when a host dies) get no such armour.

#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/events/MapEvents.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"

namespace game {

std::shared_ptr<MapEvent> buildVirus(screenGame& b)
{
    // Without a squad of side 2 the radio says the virus is contained.
    if (Squad* host = b.addGhost(0, 0, "cyclope100", 2, true, nullptr)) host->addCon({15000, "armor", 200});
    return std::make_shared<MapEvent>();
}

} // namespace game
