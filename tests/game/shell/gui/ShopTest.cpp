/*
 * Plays the shops and the energy trade through real touches on the top bar, the boxes and the
 * buttons of a started game. Touch positions are computed from the objects on the stage or from
 * the GUI scale, so they hold at any size. At most one modal window is open at a time, and the
 * helpers look at that one. Purchases change app.login_obj during the click, while the top bar and
 * the flying icons catch up over later frames and the file is written off the frame.
 */
#include "game/shell/gui/Shop.h"

#include "engine/files/AtomicFile.h"
#include "game/lib/MessageStack.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/LootBoxView.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/gui/Window.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/startup/Startup.h"
#include "tests/game/shell/gui/GuiFixture.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

class ShopTest : public test::GuiFixture
{
protected:
    ShopTest()
    {
        // The base fixture has already started the game and opened the screen. The bar adds its
        // counters to the screen's button list, and inject makes that list react to touches.
        showTopBar(app, *screen, screen->buttons);
        inject(app, screen, screen->buttons);
    }
    // Read afresh on each call, because a test may change the scale while it runs.
    double sg() const { return app.scaleGraphics; }
    void clickCounter(const std::string& kind)
    {
        // The app holds the counter only weakly, so the bar must be on the stage; otherwise lock()
        // gives null.
        const engine::Point p = app.gui.bar[kind].barmc.lock()->localToContent(0, 0);
        click(p.x, p.y);
    }
    std::string openWindow()
    {
        auto w = openModalWindow(app);
        // The energy trade carries no type of its own, so an open window without one is reported
        // as energy.
        return !w ? "none" : w->mtype.value_or("energy");
    }
    // The open shop's boxes in list order.
    std::vector<std::shared_ptr<LootBoxView>> boxes()
    {
        std::vector<std::shared_ptr<LootBoxView>> out;
        if (auto w = openModalWindow(app))
            for (const auto& child : w->children())
                if (auto box = std::dynamic_pointer_cast<LootBoxView>(child)) out.push_back(box);
        return out;
    }
    void clickBox(std::size_t index)
    {
        // at() throws when no shop is open or the index is too high, which fails the test instead
        // of clicking somewhere else.
        const engine::Point p = boxes().at(index)->localToContent(0, 0);
        click(p.x, p.y);
    }
    // The diamonds icon beside the open shop's info line.
    std::shared_ptr<engine::DisplayObject> infoIcon()
    {
        // Needs an open window. The icon is recognised by its place alone: the first group at
        // exactly 90 units below the window's centre, so moving the info line means changing this
        // too.
        for (const auto& child : openModalWindow(app)->children())
            if (child->y == 90 * sg() && std::dynamic_pointer_cast<engine::Group>(child)) return child;
        return nullptr;
    }
    // The saver writes off the frame: wait for what was handed over, as quitting does.
    nlohmann::json savedProfile()
    {
        waitForSaves(app);
        // Parses without exceptions: a missing file gives JSON null and broken text a discarded
        // value. Neither is an object, which callers can test for.
        return nlohmann::json::parse(engine::readWholeFile(app.documentsDir / kSaveFile).value_or("null"),
                                     nullptr, false);
    }
};

} // namespace

TEST_F(ShopTest, CountersToggleAndSwitchTheShops)
{
    struct Step
    {
        const char* counter;
        const char* open;
    };
    // The same counter closes its own shop, and another shop's counter replaces the open one.
    // Energy is different: it does not replace an open shop, and a second click leaves the trade
    // open, yet the gold counter does replace the trade.
    const Step steps[] = {{"gold", "shop_gold"},       {"gold", "none"},
                          {"gold", "shop_gold"},       {"diamonds", "shop_diamonds"},
                          {"energy", "shop_diamonds"}, {"diamonds", "none"},
                          {"energy", "energy"},        {"energy", "energy"},
                          {"gold", "shop_gold"}};
    // Energy must be below its maximum, or the energy counter would open nothing.
    app.login_obj.energy = 50;
    app.login_obj.energymax = 200;
    std::string trail;
    for (const Step& s : steps) {
        clickCounter(s.counter);
        trail += std::string(" ") + s.counter;
        EXPECT_EQ(openWindow(), s.open) << "after" << trail;
    }
    std::size_t windows = 0;
    for (const auto& child : app.mainGroup->children())
        windows += dynamic_cast<ModalWindow*>(child.get()) ? 1 : 0;
    EXPECT_EQ(windows, 1u) << "closed windows leave the main group";
}

// While a shop or the energy trade is open only its own buttons and the top bar's counters act; on
// close the screen's buttons act again.
TEST_F(ShopTest, AnOpenShopOrTradeHoldsTheScreenBelow)
{
    int pressed = 0;
    auto below = addBtn(
        app, *screen, app.W / 2, app.H - 40 * sg(), "menu", [&pressed] { ++pressed; }, &screen->buttons);
    const auto clickBelow = [&] { clickOn(*below->button); };
    app.login_obj.energy = 50;
    app.login_obj.energymax = 200;
    for (const char* counter : {"gold", "diamonds", "energy"}) {
        SCOPED_TRACE(counter);
        clickCounter(counter);
        ASSERT_NE(openWindow(), "none");
        // Remembered so that the click below can be shown to have neither closed nor replaced the
        // window.
        const std::string open = openWindow();
        hover(*below->button);
        EXPECT_FALSE(below->button->_selected) << "no highlight under the window";
        clickBelow();
        EXPECT_EQ(pressed, 0) << "the screen's button is held";
        EXPECT_EQ(openWindow(), open) << "and the window stays";
        closeModalWindow(app);
        clickBelow();
        EXPECT_EQ(pressed, 1) << "closed, the screen's buttons act again";
        // Back to zero, so that each counter's round starts from the same count.
        pressed = 0;
    }
    clickCounter("gold");
    clickCounter("diamonds");
    EXPECT_EQ(openWindow(), "shop_diamonds") << "the counters still switch the shops";
    clickCounter("gold");
    // More than enough for the first box, so a refusal for lack of diamonds cannot hide whether
    // the box reacts.
    app.login_obj.diamonds = 1000;
    const double gold = app.login_obj.gold;
    clickBox(0);
    EXPECT_GT(app.login_obj.gold, gold) << "the shop's own boxes act";
}

// A toast stands clear of the top bar's counters, at every GUI size.
TEST_F(ShopTest, ToastsStandClearOfTheTopBar)
{
    for (double size : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE("GUI size " + std::to_string(size));
        app.scaleGraphics = size;
        // The bar is built again because the counters must be laid out for the new size before
        // they are measured.
        showTopBar(app, *screen, screen->buttons);
        show_msg(app, "Diamonds +1");
        const engine::Bounds toast = app.messages->toasts().back().group->contentBounds();
        for (const char* kind : {"gold", "diamonds", "energy"}) {
            const engine::Bounds counter = app.gui.bar[kind].barmc.lock()->contentBounds();
            // An empty box has no meaningful lower edge, so the comparison after it would prove
            // nothing.
            ASSERT_FALSE(counter.isEmpty()) << kind;
            EXPECT_TRUE(toast.yMin >= counter.yMax)
                << kind << ": the toast starts at " << toast.yMin << ", the counter ends at " << counter.yMax;
        }
    }
}

TEST_F(ShopTest, RecordingAWindowKeepsItsOwnCloseAction)
{
    bool closed = false;
    auto parts = addWnd(app, *app.mainGroup, 100, 100, screen->buttons, [&closed] { closed = true; });
    // Recording adds the app's own clean-up to the window's close action. Closing must do both:
    // run the action given here and clear the record of the open window.
    recordModalWindow(app, parts.window);
    ASSERT_EQ(openModalWindow(app), parts.window);
    parts.window->closeMe();
    EXPECT_TRUE(closed);
    EXPECT_EQ(openModalWindow(app), nullptr);
}

TEST_F(ShopTest, EnergyCounterAtFullEnergyOpensNothing)
{
    app.login_obj.energy = 200;
    app.login_obj.energymax = 200;
    clickCounter("energy");
    EXPECT_EQ(openWindow(), "none");
}

TEST_F(ShopTest, FiveBoxesStandInARowAroundTheCentre)
{
    clickCounter("gold");
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 5u);
    // Offsets from the window's centre in GUI units, 100 apart. Index 2 is therefore the box in
    // the middle of the screen.
    const double xs[] = {-200, -100, 0, 100, 200};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(shown[i]->x, xs[i] * sg()) << "box " << i + 1;
        EXPECT_DOUBLE_EQ(shown[i]->y, -20 * sg()) << "box " << i + 1;
    }
}

TEST_F(ShopTest, GoldBoxIsRefusedWithoutEnoughDiamondsAndSavedAtOnceWhenBought)
{
    // The third box costs 300 diamonds. With 250 the click changes nothing and the shop stays
    // open; with exactly 300 it goes through, leaving 0 diamonds and adding 5000 gold.
    app.login_obj.diamonds = 250;
    clickCounter("gold");
    clickBox(2);
    EXPECT_EQ(app.login_obj.diamonds, 250);
    EXPECT_EQ(app.login_obj.gold, 5000);
    EXPECT_EQ(openWindow(), "shop_gold");

    app.login_obj.diamonds = 300;
    clickBox(2);
    EXPECT_EQ(app.login_obj.diamonds, 0);
    EXPECT_EQ(app.login_obj.gold, 10000);
    const nlohmann::json saved = savedProfile();
    // Checked first because value() throws on anything but an object.
    ASSERT_TRUE(saved.is_object()) << "the purchase was written straight away";
    EXPECT_EQ(saved.value("gold", -1.0), 10000);
    EXPECT_EQ(saved.value("diamonds", -1.0), 0);

    frames(1);
    // The account already holds 10000, but the bar has moved only 100 of the 5000 after one frame.
    // The diamonds show their new amount at once.
    EXPECT_EQ(app.gui.bar["gold"].bardtxt.lock()->shown, 5100) << "the gold rolls in the bar";
    EXPECT_EQ(app.gui.bar["diamonds"].bardtxt.lock()->text(), "0");
}

TEST_F(ShopTest, BoughtBoxOpensAndTenIconsFlyToTheBarIcon)
{
    app.login_obj.diamonds = 100;
    clickCounter("gold");
    // Counted with the shop already open, so the window itself does not add to the difference.
    const std::size_t before = app.mainGroup->numChildren();
    clickBox(0);
    EXPECT_EQ(app.mainGroup->numChildren(), before + 10);
    // 72 frames are 3 seconds at 24 frames a second, more than the 2500 ms of the slowest icon.
    frames(24 * 3); // longest: 900 ms delay + 1600 ms flight
    EXPECT_EQ(app.mainGroup->numChildren(), before) << "every icon is removed on arrival";
    EXPECT_DOUBLE_EQ(boxes()[0]->topmc->y, -70 * sg()) << "the lid lifted";
    EXPECT_TRUE(boxes()[0]->emitterBot->isActive());
    EXPECT_DOUBLE_EQ(boxes()[0]->emitterBot->settings.speed, 100 * sg());
    EXPECT_DOUBLE_EQ(boxes()[0]->emitter->settings.speed, 20 * sg());
}

TEST_F(ShopTest, HoveringABoxHighlightsItAndShowsItsPrice)
{
    clickCounter("gold");
    const auto box = boxes()[2];
    const engine::Point p = box->localToContent(0, 0);
    // Only the press is sent. Without a release the box counts as hovered and nothing is bought.
    touch(engine::TouchPhase::began, p.x, p.y);
    auto window = openModalWindow(app);
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& c : window->children())
            if (auto* t = dynamic_cast<engine::Text*>(c.get())) out.push_back(t->text());
        return out;
    }();
    EXPECT_NE(std::find(texts.begin(), texts.end(), get_txt(app.language, "goldLootBox3") + " - 300"),
              texts.end());
    // The highlight is taken to be the window's last child, so it lies over the boxes. Something
    // added to the window after it would break this lookup.
    auto highlight = std::dynamic_pointer_cast<engine::Group>(window->children().back());
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->isVisible);
    EXPECT_DOUBLE_EQ(highlight->x, box->x);
    EXPECT_DOUBLE_EQ(highlight->y, box->y + 8 * sg());
    ASSERT_NE(infoIcon(), nullptr);
    EXPECT_TRUE(infoIcon()->isVisible) << "the price is in diamonds";

    EXPECT_TRUE(box->emitter->isActive()) << "the lid flame burns while hovered";
    frames(3);
    EXPECT_FALSE(box->emitter->particles().empty());
    // The lower flame belongs to an opened box; hovering lights only the one at the lid.
    EXPECT_FALSE(box->emitterBot->isActive());
    // 200 units further down the pointer is off the box, and the flame stops without a release.
    touch(engine::TouchPhase::moved, p.x, p.y + 200 * sg());
    EXPECT_FALSE(box->emitter->isActive());
}

TEST_F(ShopTest, DiamondPacksGrantNothingAndSaySo)
{
    engine::LogCapture log;
    clickCounter("diamonds");
    clickBox(0);
    EXPECT_EQ(app.login_obj.diamonds, 0);
    ASSERT_NE(infoIcon(), nullptr);
    EXPECT_FALSE(infoIcon()->isVisible) << "a money price shows no diamonds icon";
    EXPECT_TRUE(log.contains(get_txt(app.language, "no_money_purchases")));
    EXPECT_EQ(openWindow(), "shop_diamonds");
}

TEST_F(ShopTest, EnergyTradeNeedsTwoDiamonds)
{
    app.login_obj.energy = 50;
    app.login_obj.energymax = 200;
    app.login_obj.diamonds = 1;
    showDiamondsForEnergy(app, screen->buttons);
    // The accept button's place, given from the middle of the screen in GUI units.
    const engine::Point accept = {app.W / 2 + 50 * sg(), app.H / 2 + 72 * sg()};
    click(accept.x, accept.y);
    EXPECT_EQ(openWindow(), "energy") << "with 1 diamond the window stays";
    EXPECT_EQ(app.login_obj.energy, 50);

    // Exactly the price: both diamonds go, energy rises from 50 to its maximum of 200, and the
    // window closes.
    app.login_obj.diamonds = 2;
    click(accept.x, accept.y);
    EXPECT_EQ(openWindow(), "none");
    EXPECT_EQ(app.login_obj.energy, 200);
    EXPECT_EQ(app.login_obj.diamonds, 0);
    EXPECT_EQ(savedProfile().value("energy", -1.0), 200);
}

TEST_F(ShopTest, SwitchingScreensClosesTheOpenShopFirst)
{
    clickCounter("gold");
    ASSERT_EQ(openWindow(), "shop_gold");
    ASSERT_TRUE(app.director.changeScene(app, "src.screenMenu"));
    // No frame is stepped in between, so the window must already be closed when changeScene
    // returns.
    EXPECT_EQ(openWindow(), "none");
}

} // namespace game
