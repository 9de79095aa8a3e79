#pragma once

// The way out of an ended battle, the same after a win or a loss:
//  1. a domain without a leader whose maps are all won: its "<domain>_conquered" story, then the
//     world map;
//  2. a domain whose leader the profile does not own yet, with all its maps or at least 4 won:
//     the leader's new-commander story, then the headquarters with the leader highlighted; the
//     leader is granted (and the profile saved) at once, so this rule holds only once;
//  3. otherwise the domain screen of the profile's current domain.
// A map without a domain (or naming no domain row) leaves by the third rule.
//
//   leaveBattle(app, leaveRule(app, battle.doc.domain));

#include <optional>
#include <string>

namespace game {

struct App;

enum class LeaveRule
{
    conqueredStory,
    newCommander,
    domainScreen,
};

struct LeaveDecision
{
    LeaveRule rule = LeaveRule::domainScreen;
    std::string domain;
    std::string leader; // with newCommander
};

LeaveDecision leaveRule(const App& app, const std::optional<std::string>& domain);

// Switches screens by the decision (through the navigation functions); grants the leader for
// newCommander.
void leaveBattle(App& app, const LeaveDecision& decision);

} // namespace game
