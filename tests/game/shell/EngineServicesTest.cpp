// The engine services the entry script brings up for the screens: the particle-emitter loader.

#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

namespace game {

namespace {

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
    auto flame = app.particles->newEmitter("big_orange_flame.json");
    ASSERT_TRUE(flame->canEmit()) << "the shipped flame file and its texture are in the resources";
    runtime.stage().insert(flame);
    frames(5);
    EXPECT_FALSE(flame->particles().empty()) << "the loader advances its emitters every frame";
}

} // namespace game
