// The domain's ambience (industrial steam, jungle rain) and the green particles every magnet brings.

#include "engine/Random.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

namespace game {

namespace {

constexpr int kSteamPuffs = 30, kRaindrops = 200, kMagnetParticles = 10;

double randomWorldY(engine::Random& random)
{
    return static_cast<double>(random.range(0, static_cast<long long>(screenGame::kWorldHeight)));
}

// A round glow under a mover, lightening what lies below it.
std::shared_ptr<engine::Group> addGlow(screenGame& b, engine::Color colour, double alpha)
{
    auto glow = addPicture(b.app(), *b.ambientLayer, "image/masks/round.png");
    blendPicture(*glow, engine::BlendMode::screen, colour);
    glow->alpha = alpha;
    return glow;
}

} // namespace

// Puffs rise from below the bottom edge, shrink and fade, then start again (the mover step).
void addIndustrialSteam(screenGame& b)
{
    engine::Random& random = b.app().random;
    for (int i = 0; i < kSteamPuffs; ++i) {
        const double x = randomWorldX(random);
        const double y = screenGame::kWorldHeight + static_cast<double>(random.range(10, 200));
        // turnSteam copies opacity and doubled scale from the puff at each step, so the values
        // given here hold only until the first one.
        auto glow = addGlow(b, {1, 1, 0, 1}, 0.2);
        glow->xScale = glow->yScale = 0.5;
        glow->x = x;
        glow->y = y;
        auto puff = addPicture(b.app(), *b.ambientLayer, "maps/particle_industrial.png", x, y);
        // Sizes run from a half down to a fifth: a draw of 4 gives 0.25.
        puff->xScale = puff->yScale = 1.0 / static_cast<double>(random.range(2, 5));
        auto mover = addMover(b, puff, "steam");
        // Half a unit per 20 ms, or 25 units upward a second.
        mover->vy = -0.5;
        mover->light = glow;
    }
}

// At 12 units per 20 ms a drop falls 600 units a second and crosses the world's height in about
// 1.7 seconds. wrapVertically then puts it back above the top, so the same drops serve for the
// whole battle.
void addRain(screenGame& b)
{
    engine::Random& random = b.app().random;
    for (int i = 0; i < kRaindrops; ++i) {
        const double x = randomWorldX(random);
        addMover(b, addPicture(b.app(), *b.rainLayer, "maps/rain2.png", x, randomWorldY(random)), "rain")
            ->vy = 12;
    }
}

// Each call adds a new set, even for an id that already has one.
void addParticles(screenGame& b, const std::string& magnetId)
{
    engine::Random& random = b.app().random;
    for (int i = 0; i < kMagnetParticles; ++i) {
        auto glow = addGlow(b, {0, 1, 0, 1}, 0.4);
        const double x = randomWorldX(random);
        const double y = randomWorldY(random);
        auto particle = addPicture(b.app(), *b.ambientLayer, "maps/particle_green.png", x, y);
        blendPicture(*particle, engine::BlendMode::multiply);
        particle->rotation = static_cast<double>(random.range(1, 360));
        glow->x = x;
        glow->y = y;
        auto mover = addMover(b, particle, "particle");
        mover->vy = -1;
        mover->vr = 1;
        mover->light = glow;
        // The id matters for removal only: pullParticles draws every particle, whichever magnet
        // brought it.
        mover->magnet = magnetId;
    }
}

// Does nothing for an id without particles. Both pictures are removed before the entry is erased,
// because afterwards the movers list no longer leads to them.
void removeParticlesOf(screenGame& b, const std::string& magnetId)
{
    std::erase_if(b.scenery.movers, [&](const std::shared_ptr<Mover>& m) {
        if (m->utype != "particle" || m->magnet != magnetId) return false;
        if (m->obj) m->obj->removeSelf();
        if (m->light) m->light->removeSelf();
        return true;
    });
}

} // namespace game
