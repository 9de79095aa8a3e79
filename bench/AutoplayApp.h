#pragma once

#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"

#include <filesystem>

namespace bench {

// The App as `ombrel-domains --headless --seed 1 --map map37 --autoplay` sets it up, with pictures
// decoded only when first read.
inline void setUpAutoplayedMap37(game::App& app, engine::Runtime& rt, const std::filesystem::path& documents)
{
    app.resourcesDir = OD_RESOURCES;
    app.documentsDir = documents;
    app.random.reseed(1);
    app.headless = true;
    app.startMap = "map37";
    app.autoplay = true;
    app.runtime = &rt;
    app.imageFiles.deferDecoding = true;
}

} // namespace bench
