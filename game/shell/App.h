#pragma once

#include "engine/Random.h"
#include "engine/media/ImageFiles.h"
#include "engine/media/SpriteAnimator.h"
#include "engine/net/HttpDownloader.h"
#include "game/lib/OutlinedText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"

#include <cstdint>
#include <filesystem>

namespace game {

// The application context: everything the game keeps as globals lives here, so a test can
// build a fresh one. Each subsystem adds its own member next to the others.
struct App
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    engine::Random random;

    // Media: decoded files, animation, the asset table, the art registry, the tint cache.
    double options_txt_offset = 0;
    OmbrelText ombrelText;
    engine::ImageFiles imageFiles;
    engine::SpriteAnimator sprites;
    Ombrel ombrel;
    GameArt game_art;
    std::uint64_t tintCacheMaxBytes = 256ull << 20; // tinted copies beyond it: least recently used go
    // Callbacks run only from http.poll(), so they never see a half-destroyed App.
    engine::HttpDownloader http;
};

} // namespace game
