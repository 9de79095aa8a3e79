/*
 * Builds the menu screen and swaps its one text list between the main and the options entries. The
 * entry records are the source and the buttons are derived from them: a switch replaces the
 * records, then refreshList rebuilds the buttons. The list group must exist before either switch,
 * so newScreenMenu creates its layers first, and it calls inject once the list and the link icon
 * have been built.
 */
#include "game/screens/menu/screenMenu.h"

#include "engine/display/Rect.h"
#include "game/lib/FlagPicker.h"
#include "game/lib/ombrelHelper.h"
#include "game/screens/menu/CommunityLink.h"
#include "game/screens/menu/DeveloperPanel.h"
#include "game/screens/menu/MenuLists.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"

namespace game {

namespace {

constexpr double kEntryPitch = 22; // times scaleGraphics
constexpr double kListX = 80;

// Needs a screen already owned by a shared_ptr, so it cannot serve the constructor. The entries'
// actions are stored in the screen itself; a strong pointer in them would keep it alive for good.
std::weak_ptr<ScreenMenu> weakOf(ScreenMenu& screen)
{
    return std::static_pointer_cast<ScreenMenu>(screen.shared_from_this());
}

// The flags of the registered languages in a row centred at the bottom; a pick rebuilds the
// menu (on the main list) in the new language.
void addLanguageRow(App& app, ScreenMenu& screen)
{
    const double sg = app.scaleGraphics;
    auto rebuild = [&app] { show_menu(app); };
    screen.flags = app.language.showList(0, 0, 30 * sg, 0, sg, rebuild);
    if (auto row = screen.flags->group()) {
        screen.insert(row);
        const double n = static_cast<double>(app.language.getList().size());
        // Centres the row for a pitch of 30 sg: four languages start it 45 sg left of the middle.
        row->x = app.W / 2 - (n - 1) * 30 * sg / 2;
        row->y = app.H - (12 + app.options.options_save_border_h) * sg;
    }
    // Captures only the app, so the callback stays usable after this screen is gone.
    app.language.act = rebuild;
}

} // namespace

// Adds the record only; the button appears with the next refreshList. showOptions and closeOptions
// replace the whole vector, so an entry added here does not survive them.
void ScreenMenu::addItemList(MenuEntry entry)
{
    entries_.push_back(std::move(entry));
}

// The list grows upward from the bottom: five entries start at H - 130 sg, which puts the last one
// at H - 42 sg.
double ScreenMenu::listTop() const
{
    const double sg = app_.scaleGraphics;
    return app_.H - static_cast<double>(entries_.size()) * kEntryPitch * sg - 20 * sg;
}

void ScreenMenu::refreshList()
{
    cleanGroup(*list);
    listButtons.clear();
    const double sg = app_.scaleGraphics;
    const double top = listTop();
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const MenuEntry& e = entries_[k];
        listButtons.push_back(addBtn(app_, *list, kListX * sg,
                                     top + static_cast<double>(k) * kEntryPitch * sg, e.label, e.action,
                                     &buttons, e.badge, e.altLabel, e.state));
    }
}

void ScreenMenu::showOptions()
{
    options = true;
    entries_ = optionsListEntries(app_, weakOf(*this));
    refreshList();
}

void ScreenMenu::closeOptions()
{
    options = false;
    entries_ = mainListEntries(app_, weakOf(*this));
    refreshList();
}

std::shared_ptr<ScreenObj> newScreenMenu(App& app, const ScreenParams* params)
{
    auto screen = std::make_shared<ScreenMenu>(app);
    screen->name = "menu";
    const double sg = app.scaleGraphics;

    auto shade = screen->add<engine::Rect>(app.W, app.H);
    shade->x = app.W / 2;
    shade->y = app.H / 2;
    shade->setFillColor(0.15f, 0.15f, 0.15f);
    add_hexes_background(app, *screen);

    screen->back = screen->add<engine::Group>();
    placeImage(app, *screen->back, "image/domains/space.png", app.W / 2, app.H / 2, sg / 2);
    screen->front = screen->add<engine::Group>();
    screen->list = screen->front->add<engine::Group>();

    // Null params, or params that leave the option unset, open the main list.
    if (params && params->options.value_or(false))
        screen->showOptions();
    else
        screen->closeOptions();
    if (app.options.options_cheats) addDeveloperPanel(app, *screen);
    addLanguageRow(app, *screen);
    screen->linkIcon = addCommunityLinkIcon(app, *screen->front, screen->buttons);

    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
