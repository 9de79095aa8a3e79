#pragma once

// EmitterSettings: what a particle-designer emitter file (JSON, one flat object) says, and
// the reader of such files. Every setting may be changed after loading; the file's values
// are the defaults.
//
// Axes are the screen's: x to the right, y down. Positions, sizes and speeds are in the
// emitter's local units, times in seconds, angles in degrees with 0 along +x and 90 along
// +y (down), so 270 or -90 emits upwards; a positive `gravityy` pulls down.
//
// Fields read (numbers unless noted; a missing one takes the default in brackets):
//   emitterType                          0 = gravity emitter, the only kind there is [0]
//   duration                             seconds the emitter runs once started; 0 or less
//                                        runs until stopped [-1]
//   maxParticles                         particles alive at most, > 0 (and never above
//                                        kMaxLiveParticles); the emitter sends out
//                                        maxParticles / particleLifespan per second
//   particleLifespan, ...Variance        life of a particle, ± variance [1, 0]
//   angle, angleVariance                 direction of emission, ± variance [0, 0]
//   speed, speedVariance                 starting speed in units per second, ± variance [0, 0]
//   sourcePositionVariancex, ...y        a particle starts within ± these of the origin [0, 0]
//   gravityx, gravityy                   acceleration in units per second² [0, 0]
//   startColorRed/Green/Blue/Alpha       colour at birth, 0..1 [1, 1, 1, 1]
//   startColorVarianceRed/.../Alpha      ± variance of each channel [0 ...]
//   finishColorRed/Green/Blue/Alpha      colour at the end of life [1, 1, 1, 0]
//   finishColorVarianceRed/.../Alpha     ± variance of each channel [0 ...]
//   startParticleSize, ...Variance       width of a particle at birth, ± variance [32, 0]
//   finishParticleSize, ...Variance      width at the end of life, ± variance [32, 0]
//   blendFuncSource, blendFuncDestination OpenGL blend factors; a destination of 1 (ONE)
//                                        draws additively, anything else normally [770, 771]
//   textureFileName (text, required)     picture beside the file, tinted by the particle's
//                                        colour; a plain relative name, no ".."
// Other fields (configName ...) are ignored.

#include "engine/display/Geometry.h"
#include "engine/display/Painter.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// However many particles a file asks for, an emitter keeps no more alive than this.
inline constexpr int kMaxLiveParticles = 1000;

struct EmitterSettings
{
    double duration = -1;
    int maxParticles = 1;
    double particleLifespan = 1, particleLifespanVariance = 0;
    double angle = 0, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double gravityx = 0, gravityy = 0;
    Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    double startParticleSize = 32, startParticleSizeVariance = 0;
    double finishParticleSize = 32, finishParticleSizeVariance = 0;
    BlendMode blend = BlendMode::normal;
    std::string textureFileName;
};

// The settings of an emitter file's text, or none with `error` saying why (not JSON, not an
// object, a field of the wrong type or out of range, no texture name).
std::optional<EmitterSettings> parseEmitterSettings(const std::string& text, std::string& error);

// Reads and parses the file (at most 1 MB).
std::optional<EmitterSettings> readEmitterFile(const std::filesystem::path& file, std::string& error);

// The numeric settings by their file field names ("speed", "gravityy", "startColorRed" ...),
// for transitions; none / false for other names (and the texture, a text).
std::optional<double> emitterSetting(const EmitterSettings& settings, std::string_view field);
bool setEmitterSetting(EmitterSettings& settings, std::string_view field, double value);

} // namespace engine
