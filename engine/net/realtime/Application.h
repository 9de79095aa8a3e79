#pragma once

#include <string_view>

namespace engine {

// The game's application id for the realtime service: what the game gives and what the relay
// expects unless started with another (--app-id).
inline constexpr std::string_view kApplicationId = "3f9c6a2e-5b1d-4e8f-a7c4-0d2b9e6f1a35";

// The game's version (its optionsVersion), given with the id; the relay expects this one unless
// started with another (--app-version), so games of another version never meet.
inline constexpr std::string_view kApplicationVersion = "0.907";

} // namespace engine
