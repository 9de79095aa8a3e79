/*
 * Damages one real map document at random, round after round, and requires that the battle still
 * opens, loads, runs 24 frames and can be taken down. Each call of damage makes at most one edit
 * somewhere in the tree, with oddValue supplying values of the wrong type or size; the test then
 * dumps the tree to text, ships it under the map's name and opens a battle on it. A single seeded
 * generator drives the edits of every round, so an extra draw anywhere changes all documents after
 * it.
 */
#include "BattleFixture.h"
#include "engine/Random.h"

#include <nlohmann/json.hpp>

// Damaged map documents never crash the battle: whatever is broken, it loads what is sound and
// plays on.
namespace game {

namespace {

using nlohmann::json;

json oddValue(engine::Random& random)
{
    switch (random.range(0, 7)) {
    case 0:
        return nullptr;
    case 1:
        return "text";
    case 2:
        return json::array({1, "2", nullptr});
    case 3:
        return json::object({{"x", "y"}});
    case 4:
        return -1e300;
    case 5:
        return 1e300;
    case 6:
        return "99999";
    default:
        return random.range(-5, 40);
    }
}

// Replaces, removes or copies one value somewhere in the document.
void damage(json& value, engine::Random& random, int depth = 0)
{
    // The check for an empty container also keeps the upper bound of the draw below from becoming
    // -1.
    if ((!value.is_object() && !value.is_array()) || value.empty() || depth > 6) return;
    const auto index = static_cast<std::size_t>(random.range(0, static_cast<long long>(value.size()) - 1));
    auto it = value.begin();
    std::advance(it, static_cast<long>(index));
    const long long action = random.range(0, 9);
    // Draws 0 to 3 go deeper only into a container; on a plain value they fall through to the
    // replacement, so a plain value is replaced on 0 to 6 and a container on 4 to 6.
    if (action < 4 && (it->is_object() || it->is_array())) {
        damage(*it, random, depth + 1);
    } else if (action < 7) {
        *it = oddValue(random);
    } else if (action < 9) {
        if (value.is_object())
            value.erase(it.key());
        else
            value.erase(index);
    } else if (value.is_array()) {
        value.push_back(*it); // a duplicate record, ids included
    }
}

} // namespace

TEST_F(BattleFixture, DamagedMapDocumentsLoadWhatIsSoundAndPlayOn)
{
    const json original =
        json::parse(engine::readWholeFile(OD_TEST_FIXTURES "/../resources/maps/map37.json").value());
    const std::size_t nodes = original.at("nodes").size();
    engine::Random random(7);
    const engine::QuietLog quiet;
    int flagged = 0, built = 0;
    for (int round = 0; round < 120; ++round) {
        json doc = original;
        // One to six edits: round 0 makes one, round 5 six, round 6 one again.
        for (int k = 0; k < 1 + round % 6; ++k) damage(doc, random);
        std::string text = doc.dump();
        if (round % 10 == 9) text.resize(text.size() * 2 / 3); // cut short: not JSON at all
        shipText("map37", text);

        const std::size_t before = log.count("Loading map error:");
        auto battle = open("map37");
        load(*battle);
        for (int i = 0; i < 24; ++i) frame();
        EXPECT_LE(battle->nodes.size(), nodes + 1) << "round " << round << ": " << text.substr(0, 200);
        // The comparison adds 0 or 1, so a round counts once however many errors it logged.
        flagged += log.count("Loading map error:") > before;
        built += !battle->nodes.empty();
        battle->removeAll();
        battle->removeSelf();
    }
    EXPECT_GT(flagged, 30) << "the damage should reach the records the reader checks";
    EXPECT_GT(built, 40) << "most damaged maps still have nodes to play on";
}

} // namespace game
