#pragma once

// Tinted copies: a single image or a whole sheet image recoloured by a hue angle and a
// saturation (a hue pass, then a saturate pass, on the pixels), handed to the image cache at once
// for the art registry to draw, and written by the App's worker as a PNG of the documents folder
// for later runs. The copies are a cache: beyond App::tintCacheMaxBytes the least recently used
// copies are deleted and made again when asked for.
//
//   createImageShader(app, "image/flags/l2.png", 0, -5);   // 0x_5ximageflagsl2.png
//   createAtlasShader(app, "l2", 260, 1);                  // l2_260x1.png

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PixelImage;
}

namespace game {

struct App;

// True when it made the copy; false when the copy exists already (in memory or as a file;
// nothing is written) or the source image does not exist.
bool createImageShader(App& app, const std::string& path, double hue, double saturation);
// The same for the sheet image of a registered sheet (from the resources, else its
// downloaded copy); false for an empty or unknown sheet id.
bool createAtlasShader(App& app, const std::string& sheetId, double hue, double saturation);

// A tinted copy by file name, marked as just used; null when it does not exist.
std::shared_ptr<const engine::PixelImage> loadTintCopy(App& app, const std::string& name);
// Deletes the least recently used tinted copies of the folder until they fit the cap; `keep`
// stays. Safe on any thread; returns the names it removed.
std::vector<std::string> trimTintCopies(const std::filesystem::path& folder, std::uint64_t maxBytes,
                                        const std::string& keep);

// The map document "<name>.json" from the documents folder, else "maps/<name>.json" from the
// resources; none when neither decodes or the name is not "map" and 1 to 3 digits. With
// `logBroken`, each copy that is there but does not decode gets a log line.
std::optional<nlohmann::json> loadMapObj(const App& app, std::string_view name, bool logBroken = false);

} // namespace game
