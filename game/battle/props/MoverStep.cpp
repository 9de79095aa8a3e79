// The movers' step of one frame and the magnets' pull on the green particles.

#include "engine/Random.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/Train.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <cmath>

namespace game {

namespace {

constexpr double kW = screenGame::kWorldWidth, kH = screenGame::kWorldHeight;
// How far beyond the top and bottom edges a mover goes before it wraps.
constexpr double kWrapMargin = 30;

// Rising things come back at the bottom, falling ones above the top.
void wrapVertically(engine::DisplayObject& obj, engine::Random& random)
{
    if (obj.y < -kWrapMargin) obj.y = kH + kWrapMargin;
    if (obj.y > kH + kWrapMargin) obj.y = -static_cast<double>(random.range(30, 200));
}

// Steam shrinks every frame, fades once small and then starts again from the bottom; its glow
// takes its opacity, twice its size and its place.
void turnSteam(Mover& m, engine::Random& random)
{
    engine::DisplayObject& puff = *m.obj;
    puff.xScale *= 0.99;
    puff.yScale *= 0.99;
    if (puff.xScale < 0.1) puff.alpha *= 0.95;
    if (puff.alpha < 0.01) {
        puff.alpha = 1;
        puff.y = kH + 20;
        puff.x = randomWorldX(random);
        puff.xScale = puff.yScale = 1.0 / static_cast<double>(random.range(2, 5));
    }
    if (!m.light) return;
    m.light->alpha = puff.alpha;
    m.light->xScale = 2 * puff.xScale;
    m.light->yScale = 2 * puff.yScale;
    m.light->x = puff.x;
    m.light->y = puff.y;
}

// A plane or cloud that left the world re-enters its lane from either side at a new size k; a
// plane then flies at 2k, a cloud at k.
void reenterCrossing(Mover& m, engine::Random& random)
{
    engine::DisplayObject& obj = *m.obj;
    const double h = m.halfWidth;
    if (obj.x >= -h && obj.x <= kW + h) return;
    const double facing = random.next() < 0.5 ? 1 : -1;
    obj.x = facing > 0 ? -h : kW + h;
    obj.y = m.by;
    const double k = static_cast<double>(random.range(1, 3)) / 3;
    obj.xScale = facing * k;
    obj.yScale = k;
    m.vx = facing * (1 + m.base_speed) * k;
}

} // namespace

std::shared_ptr<Mover> addMover(screenGame& b, std::shared_ptr<engine::DisplayObject> obj, std::string utype)
{
    auto mover = std::make_shared<Mover>();
    mover->obj = std::move(obj);
    mover->utype = std::move(utype);
    b.scenery.movers.push_back(mover);
    return mover;
}

double randomWorldX(engine::Random& random)
{
    return static_cast<double>(random.range(0, static_cast<long long>(kW)));
}

void turnMovers(screenGame& b, double dt)
{
    engine::Random& random = b.app().random;
    auto& movers = b.scenery.movers;
    for (std::size_t i = movers.size(); i-- > 0;) {
        const std::shared_ptr<Mover> m = movers[i];
        engine::DisplayObject& obj = *m->obj;
        if (obj.removed()) {
            // The entries before it wait for the next frame.
            movers.erase(movers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        const double k = dt / 20;
        obj.x += m->vx * k;
        obj.y += m->vy * k;
        obj.rotation += m->vr * k;
        wrapVertically(obj, random);
        if (m->light) {
            m->light->x = obj.x;
            m->light->y = obj.y;
        }
        if (m->utype == "train")
            reenterTrainPastEdge(*m, random);
        else if (m->utype == "steam")
            turnSteam(*m, random);
        else if (m->utype == "plane" || m->utype == "cloud")
            reenterCrossing(*m, random);
    }
}

void pullParticles(screenGame& b, const BattleNode& magnet)
{
    engine::Random& random = b.app().random;
    for (const auto& m : b.scenery.movers) {
        if (m->utype != "particle") continue;
        engine::DisplayObject& p = *m->obj;
        const double dx = magnet.x - p.x, dy = magnet.y - p.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 2) {
            p.x = randomWorldX(random);
            p.y = kH + kWrapMargin;
            continue;
        }
        p.x += 2 * dx / d;
        p.y += 2 * dy / d;
    }
}

} // namespace game
