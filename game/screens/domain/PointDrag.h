#pragma once

// The debug drag of mission points: a point follows the finger in picture units and, on
// release, its place is written into the map's document in the documents folder as domainX,
// domainY (-1..1 across the picture). The shipped copy is never written. The drag never claims
// the touch, so the pointer navigation still sees the release.

namespace game {

struct App;
class MissionPoint;
class ScreenDomain;

void addPointDrag(App& app, ScreenDomain& screen, MissionPoint& point);

// Writes the point's place into its document and saves the whole document (the write logs its
// outcome); false, with a log line, for a point without a document.
bool savePointPlace(App& app, const ScreenDomain& screen, MissionPoint& point);

} // namespace game
