#pragma once

#include <SDL_rwops.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testfixture {

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder
{
    explicit TempFolder(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

// Writes a 16-bit mono PCM WAV of a quiet sine tone through SDL's RWops, so tests own their
// sound files and know their exact length.
inline bool writeToneWav(const std::filesystem::path& file, int milliseconds, int rate = 22050)
{
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) return false;
    const Uint32 frames = Uint32(std::int64_t(rate) * milliseconds / 1000);
    const Uint32 dataBytes = frames * 2;
    bool ok = SDL_RWwrite(out, "RIFF", 1, 4) == 4 && SDL_WriteLE32(out, 36 + dataBytes) &&
              SDL_RWwrite(out, "WAVEfmt ", 1, 8) == 8 && SDL_WriteLE32(out, 16) && SDL_WriteLE16(out, 1) &&
              SDL_WriteLE16(out, 1) && SDL_WriteLE32(out, Uint32(rate)) &&
              SDL_WriteLE32(out, Uint32(rate) * 2) && SDL_WriteLE16(out, 2) && SDL_WriteLE16(out, 16) &&
              SDL_RWwrite(out, "data", 1, 4) == 4 && SDL_WriteLE32(out, dataBytes);
    for (Uint32 i = 0; ok && i < frames; ++i) {
        const double s = std::sin(2 * M_PI * 440.0 * i / rate) * 0.1;
        ok = SDL_WriteLE16(out, Uint16(std::int16_t(s * 32767)));
    }
    return SDL_RWclose(out) == 0 && ok;
}

} // namespace testfixture
