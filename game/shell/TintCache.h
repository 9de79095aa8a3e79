#pragma once

// Tinted copies: a single image or a whole sheet image recoloured by a hue angle and a
// saturation, rendered once into a PNG of the documents folder (hue pass, file, saturate
// pass, file) and then drawn by the art registry. The copies are a cache: beyond
// App::tintCacheMaxBytes the least recently used copies are deleted and made again when
// asked for.
//
//   createImageShader(app, "image/flags/l2.png", 0, -5);   // 0x_5ximageflagsl2.png
//   createAtlasShader(app, "l2", 260, 1);                  // l2_260x1.png

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PixelImage;
}

namespace game {

struct App;

// True when it made the copy; false when the copy exists already (nothing is written) or
// the source image does not exist.
bool createImageShader(App& app, const std::string& path, double hue, double saturation);
// The same for the sheet image of a registered sheet (from the resources, else its
// downloaded copy); false for an empty or unknown sheet id.
bool createAtlasShader(App& app, const std::string& sheetId, double hue, double saturation);

// A tinted copy by file name, marked as just used; null when it does not exist.
std::shared_ptr<const engine::PixelImage> loadTintCopy(App& app, const std::string& name);
// Deletes the least recently used tinted copies until they fit the cap; `keep` stays.
void trimTintCache(App& app, const std::string& keep = {});

// The map document "<name>.json" from the documents folder, else "maps/<name>.json" from the
// resources; none when neither decodes or the name is not "map" and 1 to 3 digits.
std::optional<nlohmann::json> loadMapObj(const App& app, std::string_view name);

} // namespace game
