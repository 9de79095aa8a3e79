// The soft round texture of the flame particle file.
#pragma once

#include <string>

namespace sfxgen {

inline constexpr const char* kParticleTexture = "big_orange_flame.png";

// Writes a 64x64 white disc whose alpha falls off smoothly to the rim (the emitter tints it).
void writeParticleTexture(const std::string& path);

} // namespace sfxgen
