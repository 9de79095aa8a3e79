#pragma once

#include "game/shell/director/ScreenObj.h"

#include <memory>

namespace game {

struct App;

// The main menu screen ("src.screenMenu").
std::shared_ptr<ScreenObj> newScreenMenu(App& app, const ScreenParams* params);

} // namespace game
