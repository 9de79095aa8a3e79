/*
 * Assembles the barrack screen layer by layer and runs its flag picker. Choices go into
 * app.login_obj first, and the banner and portraits are then redrawn from there or from the chosen
 * id. Two frame listeners work beside the buttons: one steps the parade, the other builds the
 * swatches over several frames. Callbacks stored in the screen or its buttons hold it through a
 * weak pointer and do nothing once it is gone, so they never keep it alive.
 */
#include "game/screens/barrack/screenBarrack.h"

#include "engine/display/Rect.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/director/FadeCurtain.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Side of a square flag cell in units before scaling. Grid spacing, column count and click areas
// all use it, so neighbouring flags touch without overlapping.
constexpr double kFlagCell = 50;

double groundLine(const App& app)
{
    return app.H - 80 * app.scaleGraphics;
}

// Empties the holder first, so the new portrait becomes child 0, the child that onEnlist blinks.
void fillPortrait(App& app, engine::Group& holder, const std::string& id)
{
    cleanGroup(holder);
    newImage(app, holder, "image/leaders/" + id + ".png");
}

// Position and scale sit on the group, not on the picture, so fillPortrait can swap the picture
// without placing it again.
std::shared_ptr<engine::Group> addPortraitGroup(App& app, engine::Group& parent, double x)
{
    auto group = parent.add<engine::Group>();
    group->x = x;
    group->y = app.H / 2;
    group->xScale = group->yScale = app.scaleGraphics * app.leadersScale / 8;
    return group;
}

// Needs screen.content to exist and the screen to be owned by a shared_ptr already, because self()
// is called here.
void addBanner(App& app, screenBarrack& screen)
{
    const double sg = app.scaleGraphics;
    screen.banner = screen.content->add<engine::Group>();
    screen.banner->x = app.W / 2;
    screen.banner->y = groundLine(app);
    screen.banner->xScale = screen.banner->yScale = sg;
    placeImage(app, *screen.banner, "image/hive_bot_2.png", 0, 0, 1);

    screen.flagGroup = screen.content->add<engine::Group>();
    screen.flagGroup->x = app.W / 2;
    screen.flagGroup->y = groundLine(app) - 96 * sg;
    screen.flagGroup->xScale = screen.flagGroup->yScale = sg / 5;
    // showBannerFlag builds a file name from this id, so the default has to be set before it runs.
    // The default is not saved at this point.
    if (app.login_obj.flag.empty()) app.login_obj.flag = "l2";
    screen.showBannerFlag();

    screen.bannerButton = addButton(screen.buttons, screen.flagGroup);
    screen.bannerButton->w = screen.bannerButton->h = kFlagCell * sg;
    // The screen owns the button and the button owns this callback, so a shared pointer here would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<CommanderHost> weak = screen.self();
    screen.bannerButton->act = [weak] {
        if (auto h = std::static_pointer_cast<screenBarrack>(weak.lock())) h->openFlagPicker();
    };
}

} // namespace

// Probes the disk on every call. The break leaves only the inner loop, so a family without its
// number 1 adds nothing and the next family is still tried.
std::vector<std::string> availableFlags(const std::filesystem::path& resources)
{
    std::vector<std::string> flags;
    for (const char* family : {"l", "h", "c", "p"})
        for (int n = 1; n <= 99; ++n) {
            const std::string id = family + std::to_string(n);
            if (!std::filesystem::exists(resources / ("image/flags/" + id + ".png"))) break;
            flags.push_back(id);
        }
    return flags;
}

// A width of 480 at sg 1 gives floor(9.6) = 9 columns. The lower limit of one also keeps flagCell
// and the row count from dividing by zero.
std::size_t flagColumns(double screenWidth, double sg)
{
    const double columns = std::floor(screenWidth / (kFlagCell * sg));
    return columns >= 1 ? static_cast<std::size_t>(columns) : 1;
}

// Needs k < count and columns > 0, otherwise the unsigned subtraction wraps. With 8 flags in 5
// columns, flag 7 is in row 1, which holds 3, so its x is 2 - 1.5 + 0.5 = 1; flag 5 gets -1.
GridCell flagCell(std::size_t k, std::size_t count, std::size_t columns)
{
    const std::size_t row = k / columns;
    const std::size_t inRow = std::min(columns, count - row * columns);
    return {static_cast<double>(k % columns) - static_cast<double>(inRow) / 2 + 0.5,
            static_cast<double>(row)};
}

// Only the contents of flagGroup are replaced; the group itself stays, because bannerButton is
// bound to it.
void screenBarrack::showBannerFlag()
{
    cleanGroup(*flagGroup);
    const LoginObj& p = app.login_obj;
    newShaderImage(app, *flagGroup, "image/flags/" + p.flag + ".png", p.hue, p.saturate, true);
}

void screenBarrack::openFlagPicker()
{
    // The host has a single window slot, so an open card or an earlier picker must go before wndmc
    // is overwritten.
    close_wnd();
    const double sg = app.scaleGraphics;
    auto picker = gui->add<engine::Group>();
    picker->x = app.W / 2;
    picker->y = app.H / 2;
    wndmc = picker;
    pickerFlags.clear();

    const double headerH = WINDOWS_TOP_H * sg;
    auto header = picker->add<engine::Rect>(app.W, headerH - 1 * sg);
    // The body is 120 units high around y = 0, so its top edge is at -60 and the header rests on
    // it.
    header->y = -60 * sg - headerH / 2;
    header->setFillColor(0.4f, 0.4f, 0.4f, 0.6f);
    auto title = picker->add<engine::Text>(get_txt(app.language, "pick_flag_to_continue"), app.fontMain,
                                           WINWODS_TOP_FONT_SIZE * sg);
    title->y = header->y;
    auto body = picker->add<engine::Rect>(app.W, 120 * sg);
    body->setFillColor(0.4f, 0.4f, 0.4f, 0.6f);

    const std::vector<std::string> flags = availableFlags(app.resourcesDir);
    const std::size_t columns = flagColumns(app.W, sg);
    // Rounds up so that a partly filled last row counts: 12 flags in 5 columns give 16 / 5 = 3
    // rows.
    const std::size_t rows = (flags.size() + columns - 1) / columns;
    auto grid = picker->add<engine::Group>();
    grid->y = 10 * sg - static_cast<double>(rows) * 20 * sg;
    std::weak_ptr<CommanderHost> weak = self();
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const GridCell cell = flagCell(k, flags.size(), columns);
        auto holder = placeImage(app, *grid, "image/flags/" + flags[k] + ".png", cell.x * kFlagCell * sg,
                                 cell.y * kFlagCell * sg, sg / 4);
        auto button = addButton(buttons, holder);
        button->w = button->h = kFlagCell * sg;
        std::weak_ptr<engine::Group> weakHolder = holder;
        // Zero for red and blue leaves only the picture's green while hovered; one brings its own
        // colours back.
        const auto colour = [weakHolder](float rb) {
            if (auto h = weakHolder.lock())
                if (auto picture = pictureOf(*h)) picture->setFillColor(rb, 1, rb);
        };
        button->onOver = [colour] { colour(0); };
        button->onOut = [colour] { colour(1); };
        // The flag is copied into the callback because the list is local to this function. The
        // profile is changed before showBannerFlag, which reads it.
        button->act = [weak, flag = flags[k]] {
            auto h = std::static_pointer_cast<screenBarrack>(weak.lock());
            if (!h) return;
            h->app.login_obj.flag = flag;
            saveData(h->app);
            h->showBannerFlag();
            h->close_wnd();
        };
        pickerFlags.push_back(button);
    }
}

std::shared_ptr<ScreenObj> newScreenBarrack(App& app, const ScreenParams* params)
{
    auto screen = std::make_shared<screenBarrack>(app, HostVariant::barrack, params);
    screen->name = "barrack";
    const double sg = app.scaleGraphics;

    addHostBackground(*screen);
    screen->content = screen->add<engine::Group>();
    screen->gui = screen->add<engine::Group>();

    addNavigation(*screen);
    showTopBar(app, *screen->gui, screen->buttons, false);
    // Below the screen caption, which shares the top-left corner, and below the row of faces
    // (at 46 sg), which its longest lines would reach.
    screen->summary =
        addSkillsSummary(app, *screen->content, std::max(66 * sg, sceneCaptionBottom(app) + 4 * sg));
    // Fills the summary just created; called any earlier, it would find no text to write to.
    screen->calcSkills();
    addBanner(app, *screen);

    std::weak_ptr<CommanderHost> weak = screen;
    // Each listener ends itself once the screen is gone, whether or not removeAll ran.
    auto paradeId = std::make_shared<engine::ListenerId>();
    *paradeId = app.runtime->addFrameListener([&app, weak, paradeId](const engine::FrameEvent&) {
        auto h = std::static_pointer_cast<screenBarrack>(weak.lock());
        if (!h || h->dead) {
            app.runtime->removeListener(*paradeId);
            return;
        }
        h->stepParade();
    });
    // The id is known only after addFrameListener returns, so the listener reads it from a shared
    // cell; this copy is for removeAll.
    screen->paradeListener = *paradeId;

    screen->lightleadermc = addPortraitGroup(app, *screen->content, 100 * sg);
    fillPortrait(app, *screen->lightleadermc, app.login_obj.light);
    // The skills list reads over the light commander's portrait.
    screen->summary->toFront();
    screen->heavyleadermc = addPortraitGroup(app, *screen->content, app.W - 100 * sg);
    // Without a heavy commander the holder stays empty, ready for onEnlist to fill.
    if (app.login_obj.heavy) fillPortrait(app, *screen->heavyleadermc, *app.login_obj.heavy);
    screen->onEnlist = [&app, weak](const std::string& id, const std::string& kind) {
        auto h = std::static_pointer_cast<screenBarrack>(weak.lock());
        if (!h) return;
        // Any kind other than "heavy" goes to the light portrait.
        auto& holder = kind == "heavy" ? h->heavyleadermc : h->lightleadermc;
        fillPortrait(app, *holder, id);
        if (app.runtime) transitionGroupBlink(*app.runtime, holder->child(0));
        for (const auto& unit : h->parade)
            if (unit->itype == kind) unit->scin(id);
    };

    // One hue and one saturation swatch per frame from the next frame on; the sequence ends
    // after the seventh pair or with the screen.
    auto next = std::make_shared<int>(-3);
    auto swatchId = std::make_shared<engine::ListenerId>();
    *swatchId = app.runtime->addFrameListener([&app, weak, next, swatchId](const engine::FrameEvent&) {
        auto h = std::static_pointer_cast<screenBarrack>(weak.lock());
        // Seven frames add the pairs for -3 to 3; the eighth finds 4 and removes the listener.
        if (!h || h->dead || *next > 3) {
            app.runtime->removeListener(*swatchId);
            return;
        }
        h->addSwatch("hue", *next);
        h->addSwatch("saturate", *next);
        ++*next;
    });
    screen->swatchListener = *swatchId;

    for (int i = 1; i <= 4; ++i)
        for (const char* kind : {"l", "h"}) {
            const std::string id = kind + std::to_string(i);
            // Light faces run left from the centre and heavy ones right, 50 to 200 units away.
            const double side = *kind == 'l' ? -1 : 1;
            auto face = addCommanderFace(*screen, id, app.W / 2 + side * i * 50 * sg, 46 * sg);
            face->onClick = [weak, id] {
                if (auto h = weak.lock()) h->show_commander_card(id);
            };
        }

    screen->removeAll = [&app, weak] {
        if (auto h = std::static_pointer_cast<screenBarrack>(weak.lock())) {
            app.runtime->removeListener(h->paradeListener);
            app.runtime->removeListener(h->swatchListener);
        }
    };
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
