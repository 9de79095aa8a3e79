// A miniature hive of the demonstration panel: the battle hive's pictures without its rules.

#include "game/battle/gfx/BattleLooks.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"
#include "game/shell/tv/TvPanel.h"

namespace game {

namespace {

// The order changeHType steps through when it is given no type. From "control", index 4, the next
// index is (4 + 1) % 5 = 0, so the round starts again at "normal".
constexpr const char* kTypes[] = {"normal", "air", "heavy", "tesla", "control"};

} // namespace

void DemoHive::build()
{
    upgrade_ = addGfxByID(app_, *this, 0, -140, "upgrade");
    upgrade_->isVisible = false;
    upgrade_->pause();
    // Both brackets use the same art; the left one is mirrored by its negative scale. They are
    // held on frame 1 until selectOn starts them.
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
    // The old pieces leave the stage before new ones are added, otherwise two looks would lie on
    // each other.
    for (const auto& piece : look_) piece->removeSelf();
    const auto& rows = app_.rules.gid_stats;
    // A side outside the table takes row 0, so the table must hold at least one row. With three
    // rows, gid 3 and gid -1 both take row 0.
    const GidStats& row = rows[gid >= 0 && gid < static_cast<int>(rows.size()) ? gid : 0];
    std::optional<std::string> flagFile;
    if (row.flag) flagFile = "image/flags/" + *row.flag + ".png";
    const HivePieces p = addHivePieces(app_, *this, htype, lvl, Tint{row.hue, row.saturation}, flagFile);
    look_.clear();
    for (const auto& piece : {p.body, p.top, p.level, p.armor, p.base, p.flag})
        if (piece) look_.push_back(piece);
}

void DemoHive::changeHType(const std::optional<std::string>& type)
{
    if (type) {
        htype = *type;
    } else {
        // An htype that is not in the list matches nothing in the loop and becomes "normal".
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
    // The guard keeps a repeated call from starting the bracket animation again.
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
