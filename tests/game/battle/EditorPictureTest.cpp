// The editor drawn by the software renderer on map37 with the shipped resources, as the editor
// build starts it. Set OD_SHOT to a file name to keep the pictures (OD_SHOT, and OD_SHOT with
// "-room" before its extension for the room being outlined).

#include "BattlePictureFixture.h"
#include "engine/display/Text.h"
#include "game/battle/editor/MapEditor.h"
#include "game/lib/OutlinedText.h"

#include <cstdlib>

namespace game {
namespace {

using EditorPictureTest = BattlePictureFixture;

engine::Point screenOf(const screenGame& b, double x, double y)
{
    return {b.gamemc->x + x * b.gamemc->xScale, b.gamemc->y + y * b.gamemc->yScale};
}

std::string shotName(const std::string& suffix)
{
    const char* keep = std::getenv("OD_SHOT");
    if (!keep) return "";
    std::string name = keep;
    const auto dot = name.rfind('.');
    return suffix.empty() || dot == std::string::npos ? name + suffix : name.insert(dot, suffix);
}

TEST_F(EditorPictureTest, BarRoadsRoomsAndAnOutlineInProgressAreDrawn)
{
    app.options.optionsBuild = "editor";
    screenGame* b = startBattle("map37");
    ASSERT_TRUE(b) << "the editor on map37 did not load within 20 s";
    ASSERT_TRUE(b->editor);
    frames(24);
    // Zoomed out by the bar's "-" until the whole world shows.
    const engine::DisplayObject* zoom = b->map_editor.zoomLabel->parent();
    for (int i = 0; i < 4; ++i) {
        runtime.touch(engine::TouchPhase::began, zoom->x - 20 * app.scaleGraphics, zoom->y);
        runtime.touch(engine::TouchPhase::ended, zoom->x - 20 * app.scaleGraphics, zoom->y);
    }
    ASSERT_DOUBLE_EQ(app.gameScale, 0.6);

    bool roomLabel = false;
    for (const auto& child : b->markersLayer->children())
        if (const auto* label = dynamic_cast<const OutlinedTextGroup*>(child.get()))
            roomLabel = roomLabel || label->front().text() == "room #1";
    EXPECT_TRUE(roomLabel);

    engine::sdl::SurfaceTarget plain(runtime.width(), runtime.height()),
        shot(runtime.width(), runtime.height());
    ASSERT_TRUE(shot.valid());
    b->map_editor.mc->isVisible = false;
    plain.render(runtime.stage(), *text);
    b->map_editor.mc->isVisible = true;
    shot.render(runtime.stage(), *text);
    const double W = runtime.width(), H = runtime.height(), sg = app.scaleGraphics;
    // The palette row along the bottom and the map list down the right edge.
    EXPECT_GT(changedPixels(plain, shot, static_cast<int>(W / 2 - 140 * sg), static_cast<int>(H - 36 * sg),
                            static_cast<int>(W / 2 + 230 * sg), static_cast<int>(H - 4 * sg)),
              3000);
    EXPECT_GT(changedPixels(plain, shot, static_cast<int>(W - 32 * sg), 0, static_cast<int>(W), 300), 1000);
    if (const std::string keep = shotName(""); !keep.empty()) {
        EXPECT_TRUE(shot.savePng(keep));
    }

    // A room outlined through three nodes of the map, the finger on its way back to the first.
    const BattleNode* corners[] = {b->node("9"), b->node("20"), b->node("39")};
    for (const BattleNode* n : corners) ASSERT_TRUE(n);
    engine::KeyEvent z;
    z.keyName = "z";
    runtime.key(z);
    const auto at = [&](const BattleNode& n) { return screenOf(*b, n.x, n.y); };
    runtime.touch(engine::TouchPhase::began, at(*corners[0]).x, at(*corners[0]).y);
    for (const BattleNode* n : corners) runtime.touch(engine::TouchPhase::moved, at(*n).x, at(*n).y);
    const engine::Point halfway =
        screenOf(*b, (corners[2]->x + corners[0]->x) / 2 + 40, (corners[2]->y + corners[0]->y) / 2);
    runtime.touch(engine::TouchPhase::moved, halfway.x, halfway.y);
    ASSERT_TRUE(b->map_editor.connectingLine);
    engine::sdl::SurfaceTarget outlining(runtime.width(), runtime.height());
    outlining.render(runtime.stage(), *text);
    EXPECT_GT(changedPixels(shot, outlining, 0, 0, static_cast<int>(W), static_cast<int>(H)), 500);
    if (const std::string keep = shotName("-room"); !keep.empty()) {
        EXPECT_TRUE(outlining.savePng(keep));
    }
    runtime.touch(engine::TouchPhase::ended, halfway.x, halfway.y);
}

} // namespace
} // namespace game
