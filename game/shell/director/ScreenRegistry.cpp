/*
 * Keeps screen constructors by module name; adding a name again replaces its constructor, and find
 * returns a pointer into the map itself.
 */
#include "game/shell/director/ScreenRegistry.h"

namespace game {

void ScreenRegistry::add(const std::string& module, ScreenConstructor constructor)
{
    constructors_[module] = std::move(constructor);
}

const ScreenConstructor* ScreenRegistry::find(const std::string& module) const
{
    const auto it = constructors_.find(module);
    return it == constructors_.end() ? nullptr : &it->second;
}

} // namespace game
