#pragma once

// A player driven by the test: every idle squad of the battle's own side standing on a hive is
// sent, as the player's drag sends it, to the nearest hive its side can reach and does not own.

#include "game/battle/hives/Hive.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"

#include <memory>
#include <vector>

namespace game::test {

inline void sendIdleSquads(screenGame& b)
{
    const std::vector<std::shared_ptr<Squad>> squads = b.units; // sends add stay-behind squads
    for (const auto& s : squads) {
        if (s->dead || s->gid != b.player_gid || s->act != "idle" || !screenGame::asHive(s->hive.get()))
            continue;
        if (Hive* target = b.getNearestReachableHive(*s->hive, s->gid, false)) issueSend(b, *s, *target);
    }
}

} // namespace game::test
