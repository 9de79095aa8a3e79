#pragma once

// Battles on the shipped resources (the campaign maps, their pictures and sprite sheets) with the
// engine's physics world and particle emitters, as the game starts them. Fixture maps go
// to the documents folder, where they take precedence over a shipped map of the same name.

#include "BattleFixture.h"
#include "engine/display/Sprite.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelArt.h"

#include <functional>

namespace game {

class SceneryFixture : public BattleFixture
{
protected:
    SceneryFixture()
    {
        app.resourcesDir = OD_RESOURCES;
        for (const char* id : {"l1", "l2", "l3", "l4", "l5", "l6", "h1", "h2", "h3", "h4", "h5", "h6", "f1",
                               "f2", "f5", "cyclope100", "boss1"})
            add_decor(app, id, "sprites2", 1);
        add_decor(app, "stuff1", "sprites1", 0);
        for (const char* id : {"stuff2", "stuff3", "stuff4"}) add_decor(app, id, "sprites1", 1);
        app.sprites.attach(rt);
        app.physics = std::make_unique<engine::PhysicsWorld>();
        app.particles = std::make_unique<engine::EmitterLoader>(app.resourcesDir, app.imageFiles, app.random);
        app.particles->attach(rt);
    }
    // The emitters follow the runtime's frames, and the runtime goes before the App.
    ~SceneryFixture() override
    {
        app.physics.reset();
        app.particles.reset();
    }

    // The map's battle, loaded without the tinted copies of the sides' art (a cost of seconds that
    // these tests do not look at).
    std::shared_ptr<screenGame> openScenery(const std::string& map)
    {
        auto battle = open(map);
        battle->hooks.tintSideUnits = nullptr;
        battle->hooks.tintSideHives = nullptr;
        load(*battle);
        return battle;
    }

    // Frames until the condition holds, at most `limit`; true when it held.
    bool framesUntil(int limit, const std::function<bool()>& done)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

    static std::vector<Squad*> squadsOf(screenGame& b, const std::string& utype)
    {
        std::vector<Squad*> found;
        for (const auto& s : b.units)
            if (s->utype == utype) found.push_back(s.get());
        return found;
    }
};

} // namespace game
