// A miniature unit of the demonstration panel: a body, a strength text and floating numbers.

#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/tv/TvPanel.h"

#include <cmath>

namespace game {

void DemoUnit::build()
{
    const auto& rows = app_.rules.gid_stats;
    const GidStats& row = rows[gid >= 0 && gid < static_cast<int>(rows.size()) ? gid : 0];
    body = addUnitBody(app_, *this, utype, Tint{row.hue, row.saturation});
}

void DemoUnit::refresh()
{
    if (!nanotxt) nanotxt = newOutlinedText(*this, "", 0, unit_hp_txt_y, "", 14, 1, 0, 1);
    nanotxt->setText(formatNumber(std::ceil(nano)));
    nanotxt->xScale = xScale; // mirrored twice on a unit looking left: it reads the right way
}

void DemoUnit::addNano(double n, bool show)
{
    nano += n;
    refresh();
    if (show) floatText("+" + formatNumber(n), 0, 1, 0);
}

void DemoUnit::takeDamage(double n)
{
    if (dead) return;
    floatText("-" + formatNumber(n), 1, 0, 0);
    nano -= n;
    if (nano > 0) return refresh();
    // An exploded unit revives from nothing (the panel step adds 10..60 once it has played).
    nano = 0;
    if (nanotxt) nanotxt->setText("");
    setAct("exploded");
}

void DemoUnit::setAct(const std::string& name)
{
    act = name;
    body->setSequence(name);
    body->play();
}

void DemoUnit::blink()
{
    if (app_.runtime) transitionBlink(*app_.runtime, body);
}

void DemoUnit::floatText(const std::string& text, float r, float g, float b)
{
    auto layer = effects_.lock();
    if (!layer) return;
    auto label = newOutlinedText(*layer, text, x, y + unit_hp_txt_y, "", 14, 1, 0, 1);
    label->setTextColor(r, g, b);
    EffectLife& life = layer->life(*label);
    life.isPlaying = true;
    life.tta = true;
    life.ttl = 10;
    life.tty = -2;
}

} // namespace game
