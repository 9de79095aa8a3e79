/*
 * Simulates particles frame by frame and draws them as tinted squares of one texture. Each advance
 * ages the live particles first, then turns the elapsed time into a fractional debt of births and
 * pays off its whole units. Settings are read afresh on each advance, so a change affects later
 * births, and gravity acts at once on those already flying. Painting and bounds derive size and
 * colour from a particle's age and store nothing.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/display/Image.h"
#include "engine/media/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
float lerp(float a, float b, double t)
{
    return static_cast<float>(a + (b - a) * t);
}
float clamp01(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}
} // namespace

Color Particle::color() const
{
    const double t = progress();
    return {lerp(startColor.r, finishColor.r, t), lerp(startColor.g, finishColor.g, t),
            lerp(startColor.b, finishColor.b, t), lerp(startColor.a, finishColor.a, t)};
}

double Particle::size() const
{
    return startSize + (finishSize - startSize) * progress();
}

ParticleEmitter::ParticleEmitter(EmitterSettings s, std::shared_ptr<const PixelImage> texture,
                                 std::uint64_t seed)
    : settings(std::move(s)), texture_(std::move(texture)), random_(seed)
{
    // paint() draws with blendMode, so this copy is what puts the file's blend into effect.
    blendMode = settings.blend;
}

void ParticleEmitter::start()
{
    active_ = true;
    elapsed_ = 0;
}

void ParticleEmitter::stop()
{
    active_ = false;
    // Drops the unpaid fraction, so a later start() does not inherit part of a particle.
    owed_ = 0;
}

int ParticleEmitter::capacity() const
{
    return std::clamp(settings.maxParticles, 0, kMaxLiveParticles);
}

void ParticleEmitter::advance(double ms)
{
    // `!(ms > 0)` also turns away NaN, which would otherwise stick in elapsed_ and owed_ for good.
    if (!texture_ || !(ms > 0) || !std::isfinite(ms)) return;
    const double seconds = ms / 1000;
    age(seconds);
    if (active_) emit(seconds);
}

void ParticleEmitter::age(double seconds)
{
    // Velocity changes before position, so frame length shapes the path: from rest with gravityy
    // 100, a step of 0.1 s gives vy 10 and y 1.
    const double gx = settings.gravityx * seconds, gy = settings.gravityy * seconds;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.vx += gx;
        p.vy += gy;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEmitter::emit(double seconds)
{
    if (settings.duration > 0) {
        // The part of this frame that still lay within the duration emits; then it is over.
        const double left = settings.duration - elapsed_;
        elapsed_ += seconds;
        // With duration 1 and 0.9 s elapsed, a 0.2 s frame emits for 0.1 s; the next advance finds
        // -0.1 left and stops.
        if (left <= 0) {
            stop();
            return;
        }
        seconds = std::min(seconds, left);
    }
    // 100 particles living 2 s give 50 per second. A 16 ms frame then owes 0.8, the next 1.6,
    // which spawns one and carries 0.6 over.
    const double rate = settings.particleLifespan > 0 ? capacity() / settings.particleLifespan : 0;
    owed_ += rate * seconds;
    while (owed_ >= 1 && static_cast<int>(particles_.size()) < capacity()) {
        spawn();
        // Paid even if spawn() drops the particle for having no life, so the loop ends.
        owed_ -= 1;
    }
    // A full emitter owes nothing more than the next particle: no burst once room is made.
    owed_ = std::min(owed_, 1.0);
}

double ParticleEmitter::spread()
{
    return random_.next() * 2 - 1;
}

// Draws for each channel even at zero variance, so changing a variance does not shift the random
// numbers that follow.
Color ParticleEmitter::spreadColor(Color base, Color variance)
{
    const float r = clamp01(base.r + variance.r * spread());
    const float g = clamp01(base.g + variance.g * spread());
    const float b = clamp01(base.b + variance.b * spread());
    const float a = clamp01(base.a + variance.a * spread());
    return {r, g, b, a};
}

void ParticleEmitter::spawn()
{
    // The order of the draws is part of the determinism: keep it.
    Particle p;
    p.life = settings.particleLifespan + settings.particleLifespanVariance * spread();
    p.x = settings.sourcePositionVariancex * spread();
    p.y = settings.sourcePositionVariancey * spread();
    const double angle = (settings.angle + settings.angleVariance * spread()) * std::numbers::pi / 180;
    const double speed = settings.speed + settings.speedVariance * spread();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.startColor = spreadColor(settings.startColor, settings.startColorVariance);
    p.finishColor = spreadColor(settings.finishColor, settings.finishColorVariance);
    p.startSize = std::max(0.0, settings.startParticleSize + settings.startParticleSizeVariance * spread());
    p.finishSize =
        std::max(0.0, settings.finishParticleSize + settings.finishParticleSizeVariance * spread());
    // Tested after all the draws, so a dropped particle uses up as many random numbers as a kept
    // one.
    if (p.life > 0) particles_.push_back(p);
}

Bounds ParticleEmitter::localBounds() const
{
    Bounds b;
    for (const Particle& p : particles_) {
        const double half = p.size() / 2;
        b.add(Point{p.x - half, p.y - half});
        b.add(Point{p.x + half, p.y + half});
    }
    return b;
}

std::optional<double> ParticleEmitter::property(std::string_view name) const
{
    // Settings come first: a name shared with DisplayObject would reach the setting.
    if (auto v = emitterSetting(settings, name)) return v;
    return DisplayObject::property(name);
}

bool ParticleEmitter::setProperty(std::string_view name, double value)
{
    return setEmitterSetting(settings, name, value) || DisplayObject::setProperty(name, value);
}

void ParticleEmitter::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (!texture_) return;
    const ImageRegion whole{0, 0, texture_->width(), texture_->height()};
    // Births are appended and removals keep the order, so older particles are drawn first.
    for (const Particle& p : particles_) {
        const double size = p.size();
        Color tint = p.color();
        tint.a = static_cast<float>(tint.a * alpha);
        if (size <= 0 || tint.a <= 0) continue;
        const double half = size / 2;
        paintRegion(painter, texture_, whole, {p.x - half, p.y - half, p.x + half, p.y + half}, toContent,
                    tint, blendMode);
    }
}

} // namespace engine
