#include "game/screens/Screens.h"

#include "game/screens/menu/screenMenu.h"
#include "game/shell/App.h"

namespace game {

void registerScreens(App& app)
{
    app.screens.add("src.screenMenu", newScreenMenu);
}

} // namespace game
