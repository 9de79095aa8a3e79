#pragma once

// Arena battles (SquadFixture) for tests of input, the frame loop and the computer decision.

#include "SquadFixture.h"

#include <string>
#include <vector>

namespace game {

class PlayFixture : public SquadFixture
{
protected:
    // The arena starts with nothing of any side, so its first second would end the battle. Sides 1
    // and 2 each take a hive without roads (8 and 7), and the battle runs on.
    void holdBothSides(screenGame& battle)
    {
        own(hive(battle, "8"), 1);
        own(hive(battle, "7"), 2);
    }

    // The ids of the squad's path.
    static std::vector<std::string> pathIds(const Squad& s)
    {
        std::vector<std::string> ids;
        for (const PathStep& step : s.path) ids.push_back(step.id);
        return ids;
    }
};

} // namespace game
