#pragma once

// A whole game in the test's process as `--headless --map NAME --autoplay --seed N` runs it: the
// loader, then the battle on that map with the computer playing every side, one frame a step on
// the virtual clock. `setUp` runs on the App before the game starts (what main does for the
// other flags, such as --record and --replay).

#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace game::test {

struct HeadlessBattle
{
    HeadlessBattle(const std::filesystem::path& documents, std::uint64_t seed = 3,
                   const std::string& map = "map37", const std::function<void(App&)>& setUp = {})
    {
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = documents;
        app.random.reseed(seed);
        app.headless = true;
        app.startMap = map;
        app.autoplay = true;
        app.runtime = &rt;
        if (setUp) setUp(app);
        registerScreens(app);
        startGame(app);
    }
    ~HeadlessBattle() { stopGame(app); }
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    static screenGame* find(engine::DisplayObject& object)
    {
        if (auto* b = dynamic_cast<screenGame*>(&object)) return b;
        if (auto* group = dynamic_cast<engine::Group*>(&object))
            for (const auto& child : group->children())
                if (screenGame* b = find(*child)) return b;
        return nullptr;
    }
    screenGame* battle() { return find(rt.stage()); }
    bool ended() const { return app.battleDecided(); }
    // Steps until the battle has run `frames` frames of its own (bounded); false when it did not.
    bool runToFrame(long long frames)
    {
        return runUntil([&] { return battle() && battle()->loaded() && battle()->battleFrames >= frames; },
                        2000 + frames * 2);
    }
    // Steps until the condition holds, at most `steps` frames; whether it held.
    bool runUntil(const std::function<bool()>& holds, long long steps)
    {
        for (long long i = 0; i < steps; ++i) {
            if (holds()) return true;
            rt.step();
        }
        return holds();
    }

    engine::Runtime rt{std::make_shared<engine::VirtualClock>()};
    App app;
};

} // namespace game::test
