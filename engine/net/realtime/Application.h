#pragma once

#include <string_view>

namespace engine {

// The game's application id for the realtime service: what the game gives and what the relay
// expects unless started with another (--app-id).
inline constexpr std::string_view kApplicationId = "3f9c6a2e-5b1d-4e8f-a7c4-0d2b9e6f1a35";

} // namespace engine
