#pragma once

// Arena battles (SquadFixture) for tests of input, the frame loop and the computer decision.

#include "SquadFixture.h"

#include <string>
#include <vector>

namespace game {

class PlayFixture : public SquadFixture
{
protected:
    // The ids of the squad's path.
    static std::vector<std::string> pathIds(const Squad& s)
    {
        std::vector<std::string> ids;
        for (const PathStep& step : s.path) ids.push_back(step.id);
        return ids;
    }
};

} // namespace game
