// Timed battle events and the quake, which throws light squads down the map to the road point
// below them.

#include "game/battle/hud/BattleHud.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/battle/world/SideFilter.h"
#include "game/shell/App.h"

#include <cmath>

namespace game {

void turnEvents(screenGame& b, double dt)
{
    std::vector<BattleEvent>& events = b.hud.events;
    // An action may add events; they join at the end and are first counted next frame.
    for (std::size_t i = events.size(); i-- > 0;) {
        if (i >= events.size()) continue;
        events[i].time -= dt;
        if (events[i].time >= 0) continue;
        const std::function<void()> act = std::move(events[i].act);
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        if (act) act();
    }
}

namespace {

std::string text(screenGame& b, const char* key)
{
    return b.hooks.get_txt ? b.hooks.get_txt(key) : key;
}

// A squad that finds no road point below falls to the bottom of the map and dies on landing.
std::shared_ptr<BattleNode> groundBelow(Squad& s)
{
    auto ground = std::make_shared<BattleNode>();
    ground->_id = "none";
    ground->x = s.x;
    ground->y = 1000;
    s.onLanding = [weak = std::weak_ptr<Squad>(s.shared_from_this())] {
        if (auto squad = weak.lock()) squad->takeDamage(squad->nano, dmg_type_true, "flydie", true, nullptr);
    };
    return ground;
}

} // namespace

void quakeStart(screenGame& b, int gid, bool same)
{
    if (passesSideFilter(b.player_gid, gid, same)) {
        const GamePlayer& player = b.game_players[static_cast<std::size_t>(b.player_gid)];
        const std::string light = player.light.value_or(b.app().login_obj.light);
        const std::string heavy = player.heavy.value_or(light);
        commanderRadioIn(b, text(b, "quake_incoming"), light, kQuakeMs);
        std::weak_ptr<screenGame> weak = std::static_pointer_cast<screenGame>(b.shared_from_this());
        b.hud.events.push_back({kQuakeMs - 1000, [weak, heavy] {
                                    if (auto battle = weak.lock())
                                        commanderRadioIn(*battle, text(*battle, "embrace_yourself"), heavy,
                                                         3000);
                                }});
    }
    b.hud.events.push_back({kQuakeMs, [&b, gid, same] { quakeDo(b, gid, same); }});
}

void quakeDo(screenGame& b, int gid, bool same)
{
    for (const std::shared_ptr<Squad>& s : std::vector<std::shared_ptr<Squad>>(b.units)) {
        if (s->dead || !passesSideFilter(s->gid, gid, same) || s->itype != "light") continue;
        if (s->act != "moving" && s->act != "idle") continue;
        BattleNode* under = getPointUnderMe(b, *s);
        const std::shared_ptr<BattleNode> landing = under ? b.nodePtr(*under) : groundBelow(*s);
        s->setAct("fly");
        s->vy = 0;
        // A node of the map is named by its id; the bare ground point travels with the path.
        s->path = {{landing->_id, under ? nullptr : landing}};
        s->setTar(landing);
        s->setDirByTar();
    }
}

BattleNode* getPointUnderMe(const screenGame& b, const Squad& s)
{
    BattleNode* best = nullptr;
    double bestD2 = 0;
    for (const auto& n : b.nodes) {
        if (n->dead || n->neighbors.empty() || n->y <= s.y) continue;
        const double dx = n->x - s.x, dy = n->y - s.y;
        if (std::abs(dy) <= std::abs(dx)) continue;
        const double d2 = dx * dx + dy * dy;
        if (!best || d2 < bestD2) {
            best = n.get();
            bestD2 = d2;
        }
    }
    return best;
}

} // namespace game
