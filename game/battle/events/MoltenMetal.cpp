// map21: two streams of molten metal pour down from the middle of the map, over and over.

#include "engine/runtime/Runtime.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/events/MapEvents.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

namespace game {

namespace {

struct Stream
{
    std::weak_ptr<screenGame> battle;
    std::weak_ptr<engine::Group> picture;
    engine::Point start;
    double dx = 0;                      // sideways drift of one pour
    long long delayLo = 0, delayHi = 0; // ms before each pour
};

// One pour from the start, 550 units down in 3000 ms; the next begins after a new delay.
void pour(const std::shared_ptr<Stream>& s)
{
    auto b = s->battle.lock();
    auto picture = s->picture.lock();
    if (!b || !picture || picture->removed()) return;
    picture->x = s->start.x;
    picture->y = s->start.y;
    engine::TransitionOptions o;
    o.delay = static_cast<double>(b->app().random.range(s->delayLo, s->delayHi));
    o.time = 3000;
    o.onComplete = [s] { pour(s); };
    b->runtime().transitions().to(picture, {{"x", s->start.x + s->dx}, {"y", s->start.y + 550}}, o);
}

void addStream(screenGame& b, MapEvent& event, double x, double dx, bool mirrored, long long lo, long long hi)
{
    auto picture = event.show(addPicture(b.app(), *b.overlayLayer, "maps/map21_metal.png"));
    blendPicture(*picture, engine::BlendMode::overlay);
    if (mirrored) picture->xScale = -1;
    auto s = std::make_shared<Stream>();
    s->battle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    s->picture = picture;
    s->start = {x, screenGame::kWorldHeight / 2 - 20};
    s->dx = dx;
    s->delayLo = lo;
    s->delayHi = hi;
    pour(s);
}

} // namespace

std::shared_ptr<MapEvent> buildMoltenMetal(screenGame& b)
{
    auto event = std::make_shared<MapEvent>();
    const double middle = screenGame::kWorldWidth / 2;
    addStream(b, *event, middle - 6, -16, false, 0, 100);
    addStream(b, *event, middle + 6, 16, true, 200, 400);
    return event;
}

} // namespace game
