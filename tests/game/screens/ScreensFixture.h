#pragma once

#include "engine/Log.h"
#include "engine/display/Rect.h"
#include "engine/files/AtomicFile.h"
#include "game/screens/Screens.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// A started game on the real resources with the real screens, frames run until the loader's
// menu stands and its curtain is gone. The wall clock is `now`.
class ScreensFixture : public AppFixture
{
protected:
    // The shipped missions of each domain, whatever map files the resources hold.
    void useShippedMissionLists()
    {
        const std::map<std::string, std::vector<int>> maps = {
            {"jungle", {11, 1}}, {"toxic", {6, 14, 22, 5}},
            {"desert", {}},      {"tech", {3, 9}},
            {"sea", {}},         {"oriental", {17, 16, 27, 19}},
            {"industrial", {}},  {"space", {}},
            {"doom", {}},        {"alien", {}}};
        for (const auto& [id, list] : maps) app.rules.domains.at(id).maps = list;
    }

    ScreensFixture()
    {
        app.clockSeconds = [this] { return now; };
        registerScreens(app);
        startGame(app);
        frames(70);
    }
    ~ScreensFixture() override { stopGame(app); }

    // What a recorded module was asked to build.
    struct Switch
    {
        std::string module;
        ScreenParams params;
    };

    // Replaces a module by a plain screen that records its params (the story screen and the
    // battle are other screens' business here).
    void record(const std::string& module)
    {
        app.screens.add(module, [this, module](App& a, const ScreenParams* params) {
            switches.push_back({module, params ? *params : ScreenParams{}});
            auto s = std::make_shared<ScreenObj>();
            s->name = "recorded " + module;
            auto back = s->add<engine::Rect>(a.W, a.H);
            back->x = a.W / 2;
            back->y = a.H / 2;
            return s;
        });
    }

    ScreenObj* current() const { return app.director.getCurrHandler(); }
    template <class T> std::shared_ptr<T> currentAs() const
    {
        ScreenObj* s = current();
        return s ? std::dynamic_pointer_cast<T>(s->shared_from_this()) : nullptr;
    }
    // Frames until the condition holds (true) or the bound is reached (false).
    bool framesUntil(int maxFrames, const std::function<bool()>& done)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Frames until a switch built a new screen of the name, then until its curtain is gone.
    bool openOn(const std::string& name, int maxFrames = 120)
    {
        // Held, so that the new screen cannot take the old one's address.
        const auto before = current() ? current()->shared_from_this() : nullptr;
        const bool built = framesUntil(
            maxFrames, [&] { return current() && current() != before.get() && current()->name == name; });
        frames(40);
        return built;
    }

    void touch(engine::TouchPhase phase, double x, double y) { runtime.touch(phase, x, y); }
    void click(double x, double y)
    {
        touch(engine::TouchPhase::began, x, y);
        touch(engine::TouchPhase::ended, x, y);
    }
    void clickOn(const engine::DisplayObject& object)
    {
        const engine::Point p = object.localToContent(0, 0);
        click(p.x, p.y);
    }

    // From here on the resources are a folder of the test's own holding the map's document and a
    // story that needs the heavy commander.
    void useAStoryNeedingTheHeavyCommander(const std::string& map)
    {
        stories = std::make_unique<TestFolder>("stories");
        std::filesystem::create_directories(stories->path() / "maps/en");
        EXPECT_TRUE(engine::writeFileAtomic(stories->path() / "maps/en" / (map + ".txt"),
                                            "Go, HEAVYCOMMANDER!\tl2\n"));
        std::filesystem::copy_file(app.resourcesDir / "maps" / (map + ".json"),
                                   stories->path() / "maps" / (map + ".json"));
        app.resourcesDir = stories->path();
    }

    // A stored one-star-or-more record of the map.
    void win(const std::string& map, double stars) { app.login_obj.maps_stats[map] = {{"stars", stars}}; }

    double now = 1'000'000;
    std::vector<Switch> switches;
    std::unique_ptr<TestFolder> stories;
    engine::LogCapture logs;
};

} // namespace game::test
