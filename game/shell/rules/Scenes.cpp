/*
 * Finds a scene's thumbnail by trying the extensions in a fixed order, and lets the scene be
 * watched only if one exists and the adult option is on.
 */
#include "game/shell/rules/Scenes.h"

#include "game/shell/App.h"

#include <filesystem>

namespace game {

std::optional<SceneThumbnail> sceneThumbnail(const App& app, const std::string& id, int n)
{
    const std::string name = "scenes/" + id + "_" + std::to_string(n);
    std::error_code ec;
    // With the error code, a failed check counts as absent instead of throwing.
    for (const char* ext : {".jpg", ".png", ".dat"})
        if (std::filesystem::exists(app.resourcesDir / (name + ext), ec)) return SceneThumbnail{name, ext};
    return std::nullopt;
}

bool sceneWatchable(const App& app, const std::string& id, int n)
{
    return app.options.options_adult && sceneThumbnail(app, id, n).has_value();
}

} // namespace game
