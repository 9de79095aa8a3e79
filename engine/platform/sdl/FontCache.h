#pragma once

// Fonts for texts: resolves a Text's font (empty = the system font, an existing file path,
// or a family name looked up through fontconfig) and keeps one TTF_Font per (file, face,
// pixel size) open for the cache's lifetime. Needs TTF_Init() before use and must be
// destroyed before TTF_Quit().

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

struct FontFile
{
    std::string path;
    long faceIndex = 0; // within a collection (.ttc)
};

// fontconfig's best match for a family name ("" = the default face); empty path when none.
FontFile findFont(const std::string& family);

inline constexpr const char* kSystemFontFamily = "Noto Sans CJK JP";

class FontCache
{
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Null when no font could be opened (logged once per font name).
    TTF_Font* font(const std::string& name, double size);
    FontFile resolve(const std::string& name);

private:
    std::map<std::string, FontFile> resolved_;
    std::map<std::tuple<std::string, long, int>, TTF_Font*> open_;
};

} // namespace engine::sdl
