// map17: a hotel sign whose flash plays at once and again at every touch once it has ended.

#include "engine/display/Sprite.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/events/MapEvents.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"

namespace game {

std::shared_ptr<MapEvent> buildHotelSign(screenGame& b)
{
    auto event = std::make_shared<MapEvent>();
    auto sign = event->show(b.gfxLower->add<engine::Group>());
    sign->x = screenGame::kWorldWidth / 2;
    sign->y = screenGame::kWorldHeight / 2 - 120;
    addPicture(b.app(), *sign, "maps/map17_sign.png");
    auto flash = addGfxByID(b.app(), *sign, 0, 0, "sign_hotel_blick");
    blendPicture(*addPicture(b.app(), *sign, "maps/map17_sign_light.png"), engine::BlendMode::overlay);
    // The touch goes on to the battle: the sign never stops a selection or a scroll.
    sign->addTouchListener([weak = std::weak_ptr<engine::Sprite>(flash)](const engine::TouchEvent&) {
        if (auto f = weak.lock(); f && !f->isPlaying()) f->play();
        return false;
    });
    return event;
}

} // namespace game
