/*
 * Plays a story as typed dialogue lines with speaker portraits. create() builds the display
 * objects, then chooseLines() turns the params into the list of lines and a backdrop. From there a
 * frame listener types the current line, while the buttons call step() and end(). Each line goes
 * through addText(), which hands its speaker to showSpeaker() and, for a first appearance, to
 * newPortrait(). The dead flag is the shared stop sign: step(), end(), the frame listener and the
 * delayed portrait callback all check it before acting.
 */
#include "game/screens/story/screenStory.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/MapName.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/startup/Startup.h"

#include <algorithm>

namespace game {

namespace {

// Length in milliseconds of the portrait fades and slides made through fade().
constexpr double kFadeMs = 300;
// Alpha of portraits whose owner is not speaking; the speaker goes back to 1.
constexpr double kDimmed = 0.4;

// The emotions that may become part of a portrait's file name.
bool isKnownEmotion(const std::string& emotion)
{
    for (const char* known : {"angry", "happy", "normal", "shy", "surprised"})
        if (emotion == known) return true;
    return false;
}

// Treats an empty string like a missing value, so an empty domain in the params falls through to
// the next kind of story.
std::optional<std::string> nonEmpty(const std::optional<std::string>& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

// A line with no person, so addText() hides the name plate and shows no speaker.
story_line narratorLine(std::string text)
{
    return {std::move(text), std::nullopt, std::nullopt, std::nullopt};
}

engine::TransitionOptions fade(std::function<void()> onComplete = {})
{
    engine::TransitionOptions o;
    o.time = kFadeMs;
    o.easing = engine::easing::outQuad;
    o.onComplete = std::move(onComplete);
    return o;
}

} // namespace

// A factory rather than constructor work, because chooseLines() and addText() call
// shared_from_this(), which needs an object already owned by a shared_ptr.
std::shared_ptr<screenStory> screenStory::create(App& app, const ScreenParams* params)
{
    auto s = std::make_shared<screenStory>(app);
    s->name = "story";
    const double sg = app.scaleGraphics, W = app.W, H = app.H;

    // The backdrop group has to exist before chooseLines(), which may add pictures to it.
    s->backdrop = newGroup(*s);
    s->portraitsLayer = newGroup(*s);

    // With H 720 and sg 2 the band is 200 high around y 620, so it covers 520 to 720. The white
    // line lies on its top edge at 520, and the plate, 40 high around 500, stands on that line.
    s->band = s->add<engine::Rect>(W, 100 * sg);
    s->band->x = W / 2;
    s->band->y = H - 50 * sg;
    s->band->setFillColor(0, 0, 0, 0.5f);

    s->plate = s->add<engine::Rect>(140 * sg, 20 * sg);
    s->plate->x = W / 2;
    s->plate->y = H - 110 * sg;
    s->plate->setFillColor(1, 1, 1, 0.6f);
    s->plateLine = s->add<engine::Line>(engine::Point{0, H - 100 * sg}, engine::Point{W, H - 100 * sg});
    s->plateLine->strokeWidth = 2 * sg;
    s->plateLine->setStrokeColor(1, 1, 1, 0.6f);
    s->nameText = s->add<engine::Text>("", app.fontMain, 20 * sg);
    s->nameText->x = s->plate->x;
    s->nameText->y = s->plate->y;
    s->nameText->setFillColor(0, 0, 0);
    s->plate->isVisible = s->plateLine->isVisible = s->nameText->isVisible = false;

    s->dialogue = s->add<engine::Text>("", app.fontMain, 18 * sg);
    s->dialogue->setWrapWidth(W - 230 * sg);
    s->dialogue->setAlign(engine::TextAlign::left);
    // Anchored by its top, so the text grows downwards as it is typed and its first row stays put.
    s->dialogue->anchorY = 0;
    s->dialogue->x = W / 2;
    s->dialogue->y = H - 86 * sg;

    s->buttonsLayer = newGroup(*s);
    const ScreenParams none;
    // Null params count as empty ones: no end action and no lines.
    s->act_ = (params ? *params : none).act;
    s->chooseLines(params ? *params : none);
    if (s->dead) return s; // refused: the headquarters is on its way

    // The callbacks hold the screen weakly. The screen owns its buttons and removeAll, so a strong
    // pointer in them would keep it alive for good.
    std::weak_ptr<screenStory> weak = s;
    addBtn(
        app, *s->buttonsLayer, W - 60 * sg, H - 30 * sg, "skip",
        [weak] {
            if (auto screen = weak.lock()) screen->end();
        },
        &s->buttons);
    addBtn(
        app, *s->buttonsLayer, W - 60 * sg, H - 52 * sg, "next",
        [weak] {
            if (auto screen = weak.lock()) screen->step();
        },
        &s->buttons);
    inject(app, s, s->buttons);

    // The listener's id is known only after addFrameListener() returns, yet the listener needs it
    // to remove itself. The shared token is filled in afterwards and read on a later frame.
    auto token = std::make_shared<engine::ListenerId>();
    *token = app.runtime->addFrameListener([weak, token, &app](const engine::FrameEvent&) {
        auto screen = weak.lock();
        if (!screen || screen->dead || screen->removed()) {
            app.runtime->removeListener(*token);
            return;
        }
        screen->typeNextCharacter();
    });

    s->removeAll = [weak] {
        if (auto screen = weak.lock()) screen->dead = true;
    };
    // Without lines step_i stays 0 and the first "next" goes straight to end().
    if (!s->lines.empty()) {
        s->step_i = 1;
        s->addText(s->lines.front());
    }
    return s;
}

// Picks one source in a fixed order: domain, map, story id, commander. The first non-empty one
// wins, even if its file turns out to be missing.
void screenStory::chooseLines(const ScreenParams& params)
{
    LoginObj& profile = app_.login_obj;
    if (const auto domain = nonEmpty(params.domain)) {
        // The id becomes part of a file name only if the rules know the domain.
        const auto text = findDomain(app_.rules, *domain)
                              ? readStoryFile(app_, "maps/en/intro_" + *domain + ".txt")
                              : std::nullopt;
        if (text) {
            lines = readStoryLines(*text);
            // Recorded in the profile only when the intro text was read, not for the error line.
            login_obj_add_item_lvl(profile, "domain_intro_" + *domain);
        } else {
            lines = {narratorLine("error# missing intro for " + *domain + " domain.")};
        }
        addBackdrop(*domain);
    } else if (const auto map = nonEmpty(params.map_name)) {
        // contains() must come before the subscript, since reading a missing key of a const json
        // object is undefined, and get() would throw on a value that is not a string.
        if (const auto doc = loadMapObj(app_, *map);
            doc && doc->contains("domain") && (*doc)["domain"].is_string())
            addBackdrop((*doc)["domain"].get<std::string>());
        const auto text = isMapName(*map) ? readStoryFile(app_, "maps/en/" + *map + ".txt") : std::nullopt;
        if (!text) {
            // Looked for in the raw text, before the placeholders are replaced.
            lines = {narratorLine("error# missing story for " + *map)};
        } else if (text->find("HEAVYCOMMANDER") != std::string::npos && !profile.heavy) {
            // The story does not play: the switcher is still busy with this switch, so the
            // headquarters opens on the next frame.
            show_msg(app_, get_txt(app_.language, "heavy_infantry_commander_is_mandatory"));
            // Tells create() to return early, without buttons, frame listener or first line.
            dead = true;
            App& app = app_;
            app.runtime->timers().start(
                0, [&app] { show_hq(app); }, 1, shared_from_this());
        } else {
            // Map stories are the one kind whose placeholders are replaced here.
            lines = readStoryLines(replaceStoryPlaceholders(app_, *text));
            login_obj_add_item_lvl(profile, "story_" + *map);
        }
    } else if (const auto id = nonEmpty(params.story_id)) {
        // These are text keys, ending in _1 to _5; addText() looks up the words.
        for (int i = 1; i <= 5; ++i)
            lines.push_back(narratorLine("kv27_story_by_id_" + *id + "_" + std::to_string(i)));
    } else if (const auto c = nonEmpty(params.commander)) {
        // Uses the first domain this commander leads; one who leads none gets no backdrop.
        for (const auto& [domainId, domain] : app_.rules.domains)
            if (domain.leader == *c) {
                addBackdrop(domainId);
                break;
            }
        const auto text = findCommander(app_.rules, *c) ? readStoryFile(app_, "maps/en/unlock_" + *c + ".txt")
                                                        : std::nullopt;
        if (text) {
            lines = readStoryLines(*text);
        } else {
            static const char* const kFallback[] = {"You have won. I`m your prize.", "My army is yours.",
                                                    "I submit to yours commands.",
                                                    "My domain is now part of your Kingdom, my Suprime."};
            // The lines carry keys, not words, so each fallback text is registered before
            // addText() looks its key up. The first, i = 0, gets a key ending in _01.
            for (int i = 0; i < 4; ++i) {
                const std::string key = "kv27_conquer_" + *c + "_0" + std::to_string(i + 1);
                app_.language.addCurWord(key, kFallback[i]);
                lines.push_back({key, *c, std::nullopt, std::nullopt});
            }
        }
    } else {
        engine::log("story: no story to play");
    }
}

// Tries the big picture first. If its holder came out without a picture, the holder is removed and
// the smaller picture is placed at double the scale factor.
void screenStory::addBackdrop(const std::string& domain)
{
    const double sg = app_.scaleGraphics, W = app_.W, H = app_.H;
    auto big =
        placeImage(app_, *backdrop, "image/domains_big/" + domain + ".png", W / 2, H / 2 + 100 * sg, sg / 2);
    if (!pictureOf(*big)) {
        big->removeSelf();
        placeImage(app_, *backdrop, "image/domains/" + domain + ".png", W / 2, H / 2, sg);
    }
    // A black veil at 0.4 alpha darkens the picture behind the dialogue.
    auto veil = backdrop->add<engine::Rect>(W, H);
    veil->x = W / 2;
    veil->y = H / 2;
    veil->setFillColor(0, 0, 0);
    veil->alpha = 0.4;
}

// With three lines, create() leaves step_i at 1; two advances show lines[1] and lines[2], and the
// next makes step_i 4, which ends the story. A press that completes a typing line does not count
// as an advance.
void screenStory::step()
{
    if (dead) return;
    if (typing()) {
        typed_ = queue_.size();
        dialogue->setText(queue_);
        return;
    }
    ++step_i;
    if (step_i <= static_cast<int>(lines.size()))
        addText(lines[static_cast<std::size_t>(step_i - 1)]);
    else
        end();
}

void screenStory::end()
{
    if (dead) return;
    // Set before the action runs, so a second press or a call from inside act_ cannot run the
    // ending twice.
    dead = true;
    if (act_)
        act_();
    else
        show_map(app_);
}

// Advances by the byte length of a whole UTF-8 character, so the shown prefix does not stop inside
// one: a two-byte letter at offset 0 moves typed_ from 0 to 2.
void screenStory::typeNextCharacter()
{
    if (!typing()) return;
    typed_ += utf8CharLength(queue_, typed_);
    dialogue->setText(queue_.substr(0, typed_));
}

void screenStory::addText(const story_line& line)
{
    const std::string emotion = nonEmpty(line.emotion).value_or("normal");
    const std::optional<std::string> person = nonEmpty(line.person);
    // Remembered by the fade callback below to tell whether this line is still the current one.
    const unsigned serial = ++lineSerial_;

    // A line without text leaves the earlier dialogue standing and changes just the portraits and
    // plate.
    if (!line.text.empty()) {
        dialogue->setText("");
        queue_ = get_txt(app_.language, line.text);
        typed_ = 0;
    }
    plate->isVisible = plateLine->isVisible = nameText->isVisible = person.has_value();

    // Hiding someone who has no portrait is the same as hiding nobody: the speaker appears at
    // once.
    const auto hidden = line.hide ? portraits.find(*line.hide) : portraits.end();
    if (hidden == portraits.end()) {
        if (person) showSpeaker(*person, emotion);
        return;
    }
    // Keeps the group alive after its Portrait is erased. The name must leave arrival before the
    // erase too, since hidden is invalid afterwards.
    auto leaving = hidden->second.group;
    arrival.erase(std::remove(arrival.begin(), arrival.end(), hidden->first), arrival.end());
    portraits.erase(hidden);
    std::weak_ptr<screenStory> weak = std::static_pointer_cast<screenStory>(shared_from_this());
    // Stops a running dim or slide, which would compete with the fade-out.
    app_.runtime->transitions().cancelAll(leaving.get());
    // The speaker waits until the leaving portrait is gone. If "next" brings another line within
    // those 300 ms, the serials differ and this speaker is skipped, but the old group is still
    // removed.
    app_.runtime->transitions().to(leaving, {{"alpha", 0}}, fade([weak, leaving, serial, person, emotion] {
                                       leaving->removeSelf();
                                       auto screen = weak.lock();
                                       if (!screen || screen->dead || screen->lineSerial_ != serial) return;
                                       if (person) screen->showSpeaker(*person, emotion);
                                   }));
}

void screenStory::showSpeaker(const std::string& person, const std::string& emotion)
{
    nameText->setText(get_txt(app_.language, "commander_name_" + person));
    // Measured after setText(), so the plate fits the new name.
    plate->w = nameText->width() + 10 * app_.scaleGraphics;
    // A speaker who is no commander keeps a white plate.
    float r = 1, g = 1, b = 1;
    if (const Commander* c = findCommander(app_.rules, person)) {
        r = static_cast<float>(c->colour.c1);
        g = static_cast<float>(c->colour.c2);
        b = static_cast<float>(c->colour.c3);
    }
    plate->setFillColor(r, g, b, 0.8f);
    plateLine->setStrokeColor(r, g, b, 0.8f);

    const auto found = portraits.find(person);
    if (found == portraits.end()) return newPortrait(person, emotion);

    Portrait& p = found->second;
    // An unknown emotion keeps the current picture. A line without one arrives as "normal", so an
    // angry speaker calms down on it.
    if (isKnownEmotion(emotion) && emotion != p.emotion) {
        p.picture->removeSelf();
        // Only the picture inside the group is swapped; the group keeps its place, scale and
        // alpha.
        p.picture = newImage(app_, *p.group, "image/leaders/" + person + "_" + emotion + ".png");
        p.emotion = emotion;
    }
    auto& transitions = app_.runtime->transitions();
    for (const auto& [id, other] : portraits) {
        if (id == person) continue;
        transitions.to(other.group, {{"alpha", kDimmed}}, fade());
    }
    transitions.to(p.group, {{"alpha", 1}}, fade());
    portraitsLayer->toFront(p.group.get());
    movePlateTo(p.group->x);
}

// Adds a first-time speaker on stage. With W 1280 and sg 2, the first stands at x 640; a second
// enters at 940 and the first slides to 240; a third enters at 940 and the second slides to 640.
void screenStory::newPortrait(const std::string& person, const std::string& emotion)
{
    const double sg = app_.scaleGraphics, W = app_.W;
    Portrait p;
    p.group = newGroup(*portraitsLayer);
    std::string path = "image/leaders/" + person + ".png";
    if (isKnownEmotion(emotion)) {
        path = "image/leaders/" + person + "_" + emotion + ".png";
        p.emotion = emotion;
    } else {
        // p.emotion stays empty here, so the next known emotion differs from it and loads its own
        // picture.
        show_msg(app_, "Dont know that emotion:" + engine::logValue(emotion) + ".");
    }
    p.picture = newImage(app_, *p.group, path);
    p.group->xScale = p.group->yScale = sg * app_.leadersScale / 4;
    p.group->x = W / 2;
    p.group->y = app_.H - 80 * sg;
    transitionGroupBlink(*app_.runtime, p.picture);
    // The map's copy shares the same group, so the position set through p below applies to it as
    // well.
    portraits[person] = p;
    arrival.push_back(person);

    if (arrival.size() > 1) {
        p.group->x = W / 2 + 150 * sg;
        const auto slide = [this](const std::string& id, double x) {
            auto& transitions = app_.runtime->transitions();
            transitions.to(portraits[id].group, {{"x", x}}, fade());
            transitions.to(portraits[id].group, {{"alpha", kDimmed}}, fade());
        };
        slide(arrival[0], W / 2 - 200 * sg);
        if (arrival.size() > 2) slide(arrival[1], W / 2);
    }
    movePlateTo(p.group->x);
}

// The line under the plate spans the full width and needs no move.
void screenStory::movePlateTo(double x)
{
    plate->x = x;
    nameText->x = x;
}

std::shared_ptr<ScreenObj> newScreenStory(App& app, const ScreenParams* params)
{
    return screenStory::create(app, params);
}

} // namespace game
