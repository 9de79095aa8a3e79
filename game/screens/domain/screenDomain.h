#pragma once

// The domain screen ("src.screenDomain"): the domain's big picture with a mission point per map,
// the mission panel, the leader on its beam, the top bar and the navigation buttons.
//
//   show_domain(app, "jungle");   // or show_domain(app): the profile's domain
//
// Mission points live in the picture group, in picture units (the picture's own pixels, origin at
// its centre); the group is scaled by the fit scale `f` and stands bottom-aligned on the screen.

#include "game/screens/DomainPicture.h"
#include "game/shell/director/ScreenObj.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

struct App;
class MissionPanel;
class MissionPoint;

class ScreenDomain : public ScreenObj
{
public:
    explicit ScreenDomain(App& app) : app_(app) {}

    std::string domain;
    std::shared_ptr<engine::Group> pictureLayer, frontLayer;
    // The domain picture, and above it the leader, then the points (with the picture's place and
    // scale `f`).
    std::shared_ptr<engine::Group> pictureGroup, leaderLayer, pointsGroup;
    std::shared_ptr<engine::Group> leader; // the leader's portrait once it is made
    DomainPicture picture;
    double f = 1;
    // The points and the marker are drawn for a picture 1200 units wide; on a smaller picture
    // they shrink with it, so that they keep their share of the ground.
    double pointScale = 1;
    // The selection marker (two bracket sprites), moved onto the hovered point.
    std::shared_ptr<engine::Group> marker;
    std::vector<std::shared_ptr<engine::Sprite>> markerSprites;
    std::vector<std::shared_ptr<MissionPoint>> points;
    std::shared_ptr<MissionPanel> panel;
    // The reward line's amounts, the same for every mission of the domain.
    double loot = 0, exp = 0;

    // Builds the point of map N at the default place (x, y) (-1..1 across the picture); the
    // point is locked when the previous one has no star. True when map N has a star.
    bool addPoint(double x, double y, int n, bool previousHasStar, int index);

private:
    App& app_;
};

// "jungle" ... from the params, else the profile's domain, else "tech"; an id that names no
// domain is "tech" too.
std::string domainOfScreen(const App& app, const ScreenParams* params);

std::shared_ptr<ScreenObj> newScreenDomain(App& app, const ScreenParams* params);

} // namespace game
