#include "engine/runtime/ListenerList.h"

namespace engine {

ListenerId nextListenerId()
{
    // Ids only need to be unique; listeners are registered on the game's one thread.
    static ListenerId last = 0;
    return ++last;
}

} // namespace engine
