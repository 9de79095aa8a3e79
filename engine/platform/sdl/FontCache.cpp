/*
 * Turns a font name and size into an open TTF_Font in two cached steps: name to file and face,
 * then file, face and pixel size to handle. Failures are cached as well, so a missing font is
 * neither searched for nor logged again. The cache owns the handles it returns, so callers must
 * not close them.
 */
#include "engine/platform/sdl/FontCache.h"

#include "engine/Log.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fontconfig/fontconfig.h>

namespace engine::sdl {

FontFile findFont(const std::string& family)
{
    FontFile found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return found;
    // Both substitutions must precede the match: they apply the configured aliases and fill in
    // properties the name left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to match, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found.path = reinterpret_cast<char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.faceIndex = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

FontCache::~FontCache()
{
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

FontFile FontCache::resolve(const std::string& name)
{
    if (const auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    FontFile file;
    std::error_code ec;
    // With ec, a path that cannot be examined counts as no file instead of throwing, and the name
    // is then tried as a family.
    if (!name.empty() && std::filesystem::is_regular_file(name, ec))
        file.path = name;
    else
        file = findFont(name.empty() ? kSystemFontFamily : name);
    if (file.path.empty()) log("font: no file for \"" + name + "\"");
    resolved_[name] = file;
    return file;
}

TTF_Font* FontCache::font(const std::string& name, double size)
{
    const FontFile file = resolve(name);
    if (file.path.empty()) return nullptr;
    // Sizes round to whole pixels, so 11.6 and 12.4 share the 12 pixel font and 0.2 becomes 1.
    const int pixels = std::clamp(static_cast<int>(std::lround(size)), 1, 1000);
    const auto key = std::make_tuple(file.path, file.faceIndex, pixels);
    if (const auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixels, file.faceIndex);
    if (!font) log("font: cannot open " + file.path + ": " + TTF_GetError());
    open_[key] = font;
    return font;
}

} // namespace engine::sdl
