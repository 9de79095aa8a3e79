#pragma once

// The domain leader's portrait arriving on a beam of light at the screen's left.

#include <string>

namespace game {

struct App;
class ScreenDomain;

void leaderArrival(App& app, ScreenDomain& screen, const std::string& leader);

} // namespace game
