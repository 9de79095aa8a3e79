#pragma once

// SpriteAnimator: advances the sprites it tracks by each frame's milliseconds. Attach it to
// the runtime before the game's own frame listeners, so they see this frame's animation
// state (the battle's rules react to sequences ending). It holds sprites weakly and drops
// those that were destroyed or removed.

#include "engine/display/Sprite.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <vector>

namespace engine {

class SpriteAnimator
{
public:
    void track(const std::shared_ptr<Sprite>& sprite);
    // Stops advancing the sprite: its owner advances it by a clock of its own.
    void untrack(const Sprite* sprite);
    void advance(double ms);
    // Adds a frame listener that calls advance(dt); returns its token.
    ListenerId attach(Runtime& runtime);
    std::size_t tracked() const { return sprites_.size(); }

private:
    std::vector<std::weak_ptr<Sprite>> sprites_;
};

} // namespace engine
