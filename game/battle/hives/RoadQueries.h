#pragma once

// The hive queries that need roads, in the form the AI asks them: `mayWait` lets them wait for
// the path graph's search budget of the frame (none then: ask again on a later frame); without
// it they always answer, as screenGame's getNearest...Hive do. The answers are the same either way.

#include <optional>
#include <string>
#include <vector>

namespace game {

class screenGame;
struct BattleNode;
struct Hive;

// The hive passing the side filter with the least road length from the node; the first in
// node-list order on equal lengths; null when no road leads to one.
std::optional<Hive*> nearestReachableHive(screenGame& b, const BattleNode& from, int g, bool same,
                                          bool mayWait);
// The same among the hives the ids name, the first in `ids` on equal lengths.
std::optional<Hive*> nearestRestrictedHive(screenGame& b, const std::vector<std::string>& ids,
                                           const BattleNode& from, int g, bool same, bool mayWait);
// The air hive passing the filter nearest in a straight line (squared distance under r²) among
// those a road leads to; when waiting is allowed its road is searched too, so that taking it
// needs no search.
std::optional<Hive*> nearestReachableAirHive(screenGame& b, const BattleNode& from, int g, bool same,
                                             double r, bool mayWait);

} // namespace game
