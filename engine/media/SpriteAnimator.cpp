#include "engine/media/SpriteAnimator.h"

#include <algorithm>

namespace engine {

void SpriteAnimator::track(const std::shared_ptr<Sprite>& sprite)
{
    if (sprite) sprites_.push_back(sprite);
}

void SpriteAnimator::advance(double ms)
{
    // Index loop: advancing runs no callbacks, but keep it safe against growth anyway.
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (auto sprite = sprites_[i].lock(); sprite && !sprite->removed()) sprite->advance(ms);
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) {
        auto sprite = w.lock();
        return !sprite || sprite->removed();
    });
}

ListenerId SpriteAnimator::attach(Runtime& runtime)
{
    return runtime.addFrameListener([this](const FrameEvent& e) { advance(e.dt); });
}

} // namespace engine
