#include "game/battle/help/HelpWindow.h"

#include "engine/runtime/Runtime.h"
#include "game/battle/help/HelpSteps.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/Window.h"
#include "game/shell/tv/TvPanel.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kPages = 5;

// Rows are 20 units apart: page 1 sits at -60 * sg and page 5 at 20 * sg. The names and the marker
// both use this, so they stay aligned.
double rowY(double sg, int page)
{
    return -80 * sg + page * 20 * sg;
}

// The page name at its row, its left end 10 units inside the window's left edge. The button's
// hit box is centred on its object, so the text sits in a holder at the text's centre.
void addPageName(HelpWindow& help, App& app, int i)
{
    const double sg = app.scaleGraphics;
    auto text = std::make_shared<engine::Text>(get_txt(app.language, "kv27_help_name_" + std::to_string(i)),
                                               app.fontMain, 14 * sg);
    // A long name (Russian ones are) shrinks to end 4 sg before the page marker at -160 sg.
    fitTextFildByW(*text, 86 * sg, 14 * sg);
    text->anchorX = 0;
    auto holder = help.add<engine::Group>();
    holder->x = -250 * sg + text->width() / 2;
    holder->y = rowY(sg, i);
    text->x = -text->width() / 2;
    holder->insert(text);

    auto button = addButton(help.buttons, holder);
    button->w = text->width();
    button->h = 16 * sg;
    std::weak_ptr<HelpWindow> weak = std::static_pointer_cast<HelpWindow>(help.shared_from_this());
    std::weak_ptr<engine::Text> label = text;
    button->act = [weak, i] {
        if (auto h = weak.lock()) h->setPage(i);
    };
    button->onOver = [weak, label, i] {
        auto h = weak.lock();
        auto t = label.lock();
        if (!h || !t) return;
        if (h->page == i)
            t->setFillColor(0, 0.75f, 0);
        else
            t->setFillColor(1, 0, 0);
    };
    button->onOut = [label] {
        if (auto t = label.lock()) t->setFillColor(1, 1, 1);
    };
}

// The battle's own buttons are out of reach while the window is open; returns those it turned off.
std::vector<std::weak_ptr<gui_button>> muteBattleButtons(screenGame& b)
{
    std::vector<std::weak_ptr<gui_button>> muted;
    for (const auto& button : b.buttons)
        if (!button->disabled) {
            button->disabled = true;
            muted.push_back(button);
        }
    return muted;
}

} // namespace

std::shared_ptr<HelpWindow> openHelp(const screenGame& b)
{
    if (!b.facemc) return nullptr;
    for (const auto& child : b.facemc->children()) {
        auto* window = dynamic_cast<ModalWindow*>(child.get());
        if (!window) continue;
        for (const auto& inner : window->children())
            if (auto help = std::dynamic_pointer_cast<HelpWindow>(inner)) return help;
    }
    return nullptr;
}

void showHelp(screenGame& b, int page)
{
    page = std::clamp(page, 1, kPages);
    if (auto open = openHelp(b)) return open->setPage(page);
    App& app = b.app();
    const double sg = app.scaleGraphics;

    auto help = std::make_shared<HelpWindow>(b);
    help->wasPaused = b.pause;
    // Online the battle runs on for the others, and so here too.
    if (!b.multiplayer) b.pause = true;
    auto muted = std::make_shared<std::vector<std::weak_ptr<gui_button>>>(muteBattleButtons(b));

    std::weak_ptr<screenGame> battle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    std::weak_ptr<HelpWindow> weak = help;
    auto [window, header, footer] =
        addWnd(app, *b.facemc, 520 * sg, 200 * sg, help->buttons, [battle, weak, muted] {
            auto h = weak.lock();
            auto bt = battle.lock();
            if (!h || !bt) return;
            bt->pause = h->wasPaused;
            if (h->panel) h->panel->dead = true;
            for (const auto& button : *muted)
                if (auto m = button.lock()) m->disabled = false;
        });
    window->insert(help);
    // The window answers every touch on the screen itself: nothing of the battle below reacts.
    inject(app, window, help->buttons);
    window->addTouchListener([](const engine::TouchEvent&) { return true; });

    auto title = help->add<engine::Text>(get_txt(app.language, "help"), app.fontMain, 18 * sg);
    title->y = header->y;
    help->hint = help->add<engine::Text>("", app.fontMain, 12 * sg);
    help->hint->y = footer->y - 22 * sg;
    help->marker = help->add<engine::Line>(engine::Point{-10 * sg, 0}, engine::Point{10 * sg, 0});
    help->marker->x = -150 * sg;
    help->marker->strokeWidth = 3 * sg;
    help->marker->setStrokeColor(0, 0.75f, 0);
    for (int i = 1; i <= kPages; ++i) addPageName(*help, app, i);

    help->page_i = 0;
    help->setPage(page);
}

void installHelpHooks(screenGame& b)
{
    // The hook holds a plain reference to the battle that stores it, so a copy must not be called
    // after the battle is gone.
    b.hooks.showHelp = [&b](int page) { showHelp(b, page); };
}

void HelpWindow::setPage(int to)
{
    App& app = battle_.app();
    const double sg = app.scaleGraphics;
    page = std::clamp(to, 1, kPages);
    // Raised even when the page stays the same: steps started with number 1 stop matching once
    // this is 2, which lets the shown page restart.
    page_i += 1;
    hint->setText(get_txt(app.language, "kv27_help_hint_" + std::to_string(page)));
    fitTextFildByW(*hint, 510 * sg, 12 * sg);
    marker->y = rowY(sg, page);

    if (panel) {
        panel->dead = true;
        panel->removeSelf();
    }
    // Under the page names and texts, as the first thing of the window's contents.
    panel = addTV(app, *this, deadFlagOf(std::static_pointer_cast<screenGame>(battle_.shared_from_this())),
                  50 * sg, -16 * sg);
    toBack(panel.get());
    startDemonstration();
}

void HelpWindow::startDemonstration()
{
    // The steps take page_i by value and the panel as a weak pointer, so this must run after
    // setPage has updated both.
    HelpSteps steps{battle_.app(), std::static_pointer_cast<HelpWindow>(shared_from_this()), panel, page_i};
    startHelpPage(steps, page);
}

} // namespace game
