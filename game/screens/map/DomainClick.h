#pragma once

// What a click on a world-map domain does: the intro on the first visit (free), the first
// mission's story and battle for 10 energy while the domain has no win, else the zoom into the
// domain screen.

#include <string>

namespace game {

struct App;
class ScreenMap;
class DomainEntry;

void clickDomain(App& app, ScreenMap& screen, DomainEntry& entry);

// The entry grows to the place and size at which the domain screen shows its picture, the
// others fade out; then the domain screen opens (at once, from the world map).
void zoomIntoDomain(App& app, ScreenMap& screen, DomainEntry& entry);

} // namespace game
