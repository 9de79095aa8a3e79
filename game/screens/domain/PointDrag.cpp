/*
 * Lets a mission point be dragged by touch and stores where it was dropped. A touch that begins on
 * the point starts a second listener on the runtime, which follows that finger until it lifts and
 * then removes itself. Places pass from screen units to picture units during the drag and to -1..1
 * on saving.
 */
#include "game/screens/domain/PointDrag.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/MapName.h"
#include "game/lib/ombrel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/shell/App.h"

namespace game {

namespace {

// Follows one finger until it lifts, then saves the place. Ends early when the point goes.
void followFinger(App& app, const std::weak_ptr<ScreenDomain>& weakScreen,
                  const std::weak_ptr<MissionPoint>& weakPoint, int finger)
{
    engine::Runtime& runtime = *app.runtime;
    // The listener must be able to remove itself, but its id exists only after it was added. The
    // shared cell is captured first and filled by the assignment.
    auto token = std::make_shared<engine::ListenerId>();
    *token = runtime.addTouchListener(
        [&app, &runtime, weakScreen, weakPoint, finger, token](const engine::TouchEvent& e) {
            auto screen = weakScreen.lock();
            auto point = weakPoint.lock();
            if (!screen || !point || point->removed()) {
                runtime.removeListener(*token);
                return false;
            }
            // Other fingers are ignored, so a second touch cannot pull the point away.
            if (e.id != finger || e.phase == engine::TouchPhase::began) return false;
            const engine::Group& picture = *screen->pictureGroup;
            // Undoes the group's position and scale: with the group at 500 and f 0.5, a finger at
            // 600 gives x 200.
            point->x = (e.x - picture.x) / screen->f;
            point->y = (e.y - picture.y) / screen->f;
            if (e.phase == engine::TouchPhase::ended || e.phase == engine::TouchPhase::cancelled) {
                runtime.removeListener(*token);
                savePointPlace(app, *screen, *point);
            }
            return false;
        });
}

} // namespace

void addPointDrag(App& app, ScreenDomain& screen, MissionPoint& point)
{
    std::weak_ptr<ScreenDomain> weakScreen =
        std::static_pointer_cast<ScreenDomain>(screen.shared_from_this());
    std::weak_ptr<MissionPoint> weakPoint = std::static_pointer_cast<MissionPoint>(point.shared_from_this());
    point.addTouchListener([&app, weakScreen, weakPoint](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::began) followFinger(app, weakScreen, weakPoint, e.id);
        return false;
    });
}

// Reverses the placing in addMissionPoint: x 500 in a picture 2000 wide is stored as 0.5. The
// document's other keys are kept.
bool savePointPlace(App& app, const ScreenDomain& screen, MissionPoint& point)
{
    if (!point.map_obj || !isMapName(point.map_name)) {
        engine::log("point of " + point.map_name + " has no map document: its place is not saved");
        return false;
    }
    (*point.map_obj)["domainX"] = point.x * 2 / screen.picture.width;
    (*point.map_obj)["domainY"] = point.y * 2 / screen.picture.height;
    saveFile(app, point.map_name + ".json", point.map_obj->dump(2));
    return true;
}

} // namespace game
