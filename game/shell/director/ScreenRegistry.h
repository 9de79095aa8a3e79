#pragma once

#include "game/shell/director/ScreenObj.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

struct App;

// A screen module's constructor: params are absent when the switch gave none.
using ScreenConstructor = std::function<std::shared_ptr<ScreenObj>(App&, const ScreenParams*)>;

// Screen modules by their module name ("src.screenMenu", "src.screenGame" ...).
class ScreenRegistry
{
public:
    void add(const std::string& module, ScreenConstructor constructor);
    // Null when no constructor is registered under that name.
    const ScreenConstructor* find(const std::string& module) const;

private:
    std::map<std::string, ScreenConstructor> constructors_;
};

} // namespace game
