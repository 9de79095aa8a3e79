// The engine services the entry script brings up for the screens: the particle-emitter loader
// and the physics world.

#include "engine/display/Rect.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

namespace game {

namespace {

// The destructor stops the game even when a failed ASSERT leaves a test early. It runs before the
// base fixture's members are destroyed, so app is still whole at that point.
class EngineServicesTest : public test::AppFixture
{
protected:
    ~EngineServicesTest() override { stopGame(app); }
};

} // namespace

TEST_F(EngineServicesTest, FlamesBurnWithTheFramesFromStartUpOn)
{
    startGame(app);
    ASSERT_TRUE(app.particles);
    // canEmit is asserted before the emitter joins the stage, so an empty particle list later
    // points to the frame updates and not to a file that failed to load.
    auto flame = app.particles->newEmitter("big_orange_flame.json");
    ASSERT_TRUE(flame->canEmit()) << "the shipped flame file and its texture are in the resources";
    runtime.stage().insert(flame);
    frames(5);
    EXPECT_FALSE(flame->particles().empty()) << "the loader advances its emitters every frame";
}

// The world is the battle's: its frame loop steps it while the battle runs, so a paused battle
// (or a menu) holds every body where it is.
TEST_F(EngineServicesTest, ThePhysicsWorldStepsOnlyWhenItsBattleStepsIt)
{
    startGame(app);
    ASSERT_TRUE(app.physics);
    auto crate = runtime.stage().add<engine::Rect>(10, 10);
    const engine::BodyId body =
        app.physics->addBody(crate, {engine::BodyType::dynamicBody, engine::BodyShape::box(10, 10)});
    ASSERT_TRUE(body);
    frames(12);
    EXPECT_EQ(crate->y, 0) << "the runtime's frames alone do not step it";
    for (int i = 0; i < 12; ++i) app.physics->advance(1000.0 / 24);
    EXPECT_GT(crate->y, 20) << "the crate follows its body";
    crate->removeSelf();
    app.physics->advance(1000.0 / 24);
    EXPECT_FALSE(app.physics->hasBody(body));
}

} // namespace game
