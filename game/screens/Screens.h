#pragma once

namespace game {

struct App;

// Registers every screen module under its module name.
void registerScreens(App& app);

} // namespace game
