#pragma once

// A fresh application with its own resources and documents folders, a runtime on a manual clock
// and a log capture, for battle screens built headless from the fixture maps in maps/.

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace game {

class BattleFixture : public testing::Test
{
protected:
    BattleFixture() { folder.holdFoldersOf(app); }

    static std::string fixtureText(const std::string& file)
    {
        return engine::readWholeFile(std::filesystem::path(OD_TEST_FIXTURES) / "game/battle/maps" / file)
            .value_or("");
    }
    // Ships a fixture map (tests/game/battle/maps/<file>) as "maps/<map>.json" of the resources.
    void shipMap(const std::string& map, const std::string& file) { shipText(map, fixtureText(file)); }
    void shipText(const std::string& map, const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomic(app.resourcesDir / "maps" / (map + ".json"), text));
    }
    void storeText(const std::string& map, const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / (map + ".json"), text));
    }

    std::shared_ptr<screenGame> open(const std::string& map, int side = 1)
    {
        GameParams params;
        params.map_name = map;
        params.player_gid = side;
        return screenGame::create(app, rt, &params, editor);
    }
    // Runs frames until the loading queue has finished (bounded).
    void load(screenGame& battle)
    {
        for (int i = 0; i < 50 && !battle.loaded(); ++i) frame();
        ASSERT_TRUE(battle.loaded()) << "the loading queue did not finish within 50 frames";
    }
    std::shared_ptr<screenGame> openLoaded(const std::string& map, int side = 1)
    {
        auto battle = open(map, side);
        load(*battle);
        return battle;
    }

    void frame(double ms = engine::kFrameMs)
    {
        clock->advance(ms);
        rt.step();
    }

    test::TestFolder folder{"battle"};
    const std::filesystem::path root = folder.path();
    App app;
    bool editor = false;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt{clock};
    engine::LogCapture log;
};

} // namespace game
