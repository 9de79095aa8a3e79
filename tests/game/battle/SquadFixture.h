#pragma once

// A battle on the fixture map "arena" with fixture sprite sheets whose sequences have known frame
// counts (40 ms each), so rules driven by the ends of animations are exact. The sheets have no
// image: their sprites keep the timing and draw nothing, as the registry does for missing art.
//
// `tick` is one frame of the runtime: the animations advance, then the battle's own frame loop
// steps squads and hives and takes dead squads out of the list by its rule.

#include "BattleFixture.h"
#include "FixtureSheets.h"
#include "engine/display/Text.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelArt.h"

namespace game {

// Frames per sequence of the fixture unit sheets.
inline constexpr int kIdleFrames = 5, kMovingFrames = 4, kShootingFrames = 3, kTakeoffFrames = 2,
                     kFlyFrames = 2, kLandingFrames = 2, kSpecialFrames = 2, kDyingFrames = 3;

class SquadFixture : public BattleFixture
{
protected:
    SquadFixture()
    {
        const std::vector<std::pair<std::string, int>> unit = {
            {"idle", kIdleFrames},       {"moving", kMovingFrames}, {"shooting", kShootingFrames},
            {"takeoff", kTakeoffFrames}, {"fly", kFlyFrames},       {"landing", kLandingFrames},
            {"special", kSpecialFrames}, {"dying", kDyingFrames},   {"exploded", kDyingFrames},
            {"flydie", kDyingFrames}};
        for (const char* id : {"l1", "l2", "h1", "h2", "boss1", "cyclope100"})
            writeSheet(id, "sprites2", unit, 1);
        writeSheet("stuff2", "sprites1",
                   {{"spawn_body_1", 9},
                    {"tesla_charge", 3},
                    {"upgrade", 4},
                    {"select_half", 3},
                    {"select_off", 3},
                    {"blast_blue_1", 2},
                    {"blast_blue_2", 2},
                    {"blast_blue_3", 2},
                    {"blast_red_1", 2},
                    {"blast_red_2", 2},
                    {"blast_red_3", 2},
                    {"ice_on", 2},
                    {"ice_off", 2}},
                   1);
        app.sprites.attach(rt);
        shipMap("map80", "arena.json");
    }

    void writeSheet(const std::string& id, const std::string& folder,
                    const std::vector<std::pair<std::string, int>>& sequences, int loopCount)
    {
        ASSERT_TRUE(fixtures::registerSheet(app, id, folder, sequences, loopCount));
    }

    // The arena with every side's skills emptied (so amounts are the rows' own) unless kept.
    std::shared_ptr<screenGame> arena(bool keepSkills = false)
    {
        auto battle = openLoaded("map80");
        if (!keepSkills)
            for (GamePlayer& side : battle->game_players) side.skills.clear();
        for (GamePlayer& side : battle->game_players) side.light.reset(), side.heavy.reset();
        app.login_obj.heavy.reset();
        battle->updateLimits();
        return battle;
    }

    // The front copy's text of an outlined text.
    static std::string textOf(const engine::Group& outlined)
    {
        const auto* front =
            dynamic_cast<const engine::Text*>(outlined.child(outlined.numChildren() - 1).get());
        return front ? front->text() : "";
    }
    Hive& hive(screenGame& battle, const std::string& id) { return *screenGame::asHive(battle.node(id)); }
    Squad& squadAt(screenGame& battle, const std::string& node, const std::string& type, double nano,
                   int side)
    {
        Squad& squad = battle.addUnit(battle.nodeMap.at(node), type, nano, side);
        // The battle drops dead squads from its list; the test still reads them afterwards.
        kept.push_back(squad.shared_from_this());
        return squad;
    }
    std::vector<std::shared_ptr<Squad>> kept;
    // Gives the hive to the side as a capture would, with an empty barrier and a full clock.
    void own(Hive& h, int side)
    {
        h.gid = side;
        h.reload = h.reloadmax;
        h.recolor();
        h.battle().updateLimits();
    }

    // One platform frame `ms` of wall time after the last; the battle steps one fixed frame.
    void tick(screenGame&, double ms = engine::kFrameMs) { frame(ms); }
    void ticks(screenGame& battle, int n, double ms = engine::kFrameMs)
    {
        for (int i = 0; i < n; ++i) tick(battle, ms);
    }
    // Sends the squad by road along the ids (the first is its first step).
    void send(Squad& s, const std::vector<std::string>& ids)
    {
        s.path.clear();
        for (const std::string& id : ids) s.path.push_back({id, nullptr});
        s.setTar(s.battle().nodeMap.at(ids.front()));
        s.setAct("moving");
        s.setDirByTar();
    }
};

} // namespace game
