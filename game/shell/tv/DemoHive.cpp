// A miniature hive of the demonstration panel: the battle hive's look without its rules.

#include "engine/display/Image.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"
#include "game/shell/tv/TvPanel.h"

namespace game {

namespace {

constexpr const char* kTypes[] = {"normal", "air", "heavy", "tesla", "control"};

} // namespace

void DemoHive::build()
{
    upgrade_ = addGfxByID(app_, *this, 0, -140, "upgrade");
    upgrade_->isVisible = false;
    upgrade_->pause();
    selectLeft_ = addGfxByID(app_, *this, -40, -50, "select_half");
    selectLeft_->xScale = -1;
    selectRight_ = addGfxByID(app_, *this, 40, -50, "select_half");
    for (auto* bracket : {selectLeft_.get(), selectRight_.get()}) {
        bracket->setFrame(1);
        bracket->pause();
    }
    recolor();
}

void DemoHive::recolor()
{
    for (const auto& piece : look_) piece->removeSelf();
    look_.clear();
    const auto& rows = app_.rules.gid_stats;
    const GidStats& row = rows[gid >= 0 && gid < static_cast<int>(rows.size()) ? gid : 0];
    const std::string level = std::to_string(lvl);

    // Tinted: the side's copy, else the plain picture; plain pictures are never tinted. Each
    // piece is kept (an empty holder when the picture is missing) so the stacking below holds.
    const auto piece = [&](const std::string& path, bool tinted, double px, double py) {
        std::shared_ptr<engine::DisplayObject> shown;
        if (tinted) shown = newShaderImage(app_, *this, path, row.hue, row.saturation, false);
        if (!shown) shown = newImage(app_, *this, path);
        shown->x = px;
        shown->y = py;
        look_.push_back(shown);
        return shown;
    };
    const auto sprite = [&](const std::string& sequence, double py) {
        auto body = addGfxByID(app_, *this, 0, py, sequence, 1, Tint{row.hue, row.saturation});
        body->setFrame(1);
        body->pause();
        look_.push_back(body);
    };

    std::shared_ptr<engine::DisplayObject> top, mark, flag;
    if (htype == "air") {
        piece("image/hive_bot_2.png", true, 0, 0);
        top = piece("image/hive_top_2x.png", true, 0, -95);
    } else if (htype == "heavy") {
        piece("image/hive_bot_3.png", true, 0, -70);
        piece("image/ico/superarmor.png", true, 0, -34)->alpha = 0.06;
    } else if (htype == "control") {
        piece("image/hive_bot_4.png", true, 0, -40);
    } else if (htype == "tesla") {
        piece("image/hive_bot_5.png", false, 0, -122);
        top = piece("image/hive_top_5y" + level + ".png", true, 0, -122);
        sprite("tesla_charge", -121);
    } else {
        sprite("spawn_body_1", -50);
        top = piece("image/hive_top_1x.png", true, 1, -102);
        mark = piece("image/hive_top_1y" + level + ".png", false, 1, -102);
        mark->alpha = 0.4;
    }
    if (row.flag) {
        // The untinted copy (hue 0, saturation 0), as the battle's hives show flags.
        flag = newShaderImage(app_, *this, "image/flags/" + *row.flag + ".png", 0, 0, false);
        if (!flag) flag = newImage(app_, *this, "image/flags/" + *row.flag + ".png");
        flag->xScale = flag->yScale = 0.2;
        flag->y = -90;
        look_.push_back(flag);
    }
    for (const auto& front : {top, mark, flag})
        if (front) toFront(front.get());
}

void DemoHive::changeHType(const std::optional<std::string>& type)
{
    if (type) {
        htype = *type;
    } else {
        std::string next = kTypes[0];
        for (std::size_t i = 0; i < std::size(kTypes); ++i)
            if (htype == kTypes[i]) next = kTypes[(i + 1) % std::size(kTypes)];
        htype = next;
    }
    recolor();
}

void DemoHive::setGid(int side)
{
    gid = side;
    recolor();
}

void DemoHive::selectOn()
{
    if (selected) return;
    selected = true;
    for (auto* bracket : {selectLeft_.get(), selectRight_.get()})
        if (bracket->setSequence("select_half")) bracket->play();
}

void DemoHive::selectOff()
{
    if (!selected) return;
    selected = false;
    for (auto* bracket : {selectLeft_.get(), selectRight_.get()})
        if (bracket->setSequence("select_off")) bracket->play();
}

void DemoHive::showUpgrade()
{
    upgrade_->isVisible = true;
    upgrade_->play();
}

void DemoHive::hideUpgrade()
{
    upgrade_->isVisible = false;
    upgrade_->pause();
}

} // namespace game
