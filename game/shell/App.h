#pragma once

#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "game/lib/SFX.h"

#include <filesystem>
#include <memory>

namespace game {

// The application context: everything the game keeps as globals lives here, so a test can
// build a fresh one. Each subsystem adds its own member next to the others.
struct App
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    engine::Random random;
    // Built by newSFX; the audio outlives the sound object that plays on it.
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<SFX> sfx;
};

} // namespace game
