/*
 * Tells an owner that was never given from one destroyed or removed.
 */
#include "engine/runtime/Scheduled.h"

#include "engine/display/DisplayObject.h"

namespace engine {

bool OwnerRef::isGone() const
{
    if (!key_) return false;
    const auto owner = owner_.lock();
    return !owner || owner->removed();
}

} // namespace engine
