#pragma once

// A battle drawn by the software renderer: the game started as the player starts it, with the
// shipped resources, straight into the battle on a map.

#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"
#include "support/PictureFixture.h"

#include <string>

namespace game {

class BattlePictureFixture : public test::Pictures<test::AppFixture>
{
protected:
    ~BattlePictureFixture() override { stopGame(app); }

    screenGame* battle() const
    {
        const ScreenObj* screen = app.director.getCurrHandler();
        if (!screen || screen->numChildren() == 0) return nullptr;
        return dynamic_cast<screenGame*>(screen->child(0).get());
    }
    // Starts the game on the map and runs frames until its battle has loaded (bounded); null when
    // it did not.
    screenGame* startBattle(const std::string& map)
    {
        registerScreens(app);
        app.startMap = map;
        startGame(app);
        for (int i = 0; i < 24 * 20 && !(battle() && battle()->loaded()); ++i) frames(1);
        return battle() && battle()->loaded() ? battle() : nullptr;
    }
};

} // namespace game
