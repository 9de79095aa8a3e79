/*
 * Splits leaving a battle into a decision and its execution. leaveRule only reads the profile and
 * the rules, while leaveBattle switches the screen and may change and save the profile. The
 * decision is therefore taken afresh for each departure, as granting a leader changes the next
 * answer.
 */
#include "game/battle/end/EndLeave.h"

#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"

namespace game {

LeaveDecision leaveRule(const App& app, const std::optional<std::string>& domain)
{
    LeaveDecision decision;
    const Domain* d = domain ? findDomain(app.rules, *domain) : nullptr;
    if (!d) return decision;
    decision.domain = d->id;
    const int wins = login_obj_get_wins_by_domain(app, d->id);
    const bool allWon = wins >= static_cast<int>(d->maps.size());
    if (!d->leader) {
        if (allWon) decision.rule = LeaveRule::conqueredStory;
        return decision;
    }
    // Four wins are enough in a large domain, while a domain of three maps needs all three. A
    // level below 1 means the leader is not owned yet.
    if ((allWon || wins >= 4) && login_obj_get_item_lvl(app.login_obj, "commander_" + *d->leader) < 1) {
        decision.rule = LeaveRule::newCommander;
        decision.leader = *d->leader;
    }
    return decision;
}

void leaveBattle(App& app, const LeaveDecision& decision)
{
    switch (decision.rule) {
    case LeaveRule::conqueredStory:
        show_story_id(app, decision.domain + "_conquered", [&app] { show_map(app); });
        break;
    case LeaveRule::newCommander: {
        // The callback keeps its own copy of the name, because it may run after the decision
        // object is gone.
        const std::string leader = decision.leader;
        show_new_commander(app, leader, [&app, leader] { show_hq(app, leader); });
        login_obj_add_item_lvl(app.login_obj, "commander_" + leader);
        saveData(app);
        break;
    }
    case LeaveRule::domainScreen:
        show_domain(app);
        break;
    }
}

} // namespace game
