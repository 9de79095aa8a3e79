// The pictures of the maps a designer makes: painted by the art generator from the map document,
// as every shipped map's pictures are, and written where the battle and the domain screen look.

#include "engine/Log.h"
#include "engine/media/PixelImage.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/map/MapDocument.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"
#include "tools/artgen/src/MapDoc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace game {

// Returns 0 for any name that isn't "map" and one to three digits: "map12" gives 12, while "map",
// "map7b" and "map1234" give 0. The limit on digits also keeps std::stoi within range.
int mapNumberOf(const std::string& map_name)
{
    const std::string digits = map_name.rfind("map", 0) == 0 ? map_name.substr(3) : "";
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

namespace {

artgen::MapDoc artDocOf(const std::string& map_name, const map_obj& doc)
{
    // The document goes through its JSON form, the input the art generator parses.
    return artgen::parseMap(mapDocumentToJson(doc), mapNumberOf(map_name));
}

// Cairo's premultiplied native-endian ARGB as straight RGBA.
std::shared_ptr<engine::PixelImage> pixelsOf(const artgen::Canvas& canvas)
{
    cairo_surface_t* surface = canvas.surface();
    // Cairo may hold back drawing, so it must be flushed before the bytes are read directly.
    cairo_surface_flush(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto image = std::make_shared<engine::PixelImage>(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            std::uint32_t argb = 0;
            // Rows are stride bytes apart, which can be more than width * 4. Copying into an
            // integer makes the shifts below right for either byte order.
            std::memcpy(&argb, rows + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            const std::uint32_t a = argb >> 24;
            std::uint8_t* out = image->pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue in turn.
                const std::uint32_t v = (argb >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplying, with a / 2 added to round to nearest: v = 64 at a =
                // 128 gives (16320 + 64) / 128 = 128. Zero alpha would divide by zero and becomes
                // black; the cap keeps the result within a byte.
                out[c] = static_cast<std::uint8_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
            }
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

bool writePicture(App& app, const std::string& resource, const std::shared_ptr<engine::PixelImage>& pixels)
{
    const std::filesystem::path file = documentsCopyOf(app, resource);
    const bool ok = engine::savePng(*pixels, file);
    engine::log("Saving(" + file.filename().string() + "): " + (ok ? "ok!" : "fail!"));
    // The cached picture is forgotten even when saving failed; the new one is stored after that,
    // and only if its file was written.
    forgetImage(app, resource);
    if (ok) app.imageFiles.put(file, pixels);
    return ok;
}

} // namespace

bool editorPaintsMap(const App& app, const std::string& map_name)
{
    // With the error code the check doesn't throw; a path that can't be examined counts as having
    // no shipped picture.
    std::error_code ec;
    return mapNumberOf(map_name) > 0 &&
           !std::filesystem::exists(app.resourcesDir / "maps" / (map_name + ".png"), ec);
}

// Paints in memory only and writes no file, so it can be called for a map that was never saved.
std::shared_ptr<engine::PixelImage> paintGround(const std::string& map_name, const map_obj& doc)
{
    return pixelsOf(artgen::paintMapGround(artDocOf(map_name, doc)));
}

std::optional<PaintedMap> paintMapPictures(App& app, const std::string& map_name, const map_obj& doc)
{
    const artgen::MapPictures painted = artgen::paintMapPictures(artDocOf(map_name, doc));
    PaintedMap made{pixelsOf(painted.background), pixelsOf(painted.front)};
    // Both writes are tried before either result is looked at, so an empty return can still leave
    // one of the two files written.
    const bool back = writePicture(app, "maps/" + map_name + ".png", made.background);
    const bool front = writePicture(app, "maps/" + map_name + "_front.png", made.front);
    if (!back || !front) return std::nullopt;
    return made;
}

} // namespace game
