// How a hive looks: its pictures by side, type and level, the selection brackets and the upgrade
// sign. Everything here reads the hive's fields; nothing here changes the simulation.

#include "engine/display/Circle.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

namespace game {

namespace {

// The tinted picture (else the plain one, else an empty stand-in) in the group at (x, y).
std::shared_ptr<engine::DisplayObject> picture(App& app, engine::Group& group, const std::string& path,
                                               std::optional<Tint> tint, double x, double y)
{
    std::shared_ptr<engine::DisplayObject> shown;
    if (tint)
        shown = newShaderImage(app, group, path, tint->hue, tint->saturation, false);
    else if (auto pixels = app.imageFiles.load(app.resourcesDir / path))
        shown = group.add<engine::Image>(pixels);
    if (!shown) {
        shown = makePicture(app, path);
        group.insert(shown);
    }
    shown->x = x;
    shown->y = y;
    return shown;
}

// Takes the caller's pointer by reference so that the field itself ends null: the picture first
// leaves its group, then this owner lets go of it. A null field passes through unchanged.
void drop(std::shared_ptr<engine::DisplayObject>& object)
{
    if (object) object->removeSelf();
    object.reset();
}

} // namespace

// Builds the pictures of one type into the group and hands them back, leaving null the pieces a
// type doesn't have, so callers must test them. An unknown type gets the normal look. Old pictures
// are not removed here; recolor drops them before it calls this.
HivePieces addHivePieces(App& app, engine::Group& group, const std::string& htype, int lvl, Tint tint,
                         const std::optional<std::string>& flagFile)
{
    const std::string level = std::to_string(lvl);
    // Sprites made here stand still on their frame. The one kept as the body is also returned as
    // bodySprite, through which it can be played.
    const auto paused = [&](const std::string& sequence, double y) {
        auto sprite = addGfxByID(app, group, 0, y, sequence, 1, tint);
        sprite->pause();
        return sprite;
    };
    HivePieces p;
    if (htype == "air") {
        p.body = picture(app, group, "image/hive_bot_2.png", tint, 0, 0);
        p.top = picture(app, group, "image/hive_top_2x.png", tint, 0, -95);
    } else if (htype == "heavy") {
        p.body = picture(app, group, "image/hive_bot_3.png", tint, 0, -70);
        p.armor = picture(app, group, "image/ico/superarmor.png", tint, 0, -34);
        p.armor->alpha = 0.06;
    } else if (htype == "control") {
        p.body = picture(app, group, "image/hive_bot_4.png", tint, 0, -40);
    } else if (htype == "tesla") {
        p.base = picture(app, group, "image/hive_bot_5.png", std::nullopt, 0, -122);
        // The level is part of the file name: a tesla hive of level 2 loads
        // image/hive_top_5y2.png. A new level therefore shows only after the pieces are built
        // again, and needs a picture of that name.
        p.top = picture(app, group, "image/hive_top_5y" + level + ".png", tint, 0, -122);
        // One sprite under two pointers: body for code that treats the looks alike, bodySprite for
        // code that plays the animation. Removing one of them removes the same object.
        p.body = p.bodySprite = paused("tesla_charge", -121);
    } else {
        p.body = p.bodySprite = paused("spawn_body_1", -50);
        p.top = picture(app, group, "image/hive_top_1x.png", tint, 1, -102);
        p.level = picture(app, group, "image/hive_top_1y" + level + ".png", std::nullopt, 1, -102);
        p.level->alpha = 0.4;
    }
    if (flagFile) {
        p.flag = picture(app, group, *flagFile, Tint{0, 0}, 0, -90);
        p.flag->xScale = p.flag->yScale = 0.2;
    }
    // Each one raised covers the one before, so the order of this list is the stacking: top, then
    // level, then the flag in front. Null pieces are skipped.
    for (const auto& front : {p.top, p.level, p.flag})
        if (front) group.toFront(front.get());
    return p;
}

// Registers a neutral hive as a node, fills its fields, then hangs the pictures on its view.
// addNode comes first because the view and the entry in nodeMap are used below; recolor comes last
// because it reads the side, type and level and raises pictures made here.
Hive& screenGame::addHive(double x, double y, const std::string& id, const std::optional<std::string>& htype,
                          const std::vector<BridgePair>& bridges)
{
    auto made = std::make_shared<Hive>();
    Hive& hive = static_cast<Hive&>(addNode(x, y, id, made));
    hive.utype = "hive";
    hive.gid = 0;
    hive.htype = htype.value_or("normal");
    hive.bridges = bridges;
    hive.upgradeable = upgradesAllowed;
    pathGraf.addExtNode(nodeMap.at(id));

    engine::Group& view = *hive.view;
    hive.barrierText = view.add<engine::Text>("", app_.fontMain, 14);
    hive.barrierText->y = -115;
    hive.upgradeSign = addGfxByID(app_, view, 0, -140, "upgrade");
    hive.upgradeSign->pause();
    hive.upgradeSign->isVisible = false;
    hive.selectLeft = addGfxByID(app_, view, -40, -50, "select_half");
    // Both brackets use the same half picture; the left one is mirrored to face the right one.
    hive.selectLeft->xScale = -1;
    hive.selectRight = addGfxByID(app_, view, 40, -50, "select_half");
    for (auto* bracket : {hive.selectLeft.get(), hive.selectRight.get()}) {
        bracket->setFrame(1);
        bracket->pause();
    }
    if (!bridges.empty()) {
        // Every hive starts neutral, so the icon starts half seen.
        hive.bridgeIcon = makeBridgeIcon(app_);
        hive.bridgeIcon->y = -90;
        hive.bridgeIcon->alpha = 0.7;
        view.insert(hive.bridgeIcon);
    }
    if (editor) {
        auto circle = view.add<engine::Circle>(6);
        circle->setFillColor(1, 0, 0);
        hive.editorCircle = circle;
    }
    // Makes the body pictures for the first time. The barrier text and the editor circle must
    // exist by now, since recolor moves them in front of the new body.
    hive.recolor();
    return hive;
}

// The one way from a node to a hive in the queries: null for a null node, for another kind of
// node, and for a node whose utype says hive but whose class is not Hive.
Hive* screenGame::asHive(BattleNode* node)
{
    return node && node->utype == "hive" ? dynamic_cast<Hive*>(node) : nullptr;
}

// Throws away the body pictures and builds them anew from gid, htype and lvl, so it has to run
// after a change of one of these for the change to be seen. The text, the sign and the brackets
// are kept. Pointers to the old pictures held elsewhere no longer show anything.
void Hive::recolor()
{
    App& app = battle_->app();
    engine::Group& group = *view;
    const GidStats& row = battle_->colourRow(gid);

    // bodySprite is not in this list: when set, it is the same object as bodyLook. It holds the
    // old sprite until it is overwritten below.
    for (auto* old : {&bodyLook, &topLook, &levelLook, &armorIcon, &teslaBase, &flag}) drop(*old);
    // The side is checked before it is used as an index into game_players. Sides without a flag in
    // their colour row get no flag picture.
    std::optional<std::string> flagFile;
    if (row.flag && isBattleSide(gid))
        flagFile = "image/flags/" + battle_->game_players[static_cast<std::size_t>(gid)].flag + ".png";
    HivePieces pieces = addHivePieces(app, group, htype, lvl, Tint{row.hue, row.saturation}, flagFile);
    bodyLook = pieces.body;
    topLook = pieces.top;
    levelLook = pieces.level;
    armorIcon = pieces.armor;
    teslaBase = pieces.base;
    bodySprite = pieces.bodySprite;
    flag = pieces.flag;
    // The new pieces were added after the kept ones, so what must stay readable is raised again;
    // the barrier text is last and ends in front. The parent test leaves out pictures that are not
    // in this view.
    for (const auto& front :
         {topLook, levelLook, editorCircle, flag, std::shared_ptr<engine::DisplayObject>(barrierText)})
        if (front && front->parent() == &group) group.toFront(front.get());
}

// With a type it sets that type unchecked; without one it steps to the next in the order below.
// Tesla is at 3 and becomes control at 4; control wraps through (4 + 1) % 5 = 0 to normal. A type
// not in the list also becomes normal, the starting value of next.
void Hive::changeHType(const std::optional<std::string>& type)
{
    if (type) {
        htype = *type;
    } else {
        static const char* const order[] = {"normal", "air", "heavy", "tesla", "control"};
        std::string next = "normal";
        for (std::size_t i = 0; i < 5; ++i)
            if (htype == order[i]) next = order[(i + 1) % 5];
        htype = next;
    }
    recolor();
}

// The flag guards the animation: calls repeated while the hive is selected return early and don't
// start the brackets again from the beginning.
void Hive::selectOn()
{
    if (selected) return;
    selected = true;
    for (auto* bracket : {selectLeft.get(), selectRight.get()})
        if (bracket->setSequence("select_half")) bracket->play();
}

// Mirrors selectOn: the brackets play their closing sequence instead of being hidden, so the same
// two sprites serve the next selection.
void Hive::selectOff()
{
    if (!selected) return;
    selected = false;
    for (auto* bracket : {selectLeft.get(), selectRight.get()})
        if (bracket->setSequence("select_off")) bracket->play();
}

// Works out afresh whether the sign shows: a normal or tesla hive of the player, below the top
// level, upgradeable, not frozen, and with enough nano in its first defender. Nano is not added up
// over several defenders. At level 1 the cost is 15 + 5 = 20, so a first defender with 19 leaves
// the sign hidden.
void Hive::upgradeRefresh()
{
    if (!upgradeSign) return;
    bool show = false;
    if ((htype == "normal" || htype == "tesla") && gid == battle_->player_gid && lvl < HIVES_MAX_LVL &&
        upgradeable && !frozen()) {
        const std::vector<Squad*> defenders = battle_->getUnitsByHive(this);
        show = !defenders.empty() && defenders.front()->nano >= upgradeCost();
    }
    upgradeSign->isVisible = show;
    // Starts the sign only if it stands still, so that frequent calls don't disturb a running
    // animation; a hidden sign is paused.
    if (show && !upgradeSign->isPlaying())
        upgradeSign->play();
    else if (!show)
        upgradeSign->pause();
}

} // namespace game
