/*
 * Draws single-particle emitters over a red ground in software and reads pixels back to tell
 * additive from normal blending. The helper builds each emitter and puts it into the fixture's
 * stage after the ground, so it is drawn on top. A second render then checks that the emitter's
 * scale and alpha carry over to its particle.
 */
#include "SdlFixture.h"
#include "engine/display/Rect.h"
#include "engine/particles/ParticleEmitter.h"
#include "tests/support/Pixels.h"

namespace {

class ParticleRenderTest : public SdlFixture
{
protected:
    // An emitter at (x, y) holding one still particle 20 units wide of `colour`.
    std::shared_ptr<engine::ParticleEmitter> oneParticle(double x, double y, engine::Color colour,
                                                         engine::BlendMode blend)
    {
        engine::EmitterSettings s;
        s.maxParticles = 1;
        s.particleLifespan = 100;
        // Equal start and finish values keep the particle's look the same at whatever age the long
        // advance leaves it.
        s.startColor = s.finishColor = colour;
        s.startParticleSize = s.finishParticleSize = 20;
        s.blend = blend;
        auto e =
            std::make_shared<engine::ParticleEmitter>(s, testsupport::solid(8, 8, {255, 255, 255, 255}), 1);
        e->x = x;
        e->y = y;
        e->advance(100000);
        stage.insert(e);
        return e;
    }
};

TEST_F(ParticleRenderTest, FlamesAddTheirColourToWhatLiesBelow)
{
    auto ground = stage.add<engine::Rect>(320, 240);
    ground->x = 160;
    ground->y = 120;
    ground->setFillColor(1, 0, 0);
    auto added = oneParticle(60, 60, {0, 0, 1, 1}, engine::BlendMode::add);
    // Half alpha adds 0.5 * 255, about 128 of green, and leaves the red beneath at 255.
    auto faint = oneParticle(160, 60, {0, 1, 0, 0.5f}, engine::BlendMode::add);
    auto plain = oneParticle(260, 60, {0, 0, 1, 1}, engine::BlendMode::normal);
    render();
    EXPECT_NEAR(at(60, 60).r, 255, 2);
    EXPECT_NEAR(at(60, 60).b, 255, 2) << "blue added onto red";
    EXPECT_NEAR(at(160, 60).r, 255, 2);
    EXPECT_NEAR(at(160, 60).g, 128, 2) << "alpha scales what is added";
    EXPECT_NEAR(at(260, 60).r, 0, 2) << "a normal blend covers the ground";
    EXPECT_NEAR(at(260, 60).b, 255, 2);
    EXPECT_NEAR(at(60, 75).b, 0, 2) << "the particle is 20 units wide";

    // The emitter's own transform and alpha apply to its particles.
    added->xScale = added->yScale = 2;
    // Twice the scale makes the particle 40 units wide, so it spans 40..80 and now reaches y = 75,
    // which the first render found free of blue.
    added->alpha = 0.5;
    render();
    EXPECT_NEAR(at(60, 75).b, 128, 2);
    EXPECT_NEAR(at(60, 75).r, 255, 2);
}

} // namespace
