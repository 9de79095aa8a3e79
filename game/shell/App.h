#pragma once

#include "engine/Random.h"
#include "game/lib/ombrelLang.h"
#include "game/lib/ombrelXML.h"

#include <filesystem>

namespace game {

// The application context: everything the game keeps as globals lives here, so a test can
// build a fresh one. Each subsystem adds its own member next to the others.
struct App
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    engine::Random random;
    XmlParser xml; // built before the language object, which reads through it
    Language language;
};

} // namespace game
