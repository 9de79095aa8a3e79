#include "engine/media/SpriteAnimator.h"

namespace engine {

void SpriteAnimator::track(const std::shared_ptr<Sprite>& sprite)
{
    if (sprite) sprites_.push_back(sprite);
}

void SpriteAnimator::untrack(const Sprite* sprite)
{
    std::erase_if(sprites_, [sprite](const std::weak_ptr<Sprite>& w) {
        const std::shared_ptr<Sprite> held = w.lock();
        return !held || held.get() == sprite;
    });
}

void SpriteAnimator::advance(double ms)
{
    // One pass, each handle locked once: sprites destroyed or removed drop out, the others keep
    // their order. Advancing runs no callbacks, so nothing is tracked meanwhile.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const std::shared_ptr<Sprite> sprite = sprites_[i].lock();
        if (!sprite || sprite->removed()) continue;
        sprite->advance(ms);
        if (kept != i) sprites_[kept] = std::move(sprites_[i]);
        ++kept;
    }
    sprites_.resize(kept);
}

ListenerId SpriteAnimator::attach(Runtime& runtime)
{
    return runtime.addFrameListener([this](const FrameEvent& e) { advance(e.dt); });
}

} // namespace engine
