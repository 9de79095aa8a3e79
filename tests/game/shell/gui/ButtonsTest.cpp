/*
 * Builds text buttons, a window and the hexagon background on the fixture's plain screen and reads
 * back their texts, sizes, colours and corners. Lengths are design units multiplied by
 * app.scaleGraphics, which sg() returns. Where a test presses a button of the screen's list, it
 * adds the buttons first, then calls inject, then sends touches through the fixture. The button
 * made without a list is tapped through the runtime instead, with no inject.
 */
#include "engine/display/Image.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/gui/Window.h"
#include "tests/game/shell/gui/GuiFixture.h"

namespace game {

namespace {

class ButtonsTest : public test::GuiFixture
{
protected:
    double sg() const { return app.scaleGraphics; }
};

// Searches the badge's direct children, where the count is a Text next to a group with the
// picture. The badge must exist, so callers assert on it first; a badge without a Text throws,
// which fails the test.
engine::Text& badgeCount(const TextButton& button)
{
    for (const auto& child : button.badge->children())
        if (auto* text = dynamic_cast<engine::Text*>(child.get())) return *text;
    throw std::runtime_error("badge without a count");
}

} // namespace

TEST_F(ButtonsTest, BadgeShowsOnlyForACountAboveZeroInTheBoxTopRightCorner)
{
    // Zero and a negative count both have to leave the badge pointer null, not make a hidden
    // badge.
    for (int count : {0, -1}) {
        auto none = addBtn(app, *screen, 100, 100, "menu", {}, &screen->buttons, count);
        EXPECT_EQ(none->badge, nullptr) << "count " << count;
    }
    auto three = addBtn(app, *screen, 300, 200, "menu", {}, &screen->buttons, 3);
    ASSERT_NE(three->badge, nullptr);
    EXPECT_EQ(badgeCount(*three).text(), "3");
    // Content bounds are screen coordinates, so shapes under different parents can be compared. y
    // grows downwards, which makes xMax and yMin the top right corner.
    const engine::Bounds box = three->rect->contentBounds();
    for (const engine::Bounds corner :
         {badgeCount(*three).contentBounds(),
          pictureOf(*std::static_pointer_cast<engine::Group>(three->badge->child(0)))->contentBounds()}) {
        EXPECT_NEAR(corner.xMax, box.xMax, 1e-9);
        EXPECT_NEAR(corner.yMin, box.yMin, 1e-9);
    }
    EXPECT_DOUBLE_EQ(three->badge->child(0)->alpha, 0.4);
}

TEST_F(ButtonsTest, TwoStateButtonShowsItsStateTextFittedAfterItsAction)
{
    // The action and the state function share this flag by reference: the click sets it to false,
    // and the text read afterwards must follow.
    bool on = true;
    const std::string alt = "Music is switched off for now";
    auto music = addBtn(
        app, *screen, 200, 100, "Music: on", [&on] { on = false; }, &screen->buttons, 0, alt,
        [&on] { return on; });
    EXPECT_EQ(music->label->text(), "Music: on");
    inject(app, screen, screen->buttons);

    click(200, 100);
    EXPECT_EQ(music->label->text(), alt);
    const engine::Bounds label = music->label->contentBounds();
    // The text gets the 100-unit box less 10 units of width, so at most 90 units wide and 20 high.
    EXPECT_LE(label.width(), 100 * sg() - 10 * sg());
    EXPECT_LE(label.height(), 20 * sg());
    EXPECT_LT(music->label->size(), 20 * sg() - 2) << "the long text was shrunk";

    // setText shows the given text, then the state's text comes back.
    music->setText("other");
    EXPECT_EQ(music->label->text(), alt);
}

TEST_F(ButtonsTest, OneStateButtonKeepsANewLabelAndItsSidesLightWhileHovered)
{
    int acts = 0;
    auto play = addBtn(
        app, *screen, 200, 100, "menu", [&acts] { ++acts; }, &screen->buttons);
    EXPECT_EQ(play->label->text(), get_txt(app.language, "menu"));
    auto longer = addBtn(app, *screen, 200, 300, "headquarters", {}, &screen->buttons);
    EXPECT_LE(longer->label->width(), 90 * sg()) << "a long label is fitted into the box";
    EXPECT_LE(longer->label->height(), 20 * sg());
    // The hit area is held in screen units, so the 100 x 20 box is already multiplied by the scale
    // here.
    EXPECT_EQ(play->button->w, 100 * sg());
    EXPECT_EQ(play->button->h, 20 * sg());
    inject(app, screen, screen->buttons);

    // The label changes before the press, so the check after the release proves that running the
    // action does not bring "menu" back.
    play->setText("Play now");
    touch(engine::TouchPhase::began, 200, 100);
    // A touch that begins on the button counts as hovering: the side line's red goes to 0.9, and
    // the release below returns it to 0.3.
    EXPECT_FLOAT_EQ(play->leftLine->strokeColor.r, 0.9f);
    touch(engine::TouchPhase::ended, 200, 100);
    EXPECT_EQ(acts, 1);
    EXPECT_EQ(play->label->text(), "Play now");
    EXPECT_FLOAT_EQ(play->rightLine->strokeColor.r, 0.3f);
}

TEST_F(ButtonsTest, ButtonWithoutAListReactsToTapsOnlyWithoutRefresh)
{
    int acts = 0;
    auto tap = addBtn(app, *screen, 200, 100, "menu", [&acts] { ++acts; });
    EXPECT_EQ(tap->button, nullptr);
    // Capturing starts after the button is built, so the log holds what the tap itself writes.
    engine::LogCapture log;
    EXPECT_TRUE(runtime.tap(200, 100)) << "the tap goes no further";
    EXPECT_EQ(acts, 1);
    EXPECT_FALSE(log.contains("refresh:"));
}

TEST_F(ButtonsTest, WindowClosesOnceThroughItsCloseText)
{
    int closes = 0;
    auto [wnd, header, footer] =
        addWnd(app, *app.mainGroup, 300 * sg(), 100 * sg(), screen->buttons, [&closes] { ++closes; });
    // Half of the 100-unit height is 50, plus 12 makes 62 units below the centre; the header
    // mirrors it at -62.
    EXPECT_DOUBLE_EQ(footer->y, 50 * sg() + 12 * sg());
    EXPECT_DOUBLE_EQ(header->y, -footer->y);
    inject(app, screen, screen->buttons);

    // The point is taken while the window is still open, because the second click must hit the
    // same spot after the footer has gone.
    const engine::Point close = footer->localToContent(0, 0);
    click(close.x, close.y);
    EXPECT_TRUE(wnd->removed());
    EXPECT_EQ(closes, 1);
    click(close.x, close.y);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(screen->buttons.empty()) << "the close text dropped out of the list";
}

TEST_F(ButtonsTest, HexesBackgroundLiesInTheCentreAndTheTwoCorners)
{
    auto layer = screen->add<engine::Group>();
    add_hexes_background(app, *layer);
    ASSERT_EQ(layer->numChildren(), 3u);
    std::vector<engine::Bounds> boxes;
    // The order of the children matters below: 0 is the centre, 1 the top left corner, 2 the
    // bottom right. The cast relies on each of them being a group around its picture.
    for (const auto& holder : layer->children()) {
        auto picture = pictureOf(static_cast<engine::Group&>(*holder));
        ASSERT_NE(picture, nullptr) << "the background art is in the resources";
        EXPECT_DOUBLE_EQ(holder->xScale, sg() / 2);
        boxes.push_back(picture->contentBounds());
    }
    EXPECT_NEAR((boxes[0].xMin + boxes[0].xMax) / 2, app.W / 2, 1e-9);
    EXPECT_NEAR((boxes[0].yMin + boxes[0].yMax) / 2, app.H / 2, 1e-9);
    EXPECT_NEAR(boxes[1].xMin, 0, 1e-9);
    EXPECT_NEAR(boxes[1].yMin, 0, 1e-9);
    EXPECT_NEAR(boxes[2].xMax, app.W, 1e-9);
    EXPECT_NEAR(boxes[2].yMax, app.H, 1e-9);
}

} // namespace game
