#pragma once

// The commanders' illustrated scenes as the player can reach them: a scene is offered on the
// commander card only with the adult option and only when its thumbnail ships.
//
//   if (auto thumb = sceneThumbnail(app, "h2", 1)) show_scene(app, thumb->name, thumb->ext, "h2", "1");

#include <optional>
#include <string>

namespace game {

struct App;

struct SceneThumbnail
{
    std::string name; // "scenes/<id>_<n>", without extension
    std::string ext;  // ".jpg", ".png" or ".dat", the first that exists
};

// The first thumbnail file of the commander's scene n in the resources, if any.
std::optional<SceneThumbnail> sceneThumbnail(const App& app, const std::string& id, int n);

// Whether the player can open the commander's scene n at all (locks aside).
bool sceneWatchable(const App& app, const std::string& id, int n);

} // namespace game
