#pragma once

// The experience a commander earned in a battle, counted up on the end overlay: the portrait, the
// gain "+<n> XP" and "<shown>/<threshold>" counting one point every third frame once the overlay
// has faded in. The whole gain is stored in the commander's experience counter at once; the count
// only shows it. A count that reaches the level's threshold stops one below it and hands over to
// the level-up mark (the portrait brightens, then its shy picture and "level_up" replace it).
//
//   addExperienceCount(battle, *overlay, "l2", 10, 1, W / 2, H / 2 - 20 * sg);
//
// Each count (and each mark) holds one of the overlay's `event_counter` until it ends.

#include <memory>
#include <string>

namespace engine {
class Group;
class Text;
} // namespace engine

namespace game {

class EndOverlay;
class screenGame;

struct ExperienceCount
{
    std::string id;
    double amount = 0; // still to count
    int index = 1;     // 1, 2 in the order made; delays the mark by index x 500 ms
    double shown = 0;
    double threshold = 0;
    bool levelUpDue = false;
    long long countedFrames = 0;
    std::shared_ptr<engine::Group> portrait; // masked; holds the picture's holder
    std::shared_ptr<engine::Text> gain, progress;
};

std::shared_ptr<ExperienceCount> addExperienceCount(screenGame& battle, EndOverlay& overlay,
                                                    const std::string& id, double amount, int index, double x,
                                                    double y);

} // namespace game
