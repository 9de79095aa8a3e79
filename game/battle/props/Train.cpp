/*
 * Builds a train as one group, so moving or mirroring the group carries the engine and its wagons
 * along. The mover keeps the wagons, the speed and the distance `w`; reenterTrainPastEdge tests
 * the position against `w`, and on each re-entry drawWagons sets a new one.
 */
#include "game/battle/props/Train.h"

#include "engine/Random.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"

namespace game {

namespace {

constexpr double kSpeed = 8;
constexpr double kNoWagonsRun = 2700;

} // namespace

std::shared_ptr<Mover> addTrain(screenGame& b, double x, double y)
{
    auto group = b.propsLayer->add<engine::Group>();
    group->x = x;
    group->y = y;
    auto engineCar = addPicture(b.app(), *group, "maps/train1.png");
    engineCar->y = -engineCar->height() / 2;
    auto mover = addMover(b, group, "train");
    for (int j = 1; j <= 4; ++j) {
        auto wagon = addPicture(b.app(), *group, "maps/train2.png");
        // Half the engine, then j - 1 whole wagons and half of this one: with an engine 200 wide
        // and wagons 100 wide, wagon 1 sits at -150 and wagon 2 at -250.
        wagon->x = -engineCar->width() / 2 - wagon->width() * (2 * j - 1) / 2;
        wagon->y = -wagon->height() / 2;
        mover->wagons[static_cast<std::size_t>(j - 1)] = wagon;
    }
    mover->base_speed = kSpeed;
    mover->vx = kSpeed;
    mover->w = kNoWagonsRun;
    return mover;
}

void drawWagons(Mover& train, engine::Random& random)
{
    for (const auto& wagon : train.wagons) wagon->isVisible = true;
    train.w = kNoWagonsRun;
    for (int j = 4; j >= 1; --j) {
        if (random.next() < 0.5) {
            train.wagons[static_cast<std::size_t>(j - 1)]->isVisible = false;
            continue;
        }
        // Wagons in front of the last one kept stay visible, so the row has no gaps. Keeping wagon
        // 2 gives 1500; keeping wagon 4 gives 2700.
        train.w = 300 + 600 * j;
        break;
    }
}

bool reenterTrainPastEdge(Mover& train, engine::Random& random)
{
    engine::DisplayObject& obj = *train.obj;
    if (obj.x >= -train.w && obj.x <= screenGame::kWorldWidth + train.w) return false;
    const double facing = random.next() < 0.5 ? 1 : -1;
    // 200 outside the edge is within the smallest `w`, 900 for one wagon, so the next check does
    // not send the train round again.
    obj.x = facing > 0 ? -200 : screenGame::kWorldWidth + 200;
    obj.xScale = facing;
    drawWagons(train, random);
    train.vx = train.base_speed * facing;
    return true;
}

} // namespace game
