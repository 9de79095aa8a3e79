/*
 * Gives the system clock's time since its epoch, floored to whole seconds.
 */
#include "game/shell/App.h"

#include <chrono>
#include <cmath>

namespace game {

double wallClockSeconds()
{
    using namespace std::chrono;
    return std::floor(duration<double>(system_clock::now().time_since_epoch()).count());
}

} // namespace game
