/*
 * Tests particle emitters from the settings file to the moving particles. Settings are parsed from
 * JSON or built in code, an emitter turns them into births, and advance() takes milliseconds and
 * ages, moves and retires what is alive. Births come at the rate of maxParticles divided by the
 * lifespan in seconds, and many expected counts follow from that. Most emitter tests call
 * advance() directly, while the loader tests also go through a runtime whose clock has to be moved
 * before each step.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/Log.h"
#include "engine/particles/EmitterLoader.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using engine::EmitterSettings;
using engine::ParticleEmitter;

// One particle at a time, born at the origin, standing still, living `life` seconds.
EmitterSettings still(double life = 10)
{
    EmitterSettings s;
    s.maxParticles = 1;
    s.particleLifespan = life;
    s.startColor = s.finishColor = {1, 1, 1, 1};
    s.startParticleSize = s.finishParticleSize = 10;
    s.textureFileName = "dot.png";
    return s;
}

// The texture is made in memory, so the file name in the settings is never looked up here. The
// default seed is fixed to keep runs repeatable.
std::shared_ptr<ParticleEmitter> emitter(EmitterSettings s, std::uint64_t seed = 7)
{
    return std::make_shared<ParticleEmitter>(std::move(s), testsupport::solid(4, 4, {255, 255, 255, 255}),
                                             seed);
}

// Advances in frames of 1/16 s, a binary fraction, so ages and counts come out exact.
void run(ParticleEmitter& e, double seconds)
{
    // The product is cut to a whole number of frames: 0.25 s gives 4 calls and 1 s gives 16.
    for (int i = 0; i < static_cast<int>(seconds * 16); ++i) e.advance(62.5);
}

// Reads the real resource file, so a change to the flame's values has to be repeated here.
TEST(EmitterSettingsTest, ReadsTheShippedFlameFile)
{
    std::string error;
    const auto s =
        engine::readEmitterFile(std::filesystem::path(OD_RESOURCES) / "big_orange_flame.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->maxParticles, 160);
    EXPECT_DOUBLE_EQ(s->duration, -1);
    EXPECT_DOUBLE_EQ(s->particleLifespan, 0.7);
    EXPECT_DOUBLE_EQ(s->particleLifespanVariance, 0.25);
    EXPECT_DOUBLE_EQ(s->angle, 270);
    EXPECT_DOUBLE_EQ(s->angleVariance, 18);
    EXPECT_DOUBLE_EQ(s->speed, 70);
    EXPECT_DOUBLE_EQ(s->speedVariance, 25);
    EXPECT_DOUBLE_EQ(s->sourcePositionVariancex, 12);
    EXPECT_DOUBLE_EQ(s->sourcePositionVariancey, 4);
    EXPECT_DOUBLE_EQ(s->gravityx, 0);
    EXPECT_DOUBLE_EQ(s->gravityy, -60);
    EXPECT_EQ(s->startColor, (engine::Color{1.0f, 0.62f, 0.18f, 0.9f}));
    EXPECT_EQ(s->startColorVariance, (engine::Color{0, 0.1f, 0.05f, 0.1f}));
    EXPECT_EQ(s->finishColor, (engine::Color{0.9f, 0.16f, 0, 0}));
    EXPECT_EQ(s->finishColorVariance, (engine::Color{0.05f, 0.05f, 0, 0}));
    EXPECT_DOUBLE_EQ(s->startParticleSize, 40);
    EXPECT_DOUBLE_EQ(s->finishParticleSizeVariance, 5);
    EXPECT_EQ(s->blend, engine::BlendMode::add) << "source alpha, one";
    EXPECT_EQ(s->textureFileName, "big_orange_flame.png");
}

// An excessive maxParticles is lowered to the engine's cap instead of failing the file. Access by
// name works for numeric fields, down to single colour channels; text fields and NaN are refused.
TEST(EmitterSettingsTest, FieldsByNameAndCaps)
{
    std::string error;
    auto s = engine::parseEmitterSettings(R"({"maxParticles": 50000, "textureFileName": "a.png"})", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->maxParticles, engine::kMaxLiveParticles);
    EXPECT_EQ(s->blend, engine::BlendMode::normal);

    EXPECT_TRUE(engine::setEmitterSetting(*s, "startColorGreen", 0.25));
    EXPECT_FLOAT_EQ(s->startColor.g, 0.25f);
    EXPECT_TRUE(engine::setEmitterSetting(*s, "gravityy", 4));
    EXPECT_EQ(engine::emitterSetting(*s, "gravityy"), 4);
    EXPECT_FALSE(engine::setEmitterSetting(*s, "textureFileName", 1));
    EXPECT_FALSE(engine::setEmitterSetting(*s, "speed", NAN));
    EXPECT_FALSE(engine::emitterSetting(*s, "configName"));
}

// The loader is constructed from dir, images and seeds, so these must stay declared above it; they
// are also destroyed after it.
class EmitterLoaderTest : public testing::Test
{
protected:
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    testsupport::TempDir dir;
    engine::ImageFiles images;
    engine::Random seeds{3};
    engine::EmitterLoader loader{dir.path(), images, seeds};
    engine::LogCapture logs;
};

TEST_F(EmitterLoaderTest, UnusableFilesGiveSilentEmittersWithOneLogLine)
{
    // With a texture that really loads, the other cases cannot fail merely for want of an image.
    ASSERT_TRUE(engine::savePng(*testsupport::solid(2, 2, {255, 255, 255, 255}), dir / "dot.png"));
    // These are the members of a valid object without its braces, so a case can wrap them and add
    // a single flaw.
    const std::string good = R"("maxParticles": 10, "particleLifespan": 1, "textureFileName": "dot.png")";
    struct Case
    {
        const char* file;
        std::string text; // empty: the file is not written
        const char* why;
    } cases[] = {
        {"missing.json", "", "no such file"},
        {"cut.json", "{" + good, "not JSON"},
        {"list.json", "[1, 2]", "not a JSON object"},
        {"deep.json", "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "," + good + "}",
         "nested too deeply"},
        {"text.json", "{\"speed\": \"fast\", " + good + "}", "speed is not a number"},
        {"none.json", R"({"maxParticles": 0, "textureFileName": "dot.png"})", "maxParticles"},
        {"radial.json", "{\"emitterType\": 1, " + good + "}", "emitterType 1 is not supported"},
        {"notexture.json", R"({"maxParticles": 10})", "textureFileName"},
        {"escape.json", R"({"maxParticles": 10, "textureFileName": "../dot.png"})", "textureFileName"},
        {"lost.json", R"({"maxParticles": 10, "textureFileName": "gone.png"})", "gone.png cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.text.empty()) write(c.file, c.text);
        // Clearing here makes the count of one below cover both emitters of this case and nothing
        // from the case before.
        logs.clear();
        auto first = loader.newEmitter(c.file);
        auto second = loader.newEmitter(c.file);
        ASSERT_TRUE(first && second);
        // A bad file still yields an emitter object, so callers need no null check; it simply
        // never produces particles, however far it is advanced.
        EXPECT_FALSE(first->canEmit());
        first->advance(5000);
        EXPECT_TRUE(first->particles().empty());
        EXPECT_EQ(logs.count("particles: "), 1u) << "one line per file, not per emitter";
        EXPECT_TRUE(logs.contains(c.why)) << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
    EXPECT_EQ(loader.tracked(), 0u);

    write("good.json", "{" + good + "}");
    logs.clear();
    auto working = loader.newEmitter("good.json");
    EXPECT_TRUE(working->canEmit());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(EmitterLoaderTest, ShippedFlameBurnsUpwardsWithinItsCapAndFollowsTheFrames)
{
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt(clock); // outlives the loader attached to it
    engine::EmitterLoader shipped(OD_RESOURCES, images, seeds);
    shipped.attach(rt);
    auto flame = shipped.newEmitter("big_orange_flame.json");
    ASSERT_TRUE(flame->canEmit()) << "the build generates the texture beside the file";
    rt.stage().insert(flame);
    for (int i = 0; i < 48; ++i) {
        // A manual clock stands still by itself, so it has to be moved before each step for the
        // step to see any time pass.
        clock->advance(engine::kFrameMs);
        rt.step();
    }
    const auto& ps = flame->particles();
    // Besides showing that the flame is burning, this keeps the division by ps.size() below away
    // from zero.
    ASSERT_GT(ps.size(), 100u);
    EXPECT_LE(ps.size(), 160u);
    // Adds up the vertical speeds; the division by the count follows in the check. Up is negative:
    // particles leave at about -70, and a gravityy of -60 makes them faster still.
    const double meanVy =
        std::accumulate(ps.begin(), ps.end(), 0.0, [](double a, auto& p) { return a + p.vy; });
    EXPECT_LT(meanVy / ps.size(), -50) << "angle 270 and a negative gravityy rise on screen";

    // Settings are transition properties by their file names.
    rt.transitions().to(flame, {{"speed", 20}, {"gravityy", 4}}, engine::TransitionOptions{500});
    // The steps must carry the clock past the transition's 500 ms, so 13 of them suffice only
    // while a frame lasts at least about 38.5 ms.
    for (int i = 0; i < 13; ++i) {
        clock->advance(engine::kFrameMs);
        rt.step();
    }
    EXPECT_DOUBLE_EQ(flame->settings.speed, 20);
    EXPECT_DOUBLE_EQ(flame->settings.gravityy, 4);

    // A removed emitter is no longer advanced.
    flame->removeSelf();
    // The local handle keeps the emitter alive after its removal, so an unchanged particle count
    // can be read as proof that it was left alone.
    const auto before = flame->particles().size();
    clock->advance(engine::kFrameMs);
    rt.step();
    EXPECT_EQ(flame->particles().size(), before);
    EXPECT_EQ(shipped.tracked(), 0u);
}

TEST(ParticleEmitterTest, KeepsNoMoreThanItsCapAlive)
{
    auto s = still(100);
    s.maxParticles = 5;
    auto e = emitter(s);
    // The frame lasts 1000 s and the rate is 5 / 100 = 0.05 a second, so 50 births fall due while
    // only 5 may live. Nothing dies in the 10 s after that, as a life lasts 100 s.
    e->advance(1e6); // one enormous frame
    EXPECT_EQ(e->particles().size(), 5u);
    run(*e, 10);
    EXPECT_EQ(e->particles().size(), 5u);

    ASSERT_TRUE(e->setProperty("maxParticles", 1e9));
    EXPECT_EQ(e->capacity(), engine::kMaxLiveParticles);
    // Writing to settings directly bypasses setProperty, so advance() has to apply the cap as
    // well; 1 << 20 asks for 1048576 particles.
    e->settings.maxParticles = 1 << 20;
    e->settings.particleLifespan = 1;
    e->advance(1e6);
    EXPECT_EQ(e->particles().size(), static_cast<std::size_t>(engine::kMaxLiveParticles));
}

TEST(ParticleEmitterTest, StopEndsEmissionStartResumesItDurationStopsByItself)
{
    auto s = still(0.5);
    s.maxParticles = 8; // 16 a second: one a frame
    auto e = emitter(s);
    EXPECT_TRUE(e->isActive());
    // After 1 s births and deaths balance at 16 a second with lives of 0.5 s, which leaves 8
    // alive.
    run(*e, 1);
    EXPECT_EQ(e->particles().size(), 8u);

    e->stop();
    EXPECT_FALSE(e->isActive());
    // Four frames without births let the 4 oldest particles expire, and the other 4 remain.
    run(*e, 0.25);
    EXPECT_EQ(e->particles().size(), 4u) << "the living keep ageing";
    run(*e, 0.5);
    EXPECT_TRUE(e->particles().empty());

    e->start();
    run(*e, 0.25);
    EXPECT_EQ(e->particles().size(), 4u);

    e->stop();
    // Empties the emitter, so that the last check concerns only particles born under the new
    // duration.
    run(*e, 1);
    e->settings.duration = 0.25;
    e->start();
    // Emission lasts 0.25 s at most and a life 0.5 s, so everything is over by about 0.75 s, well
    // inside this second.
    run(*e, 1);
    EXPECT_FALSE(e->isActive()) << "a duration stops the emitter";
    EXPECT_TRUE(e->particles().empty());
}

TEST(ParticleEmitterTest, DirectionsFollowTheScreenAxes)
{
    const struct
    {
        // Angles are in degrees, with 0 pointing right and 90 pointing down, because y grows
        // downwards on screen. 270 and -90 are the same direction.
        double angle, vx, vy;
    } cases[] = {{0, 100, 0}, {90, 0, 100}, {270, 0, -100}, {-90, 0, -100}, {180, -100, 0}};
    for (const auto& c : cases) {
        auto s = still(1);
        s.angle = c.angle;
        s.speed = 100;
        auto e = emitter(s);
        e->advance(1000);
        ASSERT_EQ(e->particles().size(), 1u);
        // The tolerance is for sine and cosine, which do not give an exact zero at angles such as
        // 90 or 180 degrees.
        EXPECT_NEAR(e->particles()[0].vx, c.vx, 1e-9) << c.angle;
        EXPECT_NEAR(e->particles()[0].vy, c.vy, 1e-9) << c.angle;
    }
}

TEST(ParticleEmitterTest, GravityAcceleratesAndColourAndSizeGoFromStartToFinish)
{
    auto s = still(1);
    s.gravityx = -40;
    s.gravityy = 100;
    s.startColor = {1, 0, 0, 1};
    s.finishColor = {0, 0, 1, 0};
    s.startParticleSize = 10;
    s.finishParticleSize = 30;
    auto e = emitter(s);
    e->advance(1000); // the first particle is born
    ASSERT_EQ(e->particles().size(), 1u);
    // The untouched start colour shows that a particle born in this frame has age 0, so the half
    // second that follows is its whole age.
    EXPECT_EQ(e->particles()[0].color(), (engine::Color{1, 0, 0, 1}));

    run(*e, 0.5);
    ASSERT_EQ(e->particles().size(), 1u);
    // A reference into the emitter's own particles, so the emitter must not be advanced again
    // while p is in use.
    const engine::Particle& p = e->particles()[0];
    EXPECT_NEAR(p.vx, -20, 1e-9);
    EXPECT_NEAR(p.vy, 50, 1e-9);
    // The exact fall is 12.5 and the tolerance 1.875. Moving in 8 steps of 1/16 s gives about
    // 14.06 if the speed is updated before the position and 10.94 if after, 1.56 off either way,
    // so both orders pass.
    EXPECT_NEAR(p.y, 0.5 * 100 * 0.25, 0.15 * 12.5) << "close to g t^2 / 2, whatever the frame split";
    EXPECT_NEAR(p.x, -0.5 * 40 * 0.25, 0.15 * 5);
    const engine::Color half = p.color();
    EXPECT_NEAR(half.r, 0.5, 1e-6);
    EXPECT_NEAR(half.g, 0, 1e-6);
    EXPECT_NEAR(half.b, 0.5, 1e-6);
    EXPECT_NEAR(half.a, 0.5, 1e-6);
    // Half of the life has passed, so the size is midway between 10 and 30, just as the colour is
    // midway between its two ends.
    EXPECT_NEAR(p.size(), 20, 1e-6);
}

TEST(ParticleEmitterTest, VariancesStayWithinTheirRangeAndOneSeedRepeatsItself)
{
    auto s = still(1);
    s.maxParticles = 200;
    s.particleLifespanVariance = 0.25;
    s.angle = 270;
    s.angleVariance = 10;
    s.speed = 100;
    s.speedVariance = 20;
    s.sourcePositionVariancex = 5;
    s.sourcePositionVariancey = 2;
    s.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
    s.startColorVariance = {0.2f, 0, 0, 0};
    auto a = emitter(s, 11), b = emitter(s, 11), other = emitter(s, 12);
    // The rate is 200 a second, so a frame of 1/24 s brings about 8 births, enough for the check
    // of more than 5.
    for (auto* e : {a.get(), b.get(), other.get()}) e->advance(1000.0 / 24);
    ASSERT_GT(a->particles().size(), 5u);
    for (const auto& p : a->particles()) {
        EXPECT_LE(std::abs(p.x), 5);
        EXPECT_LE(std::abs(p.y), 2) << "born this frame: not moved yet";
        EXPECT_GE(p.life, 0.75);
        EXPECT_LE(p.life, 1.25);
        // A variance reaches to both sides of its base value, so a speed of 100 with a variance of
        // 20 lies between 80 and 120.
        const double speed = std::hypot(p.vx, p.vy);
        EXPECT_GE(speed, 80 - 1e-9);
        EXPECT_LE(speed, 120 + 1e-9);
        // atan2 returns -180 to 180 degrees, so upward directions come out near -90; adding 360
        // brings them to 270, where the setting can be compared.
        const double angle = std::atan2(p.vy, p.vx) * 180 / 3.14159265358979 + 360;
        EXPECT_NEAR(angle, 270, 10 + 1e-6);
        EXPECT_NEAR(p.startColor.r, 0.5, 0.2 + 1e-6);
        // Green has no variance and must therefore match exactly, unlike red.
        EXPECT_EQ(p.startColor.g, 0.5f);
    }
    // The frames vary by 0, 1 or 2 ms, the same for all three emitters. Together they last 1280
    // ms, longer than the longest life of 1250 ms, so the particles compared below are later
    // births and not the first batch.
    for (int i = 0; i < 30; ++i)
        for (auto* e : {a.get(), b.get(), other.get()}) e->advance(1000.0 / 24 + i % 3);
    // Equal sizes are required before the loop, which uses one index for both emitters.
    ASSERT_EQ(a->particles().size(), b->particles().size());
    for (std::size_t i = 0; i < a->particles().size(); ++i) {
        EXPECT_EQ(a->particles()[i].x, b->particles()[i].x);
        EXPECT_EQ(a->particles()[i].vy, b->particles()[i].vy);
    }
    EXPECT_NE(a->particles()[0].x, other->particles()[0].x) << "another seed, other particles";
}

} // namespace
