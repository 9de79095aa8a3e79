#pragma once

#include "engine/files/AtomicFile.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/screens/headquarters/screenHQ.h"
#include "game/shell/profile/Saves.h"
#include "tests/game/shell/gui/GuiFixture.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game::test {

// A started game with the barrack and the headquarters registered; screens open at once
// (no curtain), driven by clicks and pointer moves at their buttons' centres.
class CommandersFixture : public GuiFixture
{
protected:
    CommandersFixture()
    {
        app.screens.add("src.screenBarrack", newScreenBarrack);
        app.screens.add("src.screenHQ", newScreenHQ);
    }

    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& module, std::optional<std::string> commander)
    {
        ScreenParams params;
        params.commander = std::move(commander);
        EXPECT_TRUE(app.director.changeScene(app, &params, module));
        auto s = std::dynamic_pointer_cast<Screen>(app.director.getCurrHandler()->shared_from_this());
        EXPECT_TRUE(s) << module;
        return s;
    }
    std::shared_ptr<screenBarrack> openBarrack(std::optional<std::string> commander = {})
    {
        return open<screenBarrack>("src.screenBarrack", std::move(commander));
    }
    std::shared_ptr<screenHQ> openHQ(std::optional<std::string> commander = {})
    {
        return open<screenHQ>("src.screenHQ", std::move(commander));
    }

    static CommanderFace& face(CommanderHost& host, const std::string& id)
    {
        for (const auto& f : host.faces)
            if (f->id == id) return *f;
        throw std::runtime_error("no face " + id);
    }
    // The saver writes off the frame: wait for what was handed over, as quitting does.
    nlohmann::json saved()
    {
        waitForSaves(app);
        return nlohmann::json::parse(engine::readWholeFile(app.documentsDir / kSaveFile).value_or("{}"));
    }
};

} // namespace game::test
