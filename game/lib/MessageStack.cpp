/*
 * Stacks short-lived text messages in one group and animates them from a frame listener. show_msg
 * appends a toast and calls refresh, which registers step; step then ages, fades, removes and
 * restacks the toasts, and unregisters itself once none is left. A toast's index in toasts_
 * decides its y, so the order of the vector is the order on screen.
 */
#include "game/lib/MessageStack.h"

#include "engine/Log.h"
#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace game {

namespace {
const double toastPitch = 32; // screen units, not scaled
const double toastHeight = 31;
const double fadeMs = 1500;
} // namespace

MessageStack::MessageStack(engine::Runtime& runtime, const OverlaySettings& settings)
    : runtime_(runtime), settings_(settings), group_(std::make_shared<engine::Group>())
{
    engine::log("ombrelMsgs 1.91");
}

MessageStack::~MessageStack()
{
    // The listener captures this, so it must not stay registered after destruction.
    if (stepId_) runtime_.removeListener(stepId_);
}

void MessageStack::show_msg(const std::string& text)
{
    for (Toast& t : toasts_) {
        if (t.txt != text) continue;
        // An equal older toast starts fading at the next step at double rate: 750 ms instead of
        // 1500 from full alpha, then 375 ms if the text repeats again.
        t.ttl = -1;
        t.aspeed *= 2;
    }
    const double sg = settings_.scaleGraphics;
    const auto n = double(toasts_.size());
    Toast toast;
    toast.group = std::make_shared<engine::Group>();
    auto dtxt = std::make_shared<engine::Text>(text, settings_.fontMain, 10 * sg);
    dtxt->y = settings_.options_txt_offset;
    auto back = toast.group->add<engine::RoundedRect>(dtxt->width() + 2 * sg, toastHeight, 4 * sg);
    back->setFillColor(0, 0, 0);
    back->alpha = 0.8;
    toast.group->insert(dtxt);
    toast.group->x = runtime_.width() / 2;
    toast.group->y = toastPitch * n;
    toast.dtxt = dtxt;
    toast.txt = text;
    // With three toasts already up, the fourth gets y 96 and 7300 ms.
    toast.ttl = 7000 + 100 * n;
    group_->insert(toast.group);
    toasts_.push_back(std::move(toast));
    refresh();
}

void MessageStack::refresh()
{
    // Without this, the first step after an idle spell would count the whole spell as elapsed
    // time.
    lastStep_ = runtime_.systemTimer();
    if (!stepId_) stepId_ = runtime_.addFrameListener([this](const engine::FrameEvent&) { step(); });
}

void MessageStack::step()
{
    const double now = runtime_.systemTimer();
    const double dt = now - lastStep_;
    lastStep_ = now;
    for (Toast& t : toasts_) {
        t.ttl -= dt;
        if (t.ttl < 0) t.group->alpha = std::max(0.0, t.group->alpha - dt * t.aspeed / fadeMs);
    }
    const auto faded = [](const Toast& t) { return t.group->alpha <= 0; };
    // Erasing a toast alone would leave its group inside group_, so faded groups are detached
    // while the vector still lists them.
    for (Toast& t : toasts_)
        if (faded(t)) t.group->removeSelf();
    toasts_.erase(std::remove_if(toasts_.begin(), toasts_.end(), faded), toasts_.end());
    for (std::size_t i = 0; i < toasts_.size(); ++i) toasts_[i].group->y = toastPitch * double(i);
    if (toasts_.empty()) {
        runtime_.removeListener(stepId_);
        stepId_ = 0;
    }
}

} // namespace game
