// The online battle's set-up travels in the room: every game builds the same battle from it,
// whatever its own profile holds, and a broken or missing entry falls back alike on every game.

#include "game/online/RoomSetup.h"

#include "OnlineGames.h"
#include "game/online/OnlineSession.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using RoomSetupTest = test::OnlineGames;

// Flattens a side into one string, so a single comparison covers flag, colours, unit types and
// skills, and a failure prints both sides in full. An absent light or heavy type becomes "-",
// which keeps it distinct from a named one.
std::string sideLine(const GamePlayer& p)
{
    std::string line = p.flag + " " + std::to_string(p.hue) + " " + std::to_string(p.saturation) + " " +
                       p.light.value_or("-") + " " + p.heavy.value_or("-");
    for (const auto& [name, value] : p.skills) line += " " + name + "=" + std::to_string(value);
    return line;
}

TEST_F(RoomSetupTest, TwoPlayersOfDifferentProfilesBuildTheBattleTheRoomSetsUp)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    // The two profiles differ in hue, saturation and flag, so a battle that took any of these from
    // the local profile would differ between the games.
    a.app.login_obj.hue = 140, a.app.login_obj.saturate = 0.5, a.app.login_obj.flag = "h3";
    b.app.login_obj.hue = 20, b.app.login_obj.saturate = 1.5, b.app.login_obj.flag = "l4";
    openOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;

    // rooms() gives copies: keep the room, not a reference into a temporary.
    const engine::wire::Properties props = relay.server().rooms()[0].properties;
    // Checked first because at() below throws on a missing key.
    ASSERT_TRUE(props.count("seed") && props.count("side1") && props.count("side2"));
    const auto battleA = a.battle(), battleB = b.battle();
    // The seed is widened to the 64-bit integer the wire value holds, since values of different
    // types would not compare equal.
    EXPECT_EQ(engine::wire::Value(static_cast<std::int64_t>(battleA->seed)), props.at("seed"));
    EXPECT_EQ(battleA->seed, battleB->seed);
    // Index 0 is compared too, although the players sit at 1 and 2.
    for (int side = 0; side < kBattleSides; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(sideLine(battleA->game_players[side]), sideLine(battleB->game_players[side]));
        EXPECT_EQ(a.app.rules.gid_stats[side].hue, b.app.rules.gid_stats[side].hue);
        EXPECT_EQ(a.app.rules.gid_stats[side].saturation, b.app.rules.gid_stats[side].saturation);
    }
    // The hue 140 is what a's own profile holds, and a sits on side 1. Likewise the flag below is
    // neither a's "h3" nor b's "l4".
    EXPECT_NE(a.app.rules.gid_stats[1].hue, 140) << "no profile's colour";
    EXPECT_EQ(battleA->game_players[1].flag, "l1") << "the seat's flag, no profile's";
}

// A bare client stands in for the room's creator, because it can write entries by hand that do not
// parse. The game that joins must still open a battle, replacing just the entries it cannot read.
TEST_F(RoomSetupTest, ABrokenOrMissingSetUpIsLoggedAndFallsBackAlike)
{
    ASSERT_TRUE(relay.started());
    testsupport::TestClient& x = clientInOwnRoom("x");
    // clientInOwnRoom reports trouble with EXPECT and still returns its client, so the check is
    // for any failure, not only a fatal one.
    ASSERT_FALSE(HasFailure());
    test::OnlineGame& c = add("c");
    // The map has to offer both sides, which leaves the seed and side 2 as the only entries at
    // fault. front() below needs the list not to be empty.
    const std::vector<std::string> fit = mapsWithEverySide(c.app, "toxic", {1, 2});
    ASSERT_FALSE(fit.empty());
    const std::vector<std::pair<std::string, engine::wire::Value>> written = {
        {"domain", std::string("toxic")},
        {"map", fit.front()},
        {"seed", std::string("not a number")},
        {"side1", sideSetupText({"l3", "h3", 300, 1, {{"dmg_light", 20}}})},
        {"side2", std::string("{not json")},
        {"state", std::string("ready")}};
    for (const auto& [key, value] : written) x->setRoomProperty(key, value);
    x->raiseEvent(EVENT_PLAYER_STATE, {std::string("ready")}, true);
    // Gives the properties and the event time to reach the relay before the game joins.
    settle();

    enterLobby(c);
    // The relay holds no room but x's, so joining at random leads there.
    c.touch(*c.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return c.showsLine("state: ready"); }));
    ASSERT_TRUE(c.touchLine("ready"));
    ASSERT_TRUE(until([&] { return c.battle() && c.battle()->loaded(); }));
    const auto battle = c.battle();
    // The lines about refused properties may repeat, so they are counted as at least one, while
    // the battle's own fallback lines must appear exactly once.
    EXPECT_GE(log.count("room property seed has a value that is not taken"), 1u);
    EXPECT_GE(log.count("room property side2 is not a side's set-up (not a JSON object); ignored"), 1u);
    EXPECT_EQ(log.count("room property side2 has a value"), 0u) << "one line says why";
    EXPECT_EQ(log.count("online battle: the room gives no seed; playing seed 1"), 1u);
    EXPECT_EQ(log.count("online battle: the room gives no set-up for side 2; the rules' own"), 1u);
    EXPECT_EQ(battle->seed, 1u);
    // Side 1 was written correctly and is taken whole, though its neighbours in the room are
    // broken.
    const GamePlayer& one = battle->game_players[1];
    EXPECT_EQ(one.light, std::optional<std::string>("l3"));
    EXPECT_EQ(one.hue, 300);
    EXPECT_EQ(one.skills.at("dmg_light"), 20);
    // Freshly made rules give the expected fallback for side 2: their hue, and a skill entry that
    // exists with the value 0, not one that is missing.
    const Rules rules;
    EXPECT_EQ(c.app.rules.gid_stats[2].hue, rules.gid_stats[2].hue);
    EXPECT_EQ(battle->game_players[2].skills.at("dmg_light"), 0);
}

TEST(SideSetupText, ReadsWhatItWritesAndRefusesWhatNoSetUpHolds)
{
    const Rules rules;
    const SideSetup written{"l1", "h1", 200, 1, {{"dmg_heavy", 10}}};
    const std::optional<SideSetup> read = parseSideSetup(sideSetupText(written), rules);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->light, written.light);
    EXPECT_EQ(read->heavy, written.heavy);
    EXPECT_EQ(read->hue, 200);
    EXPECT_EQ(read->skills, written.skills);
    // Each text breaks one rule and must give exactly that reason. A hue of 400 is past 360, and a
    // missing saturation is refused with the same words as one out of range.
    for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
             {"[1,2]", "not a JSON object"},
             {R"({"light":"zz9","hue":0,"saturation":0})", "light is not a unit type"},
             {R"({"hue":400,"saturation":0})", "hue is not within 0..360"},
             {R"({"hue":10})", "saturation is not within 0..4"},
             {R"({"hue":1,"saturation":1,"skills":{"../x":1}})", "a skill without a proper name"},
             {R"({"hue":1,"saturation":1,"skills":{"dmg_light":1e9}})",
              "skill dmg_light is not a sensible number"},
         }) {
        std::string reason;
        EXPECT_FALSE(parseSideSetup(text, rules, &reason)) << text;
        EXPECT_EQ(reason, why) << text;
    }
}

} // namespace
} // namespace game
