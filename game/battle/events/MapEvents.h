#pragma once

// The scripted events of a few campaign maps, chosen by the map's name: animated scenery, special
// enemy squads, reinforcements announced over the radio, flames, a sign that flashes when touched
// and a sign that falls and crushes the squads beneath it.
//
//   runMapEvents(battle, "map19");   // end of the map loading: checks the event's nodes, builds it
//   cancelMapEvent(battle);          // the loaded map's event ends (clearScenery calls it)
//
// An event keeps what it needs in a MapEvent held by the battle's scenery; its callbacks (timers,
// transitions, a squad's landing or death) hold it weakly, so once it is dropped they do nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace game {

class screenGame;

struct MapEvent : std::enable_shared_from_this<MapEvent>
{
    virtual ~MapEvent() = default;
    std::string map_name;
    // The per-frame step, installed as the battle's `turnMapEvent` when set.
    std::function<void(double dt)> turn;
    // What the event put on the world; removed when the event is cancelled.
    std::vector<std::weak_ptr<engine::DisplayObject>> shown;

    template <class T> std::shared_ptr<T> show(std::shared_ptr<T> object)
    {
        shown.push_back(object);
        return object;
    }
};

// Builds the event of the map, if it has one and, in editor mode, is built there. An event whose
// fixed nodes are missing from the loaded map is not built (one log line).
void runMapEvents(screenGame& battle, const std::string& map_name);
// Removes what the event showed, unsets `turnMapEvent` and drops the event.
void cancelMapEvent(screenGame& battle);
// Gives the battle's event its per-frame step (at most one event owns `turnMapEvent`).
void setMapEventTurn(screenGame& battle, MapEvent& event, std::function<void(double dt)> turn);

} // namespace game
