/*
 * Shows a shop window with a row of loot boxes and handles their hover and purchase. showShop
 * builds the frame and the shared info line; addBoxes gives each box its action and wraps its
 * hover, so that showOver moves the highlight and the info to it. A release runs buy, which pays
 * first and only then opens the box and sends icons to the top bar; with the price kind "real" it
 * shows a message instead. ShopView holds its parts weakly, because the hover callbacks that copy
 * it belong to boxes inside the window.
 */
#include "game/shell/gui/Shop.h"

#include "engine/display/Sprite.h"
#include "game/lib/NumberText.h"
#include "game/lib/SFX.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"
#include "game/shell/gui/FlyingIcons.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/LootBoxView.h"
#include "game/shell/gui/Window.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/startup/Startup.h"

namespace game {

namespace {

double amountOf(const std::map<std::string, double>& amounts, const std::string& kind)
{
    // A kind missing from the map counts as 0, so a box without that entry shows 0 instead of
    // failing.
    auto it = amounts.find(kind);
    return it == amounts.end() ? 0 : it->second;
}

// The shop's parts that the boxes' hovers move.
struct ShopView
{
    std::weak_ptr<ModalWindow> window;
    std::weak_ptr<engine::Text> info;
    std::weak_ptr<engine::Group> infoIcon, highlight;
    // Money prices are not diamonds: no diamonds icon beside them.
    bool diamondPrices = true;
};

// Two selection brackets around a box, out of sight until the first hover.
std::shared_ptr<engine::Group> addHighlight(App& app, engine::Group& window)
{
    const double sg = app.scaleGraphics;
    auto highlight = window.add<engine::Group>();
    highlight->isVisible = false;
    for (const double side : {-1.0, 1.0})
        if (auto sprite = addGfxByID(app, *highlight, side * 46 * sg, 0, "select_half", sg / 1.4)) {
            // One graphic serves both sides: the left bracket is mirrored by negating its xScale.
            if (side < 0) sprite->xScale = -sprite->xScale;
            sprite->pause();
        }
    return highlight;
}

void showOver(App& app, const ShopView& view, const LootBoxView& box, const std::string& text)
{
    const double sg = app.scaleGraphics;
    auto window = view.window.lock();
    auto highlight = view.highlight.lock();
    auto info = view.info.lock();
    auto icon = view.infoIcon.lock();
    // With one part gone nothing is moved, so the highlight and the info line change together or
    // not at all.
    if (!window || !highlight || !info || !icon) return;
    highlight->x = box.x;
    highlight->y = box.y + 8 * sg;
    highlight->isVisible = true;
    window->toFront(highlight.get());
    for (const auto& child : highlight->children())
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child)) {
            // Back to the first frame, so the brackets play from the start on each newly hovered
            // box.
            sprite->setFrame(1);
            sprite->play();
        }
    info->setText(text);
    // Must follow setText, as it uses the new text's width. With a text 200 units wide at x = 0
    // and an icon shown 30 wide, x = 15 + 100 - 4 = 111: the icon's left edge is at 96, 4 units
    // inside the text's end.
    icon->x = info->x + icon->width() * icon->xScale / 2 + info->width() / 2 - 4 * sg;
    icon->isVisible = view.diamondPrices;
}

// The gold shop's purchase: diamonds for the box's loot, saved at once.
void buy(App& app, LootBoxView& box, const LootBox& item, const std::string& kind,
         const std::string& priceKind)
{
    const double loot = amountOf(item.loot, kind);
    // On a refused payment the box stays shut and no icons fly.
    if (!payAndSave(app, priceKind, amountOf(item.cost, priceKind),
                    [&] { login_add_resource(app, kind, loot); }))
        return;
    box.open();
    flyIcons(app, kind, box.localToContent(0, 0));
}

std::function<void(LootBoxView&)> boxAction(App& app, const LootBox& item, const std::string& kind,
                                            const std::string& priceKind)
{
    if (priceKind == "real")
        return [&app](LootBoxView&) { show_msg(app, get_txt(app.language, "no_money_purchases")); };
    // Copies the item and both kinds, as the action runs after the arguments given here may be
    // gone.
    return [&app, item, kind, priceKind](LootBoxView& box) { buy(app, box, item, kind, priceKind); };
}

void addBoxes(App& app, ModalWindow& window, ButtonList& buttons, const ShopView& view,
              const std::vector<LootBox>& items, const std::string& kind, const std::string& priceKind)
{
    const double sg = app.scaleGraphics;
    const double n = static_cast<double>(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const LootBox& item = items[k];
        const double i = static_cast<double>(k + 1);
        // Boxes stand 100 units apart around the window's centre: five items give -200, -100, 0,
        // 100 and 200, four give -150, -50, 50 and 150.
        auto box = newLootBox(app, window, buttons, 100 * sg * (i - n / 2 - 0.5), -20 * sg, kind,
                              static_cast<int>(k + 1), amountOf(item.loot, kind),
                              boxAction(app, item, kind, priceKind));
        const std::string text =
            get_txt(app.language, item.tag) + " - " + formatNumber(amountOf(item.cost, priceKind));
        std::weak_ptr<LootBoxView> weak = box;
        // newLootBox has already set an onOver; it is kept and called from the new one, since the
        // assignment would otherwise drop it. onOut stays as it was, so the brackets and the info
        // text remain at the last box after the pointer leaves.
        auto ownOver = box->button->onOver;
        box->button->onOver = [&app, view, weak, text, ownOver] {
            auto b = weak.lock();
            if (!b) return;
            showOver(app, view, *b, text);
            if (ownOver) ownOver(); // the lid flame
        };
    }
}

} // namespace

void showShop(App& app, ButtonList& buttons, const std::vector<LootBox>& items, const std::string& kind,
              const std::string& priceKind)
{
    const std::string mtype = "shop_" + kind;
    // Asking for the shop that is already open just closes it, so the same call works as a toggle;
    // a window of another type is closed and replaced.
    if (auto open = openModalWindow(app)) {
        const bool same = open->mtype == mtype;
        open->closeMe();
        if (same) return;
    }
    const double sg = app.scaleGraphics;
    auto [window, header, footer] = addWindowFrame(app, *app.mainGroup, 520 * sg, 200 * sg);
    window->mtype = mtype;
    recordModalWindow(app, window);

    auto title = window->add<engine::Text>(get_txt(app.language, kind + "_shop"), app.fontMain, 18 * sg);
    title->y = header->y;
    auto info = window->add<engine::Text>(get_txt(app.language, "info"), app.fontMain, 16 * sg);
    info->y = 90 * sg;
    auto infoIcon = placeImage(app, *window, "image/ico/diamonds.png", 0, info->y, sg / 2);
    infoIcon->isVisible = false;
    auto highlight = addHighlight(app, *window);

    // The diamonds icon is shown on hover only for diamond prices; for other price kinds the info
    // line has text alone.
    const ShopView view{window, info, infoIcon, highlight, priceKind == "diamonds"};
    addBoxes(app, *window, buttons, view, items, kind, priceKind);

    std::weak_ptr<ModalWindow> weak = window;
    addWindowText(app, *window, buttons, get_txt(app.language, "close"), 0, footer->y, {1, 0, 0, 1}, [weak] {
        if (auto w = weak.lock()) w->closeMe();
    });
}

} // namespace game
