#pragma once

// ParticleEmitter: a display object that sends out particles by its EmitterSettings and
// draws each one as its texture, tinted by the particle's colour, with the settings' blend
// (a flame file draws additively). Particles live in the emitter's own coordinates, so they
// move, scale and turn with it; the emitter's alpha fades them all.
//
// Time advances only through advance() (an EmitterLoader calls it with each frame's
// milliseconds, headless exactly as in a window). Each advance first ages and moves the live
// particles, then emits maxParticles / particleLifespan per second while the emitter is
// active, never keeping more than maxParticles (and kMaxLiveParticles) alive. Colour and size
// go linearly from their start to their finish values over each particle's life; velocity
// gains gravity every advance. Every random draw comes from the emitter's own generator,
// seeded at creation, so one seed and one sequence of frame lengths give the same particles.
//
// An emitter starts active; stop() ends the emission (live particles play out their lives),
// start() resumes it and restarts the duration. An emitter without a texture (a broken or
// missing file) never emits.
//
//   auto flame = loader.newEmitter("big_orange_flame.json");
//   flame->settings.angle = 270;
//   flame->settings.speed = 110 * sg;
//   lid->insert(0, flame);
//   flame->stop();                    // until hovered
//   transitions.to(flame, {{"speed", 20 * sg}}, {2000, 0, easing::outQuad});

#include "engine/Random.h"
#include "engine/display/DisplayObject.h"
#include "engine/particles/EmitterSettings.h"

#include <memory>
#include <vector>

namespace engine {

class PixelImage;

struct Particle
{
    double x = 0, y = 0;   // local units
    double vx = 0, vy = 0; // units per second
    double age = 0, life = 0;
    Color startColor, finishColor;
    double startSize = 0, finishSize = 0;

    // 0 at birth, 1 at the end of life.
    double progress() const { return life > 0 ? std::min(age / life, 1.0) : 1.0; }
    Color color() const;
    double size() const;
};

class ParticleEmitter : public DisplayObject
{
public:
    // An emitter that never emits (the stand-in for a file that could not be used).
    ParticleEmitter() = default;
    ParticleEmitter(EmitterSettings settings, std::shared_ptr<const PixelImage> texture, std::uint64_t seed);

    EmitterSettings settings;

    void start();
    void stop();
    bool isActive() const { return active_ && texture_; }
    // False for the stand-in.
    bool canEmit() const { return texture_ != nullptr; }

    void advance(double ms);

    const std::vector<Particle>& particles() const { return particles_; }
    // How many particles may be alive: maxParticles within 0..kMaxLiveParticles.
    int capacity() const;

    // The box of the live particles.
    Bounds localBounds() const override;
    // Particles are never touched.
    bool hitsLocal(Point) const override { return false; }
    // Every numeric setting by its file field name ("speed", "angle", "gravityy" ...).
    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;

private:
    void age(double seconds);
    void emit(double seconds);
    void spawn();
    // Uniform in [-1, 1).
    double spread();
    Color spreadColor(Color base, Color variance);

    std::shared_ptr<const PixelImage> texture_;
    Random random_;
    std::vector<Particle> particles_;
    bool active_ = true;
    double elapsed_ = 0; // seconds since the last start
    double owed_ = 0;    // particles due but not yet emitted
};

} // namespace engine
