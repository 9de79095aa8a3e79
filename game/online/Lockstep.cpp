#include "game/online/Lockstep.h"

#include "engine/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/battle/world/GamePlayers.h"
#include "game/online/ClientService.h"
#include "game/online/OnlineSession.h"
#include "game/shell/App.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace game {

namespace wire = engine::wire;

namespace {

constexpr int kLowestDelay = 2, kHighestDelay = 24;
constexpr int kHashFrames = 24;
// Frames run at most in one platform frame while catching up, and the wall time owed at most.
constexpr int kCatchUpFrames = 4;
constexpr double kMostOwedFrames = 48;
constexpr std::size_t kFixedValues = 3; // from, to, hash
constexpr const char* kLeaveKind = "leave";
// A wait makes the input delay a frame longer, at most once a second; this long without one makes
// it a frame shorter, down to the setting's.
constexpr double kLongerAfterMs = 1000, kShorterAfterMs = 30000;

std::string commandLine(const BattleCommand& c)
{
    return std::to_string(c.frame) + " " + std::to_string(c.order) + " " + c.kind + " " + c.text;
}

template <class Number> bool readNumber(std::string_view text, Number& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<BattleCommand> parseLine(std::string_view line)
{
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    const std::size_t c = b == std::string_view::npos ? b : line.find(' ', b + 1);
    if (c == std::string_view::npos || c == b + 1) return std::nullopt;
    BattleCommand command;
    if (!readNumber(line.substr(0, a), command.frame) ||
        !readNumber(line.substr(a + 1, b - a - 1), command.order))
        return std::nullopt;
    command.kind = std::string(line.substr(b + 1, c - b - 1));
    command.text = std::string(line.substr(c + 1));
    return command;
}

const std::int64_t* number(const wire::Value& v)
{
    return std::get_if<std::int64_t>(&v);
}

// One remote player of the battle.
struct Peer
{
    std::string name;
    long long covered = 0;   // its turns cover the frames up to this one
    int nextOrder = 0;       // one past the issue order of its last command
    bool left = false;       // no longer waited for
    bool nextBattle = false; // its turns from now on are of the room's next battle
    bool saidStale = false;
    std::map<long long, std::string> hashes; // received, not yet compared
};

class Lockstep : public std::enable_shared_from_this<Lockstep>
{
public:
    Lockstep(screenGame& battle, int delay) : battle_(battle), leastDelay_(delay), delay_(delay) {}

    void addPeer(int side, const std::string& name) { peers_.emplace(side, Peer{.name = name}); }
    // The client's handlers before the battle's, called first and put back after.
    std::function<void(const engine::RealtimeActor&)> lobbyOnActorLeave;
    std::function<void(engine::RealtimeState)> lobbyOnStateChange;
    bool knows(int side) const { return peers_.count(side) > 0; }

    bool share(const BattleCommand& c)
    {
        if (commandLine(c).size() > wire::kMaxTextBytes) {
            engine::log("online: command " + commandLine(c).substr(0, 40) +
                        "... is too long to send; not applied");
            return false;
        }
        outgoing_.push_back(c);
        return true;
    }

    // A room may play one battle after another, and a player's turns start at frame 1 in each: a
    // turn from frame 1 of a player whose turns went further, and whatever it sends after leaving
    // this battle, is of its next battle and kept for ours; turns from later frames before its
    // first one here are of the battle before.
    void receive(int sender, const wire::Content& content)
    {
        const auto peer = peers_.find(sender);
        std::string why;
        const std::optional<Turn> turn = decodeTurn(content, why);
        if (peer == peers_.end() || !turn) {
            engine::log("online: turn of actor " + std::to_string(sender) +
                        " ignored: " + (turn ? "it is not in the battle" : why));
            return;
        }
        Peer& p = peer->second;
        if (p.nextBattle || (turn->from == 1 && p.covered > 0)) {
            if (!p.nextBattle) leaves(sender, p, "began the room's next battle");
            p.nextBattle = true;
            holdTurn(battle_.app(), sender, content);
            return;
        }
        if (p.left) {
            engine::log("online: turn of actor " + std::to_string(sender) + " ignored: it left the room");
            return;
        }
        if (turn->from != p.covered + 1) {
            if (p.covered == 0) {
                if (!p.saidStale)
                    engine::log("online: actor " + std::to_string(sender) +
                                " is still in the battle before; its turns of it are not this battle's");
                p.saidStale = true;
            } else {
                engine::log("online: turn of actor " + std::to_string(sender) +
                            " ignored: it starts at frame " + std::to_string(turn->from) + ", not " +
                            std::to_string(p.covered + 1));
            }
            return;
        }
        ++counts_.turnsReceived;
        bool leaving = false;
        for (BattleCommand c : turn->commands) {
            c.side = sender;
            if (c.frame < turn->from || (turn->to >= turn->from && c.frame > turn->to) ||
                c.order < p.nextOrder) {
                engine::log("online: command " + commandLine(c) + " of actor " + std::to_string(sender) +
                            " lies outside its turn " + std::to_string(turn->from) + ".." +
                            std::to_string(turn->to) + "; ignored");
                continue;
            }
            p.nextOrder = c.order + 1;
            leaving = leaving || c.kind == kLeaveKind;
            scheduleCommand(battle_, c);
        }
        p.covered = std::max(p.covered, turn->to);
        if (!turn->hash.empty()) takeHash(sender, turn->hash);
        // It left the battle and stays in the room: what it sends next is of the next battle.
        if (leaving) p.left = p.nextBattle = true;
    }

    // Gone from the room (the relay says so): every game has the same turns of it.
    void actorLeft(int side)
    {
        const auto peer = peers_.find(side);
        if (peer == peers_.end()) return;
        peer->second.nextBattle = false;
        if (!peer->second.left) leaves(side, peer->second, "left");
    }

    // The last turn of a game leaving its battle while it stays in the room: its leave, at the
    // first frame it has not sent, which no game has run.
    void leave()
    {
        App& app = battle_.app();
        if (!started_ || !anyoneWaits() || !app.client || !app.client->isJoinedToRoom()) return;
        const long long frame = sentTo_ + 1;
        Turn turn{
            frame, frame, "", {{frame, 0, battle_.commands.nextOrder++, kLeaveKind, app.online.playerName}}};
        engine::log("online: this game leaves the battle at frame " + std::to_string(frame));
        for (const wire::Content& content : encodeTurn(turn))
            app.client->raiseEvent(EVENT_GAME_TURN, content, false);
    }

    // Out of the room without asking to leave it: the connection is gone, and the room with it
    // (the relay lets the others know this side left).
    void clientState(engine::RealtimeState state)
    {
        if (state == engine::RealtimeState::leaving) leftOnPurpose_ = true;
        if (state != engine::RealtimeState::joinedRoom && !leftOnPurpose_) lost_ = true;
    }

    void runFrames(double dt)
    {
        screenGame& b = battle_;
        const double now = b.runtime().systemTimer();
        // The turns that came, now rather than at the client's next service: a turn late by up to
        // its 100 ms would make every game wait.
        serviceClient();
        if (lost_ && !toldLost_) {
            leaveLostBattle();
            return;
        }
        if (!started_) {
            // Frames 1..delay can hold no local command: the first turn covers them at once.
            started_ = true;
            sendTurn(now);
        }
        owed_ = std::min(owed_ + dt / engine::kFrameMs, kMostOwedFrames);
        bool waiting = false;
        for (int ran = 0; owed_ >= 0.5 && ran < kCatchUpFrames && !b.dead; ++ran) {
            if (!ready(b.battleFrames + 1)) {
                waiting = true;
                break;
            }
            if (!runOneBattleFrame(b)) break;
            owed_ -= 1;
            afterFrame();
        }
        if (waiting) {
            // The room waits together: a frame this game could not run is not owed. A game that
            // began its battle first so falls back behind the turns of the others instead of
            // running into their edge again and again.
            owed_ = 0;
            ++counts_.platformFramesWaited;
            if (!waitingSince_) waitingSince_ = now;
        } else {
            waitingSince_.reset();
        }
        if (b.battleFrames + delay_ - sentTo_ >= kTurnFrames && now - sentAt_ >= 1.5 * engine::kFrameMs)
            sendTurn(now);
        adaptDelay(now, waiting && waitsForLateTurns());
        showWaitLine(now);
    }

    const LockstepCounts& counts() const { return counts_; }

private:
    // Nobody's turns will come: the player is told, and an undecided battle is left for the lobby.
    // A decided one stays on its end screen, running on alone.
    void leaveLostBattle()
    {
        screenGame& b = battle_;
        toldLost_ = true;
        const bool ended = battleEnded(b);
        engine::log("online: the connection to the relay was lost at frame " +
                    std::to_string(b.battleFrames) + (ended ? "" : "; leaving the battle"));
        if (b.hooks.show_msg && b.hooks.get_txt) b.hooks.show_msg(b.hooks.get_txt("online_connection_lost"));
        for (auto& [side, peer] : peers_) peer.left = true;
        if (!ended) leaveOnlineBattle(b.app());
    }

    // A game waits for another's turns when that game's input delay is shorter than the time its
    // turns take; the network is taken as alike both ways, so each game makes its own delay longer
    // while it waits, and the others' waits for its turns end too. A shorter delay never stamps a
    // command into frames a sent turn has covered.
    void adaptDelay(double now, bool waiting)
    {
        int wanted = delay_;
        if (waiting) lastWaitAt_ = now;
        if (waiting && now - delayChangedAt_ >= kLongerAfterMs) wanted = delay_ + 1;
        if (!waiting && now - lastWaitAt_ >= kShorterAfterMs && now - delayChangedAt_ >= kShorterAfterMs)
            wanted = delay_ - 1;
        wanted = std::clamp(wanted, leastDelay_, kHighestDelay);
        wanted = static_cast<int>(std::max<long long>(wanted, sentTo_ - battle_.battleFrames));
        if (wanted != delay_) {
            engine::log("online: input delay " + std::to_string(wanted) + " frames");
            delay_ = wanted;
            delayChangedAt_ = now;
        }
        battle_.commands.inputDelay = delay_;
    }

    // A wait for a game that has not begun its battle (still loading) says nothing of the network.
    bool waitsForLateTurns() const
    {
        const long long next = battle_.battleFrames + 1;
        return std::any_of(peers_.begin(), peers_.end(), [next](const auto& p) {
            return !p.second.left && p.second.covered > 0 && p.second.covered < next;
        });
    }

    void leaves(int side, Peer& p, const std::string& how)
    {
        p.left = true;
        const long long frame = p.covered + 1;
        engine::log("online: actor " + std::to_string(side) + " " + how + "; it leaves the battle at frame " +
                    std::to_string(frame));
        scheduleCommand(battle_, {frame, side, p.nextOrder, kLeaveKind, p.name});
    }

    bool anyoneWaits() const
    {
        return std::any_of(peers_.begin(), peers_.end(), [](const auto& p) { return !p.second.left; });
    }

    bool ready(long long frame) const
    {
        return std::all_of(peers_.begin(), peers_.end(),
                           [frame](const auto& p) { return p.second.left || p.second.covered >= frame; });
    }

    void afterFrame()
    {
        screenGame& b = battle_;
        if (b.battleFrames % kHashFrames != 0 || !b.commands.hashState) return;
        const std::string hash = b.commands.hashState(b);
        if (hash.empty()) return;
        localHashes_[b.battleFrames] = hash;
        hashToSend_ = std::to_string(b.battleFrames) + " " + hash;
        for (auto& [side, peer] : peers_) compare(side, peer, b.battleFrames);
    }

    void takeHash(int sender, const std::string& text)
    {
        const std::size_t space = text.find(' ');
        long long frame = 0;
        if (space == std::string::npos || !readNumber(std::string_view(text).substr(0, space), frame)) {
            engine::log("online: hash \"" + text + "\" of actor " + std::to_string(sender) +
                        " is not <frame> <hash>");
            return;
        }
        Peer& p = peers_.at(sender);
        p.hashes[frame] = text.substr(space + 1);
        compare(sender, p, frame);
    }

    void compare(int side, Peer& p, long long frame)
    {
        const auto local = localHashes_.find(frame);
        const auto remote = p.hashes.find(frame);
        if (local == localHashes_.end() || remote == p.hashes.end()) return;
        if (battle_.commands.compareHash)
            battle_.commands.compareHash(battle_, frame, side, local->second, remote->second);
        p.hashes.erase(remote);
        // A player's hash comes a few turns after the frame; one ten hashes old will not.
        localHashes_.erase(localHashes_.begin(), localHashes_.lower_bound(frame - 10 * kHashFrames));
    }

    void sendTurn(double now)
    {
        App& app = battle_.app();
        Turn turn;
        turn.from = sentTo_ + 1;
        turn.to = std::max(sentTo_, battle_.battleFrames + delay_);
        turn.hash = std::move(hashToSend_);
        // Commands issued since the last frame ran are for a frame past this turn's.
        const auto later = std::stable_partition(outgoing_.begin(), outgoing_.end(),
                                                 [&](const BattleCommand& c) { return c.frame <= turn.to; });
        turn.commands.assign(outgoing_.begin(), later);
        outgoing_.erase(outgoing_.begin(), later);
        hashToSend_.clear();
        sentTo_ = turn.to;
        sentAt_ = now;
        ++counts_.turnsSent;
        // Nobody needs them: they would only reach games in the room's next battle.
        if (!app.client || !app.client->isJoinedToRoom() || !anyoneWaits()) return;
        for (const wire::Content& content : encodeTurn(turn))
            if (!app.client->raiseEvent(EVENT_GAME_TURN, content, false)) {
                // Only a connection on its way down refuses a turn that fits: the others will
                // never have it, so the room is lost as if the connection were gone already.
                engine::log("online: the turn of frames " + std::to_string(turn.from) + ".." +
                            std::to_string(turn.to) + " could not be sent");
                lost_ = true;
                return;
            }
        serviceClient();
    }

    void serviceClient()
    {
        // A service may end the battle's hold on the lockstep (the room left, a new client).
        const std::shared_ptr<Lockstep> hold = shared_from_this();
        if (App& app = battle_.app(); app.client) app.client->service();
    }

    void showWaitLine(double now)
    {
        screenGame& b = battle_;
        const bool show = waitingSince_ && now - *waitingSince_ > kWaitLineMs;
        counts_.showsWaitLine = show;
        if (!show) {
            if (waitLine_) waitLine_->removeSelf();
            waitLine_.reset();
            return;
        }
        std::string names;
        for (const auto& [side, peer] : peers_)
            if (!peer.left && peer.covered <= b.battleFrames)
                names += (names.empty() ? "" : ", ") + peer.name;
        const std::string label = b.hooks.get_txt ? b.hooks.get_txt("online_waiting") : "Waiting for:";
        counts_.waitLine = label + " " + names;
        if (!b.facemc) return;
        const double sg = b.app().scaleGraphics;
        if (!waitLine_ || waitLine_->removed()) {
            waitLine_ = makeOutlinedText(counts_.waitLine, 18 * sg);
            b.facemc->insert(waitLine_);
        } else {
            setOutlinedText(*waitLine_, counts_.waitLine);
        }
        waitLine_->x = b.runtime().width() / 2;
        waitLine_->y = 90 * sg;
    }

    screenGame& battle_;
    // The setting's delay, and the one in use: more when the other players' turns come late, so that
    // the local turns reach them before they need them.
    const int leastDelay_;
    int delay_;
    double delayChangedAt_ = 0, lastWaitAt_ = 0;
    std::map<int, Peer> peers_;
    std::vector<BattleCommand> outgoing_;
    long long sentTo_ = 0;
    double sentAt_ = -1e18;
    bool started_ = false;
    double owed_ = 0;
    std::optional<double> waitingSince_;
    std::map<long long, std::string> localHashes_;
    std::string hashToSend_;
    std::shared_ptr<engine::Group> waitLine_;
    bool leftOnPurpose_ = false, lost_ = false, toldLost_ = false;
    LockstepCounts counts_;
};

std::shared_ptr<Lockstep> lockstepOf(const screenGame& b)
{
    return std::static_pointer_cast<Lockstep>(b.commands.lockstep);
}

} // namespace

std::vector<wire::Content> encodeTurn(const Turn& turn)
{
    std::vector<wire::Content> events;
    const auto head = [&](long long to) {
        return wire::Content{std::int64_t{turn.from}, std::int64_t{to}, std::string()};
    };
    wire::Content content = head(turn.to);
    std::string lines;
    const auto flush = [&] {
        if (!lines.empty()) content.push_back(std::move(lines));
        lines.clear();
    };
    for (const BattleCommand& c : turn.commands) {
        const std::string line = commandLine(c);
        if (line.size() > wire::kMaxTextBytes) {
            engine::log("online: command " + line.substr(0, 40) + "... is too long to send; dropped");
            continue;
        }
        if (lines.size() + 1 + line.size() > wire::kMaxTextBytes) flush();
        if (content.size() == wire::kMaxContent && lines.empty()) {
            // Full: this event only carries commands; the frames are covered by the last one.
            content[1] = std::int64_t{turn.from - 1};
            events.push_back(std::move(content));
            content = head(turn.to);
        }
        lines += (lines.empty() ? "" : "\n") + line;
    }
    flush();
    if (turn.hash.size() <= wire::kMaxTextBytes)
        content[2] = turn.hash;
    else
        engine::log("online: the state hash is too long to send; not sent");
    events.push_back(std::move(content));
    return events;
}

std::optional<Turn> decodeTurn(const wire::Content& content, std::string& why)
{
    const std::int64_t* from = content.size() >= kFixedValues ? number(content[0]) : nullptr;
    const std::int64_t* to = content.size() >= kFixedValues ? number(content[1]) : nullptr;
    const auto* hash = content.size() >= kFixedValues ? std::get_if<std::string>(&content[2]) : nullptr;
    if (!from || !to || !hash || *from < 1 || *to < *from - 1) {
        why = "not [from, to, hash, commands...]";
        return std::nullopt;
    }
    Turn turn{*from, *to, *hash, {}};
    for (std::size_t i = kFixedValues; i < content.size(); ++i) {
        const auto* lines = std::get_if<std::string>(&content[i]);
        if (!lines) {
            why = "value " + std::to_string(i) + " is not a text";
            return std::nullopt;
        }
        std::string_view rest = *lines;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::optional<BattleCommand> c = parseLine(rest.substr(0, end));
            if (!c) {
                why = "a command line is not <frame> <order> <kind> <text>";
                return std::nullopt;
            }
            turn.commands.push_back(*c);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return turn;
}

int inputDelayOf(const App& app)
{
    return std::clamp(app.settings_obj.input_delay.value_or(kDefaultInputDelay), kLowestDelay, kHighestDelay);
}

void connectOnline(screenGame& battle)
{
    App& app = battle.app();
    if (!battle.multiplayer || !app.client) return;
    const int delay = inputDelayOf(app);
    auto lockstep = std::make_shared<Lockstep>(battle, delay);
    for (const auto& [number, actor] : app.client->myRoomActors())
        if (number != battle.player_gid) lockstep->addPeer(number, actor.name);
    // Turns that came while the battle was opening; a sender no longer in the room left before.
    std::vector<HeldTurn> held = std::move(app.online.heldTurns);
    app.online.heldTurns.clear();
    std::set<int> gone;
    for (const HeldTurn& turn : held)
        if (turn.sender != battle.player_gid && !lockstep->knows(turn.sender)) {
            lockstep->addPeer(turn.sender, "actor " + std::to_string(turn.sender));
            gone.insert(turn.sender);
        }
    for (const HeldTurn& turn : held) lockstep->receive(turn.sender, turn.content);
    for (int side : gone) lockstep->actorLeft(side);

    BattleCommands& commands = battle.commands;
    commands.lockstep = lockstep;
    commands.inputDelay = delay;
    commands.share = [weak = std::weak_ptr<Lockstep>(lockstep)](const BattleCommand& c) {
        const auto l = weak.lock();
        return l && l->share(c);
    };
    commands.runFrames = [weak = std::weak_ptr<Lockstep>(lockstep)](screenGame&, double dt) {
        if (auto l = weak.lock()) l->runFrames(dt);
    };
    std::weak_ptr<screenGame> weakBattle = std::static_pointer_cast<screenGame>(battle.shared_from_this());
    engine::RealtimeCallbacks& callbacks = app.client->callbacks();
    callbacks.onEvent = [weakBattle, &app](int code, const wire::Content& content, int sender) {
        if (code != EVENT_GAME_TURN) return;
        auto b = weakBattle.lock();
        const auto l = b && !b->dead ? lockstepOf(*b) : nullptr;
        if (l)
            l->receive(sender, content);
        else
            holdTurn(app, sender, content);
    };
    lockstep->lobbyOnStateChange = callbacks.onStateChange;
    callbacks.onStateChange = [weakBattle, lobby = callbacks.onStateChange](engine::RealtimeState state) {
        if (lobby) lobby(state);
        auto b = weakBattle.lock();
        if (!b || b->dead) return;
        if (auto l = lockstepOf(*b)) l->clientState(state);
    };
    // Lost while the battle loaded.
    if (!app.client->isJoinedToRoom()) lockstep->clientState(app.client->state());
    lockstep->lobbyOnActorLeave = callbacks.onActorLeave;
    callbacks.onActorLeave = [weakBattle,
                              lobby = callbacks.onActorLeave](const engine::RealtimeActor& actor) {
        if (lobby) lobby(actor);
        auto b = weakBattle.lock();
        if (!b || b->dead) return;
        if (auto l = lockstepOf(*b)) l->actorLeft(actor.number);
    };
    engine::log("online: lockstep with " + std::to_string(app.client->myRoomActors().size()) +
                " players, input delay " + std::to_string(delay) + " frames");
}

void disconnectOnline(screenGame& battle)
{
    BattleCommands& commands = battle.commands;
    const std::shared_ptr<Lockstep> lockstep = lockstepOf(battle);
    if (lockstep) lockstep->leave();
    commands.share = nullptr;
    commands.runFrames = nullptr;
    commands.lockstep.reset();
    App& app = battle.app();
    if (!lockstep || !app.client) return;
    // The next battle of the room may start on another game first: its turns are kept for ours.
    app.client->callbacks().onEvent = [&app](int code, const wire::Content& content, int sender) {
        if (code == EVENT_GAME_TURN) holdTurn(app, sender, content);
    };
    app.client->callbacks().onActorLeave = lockstep->lobbyOnActorLeave;
    app.client->callbacks().onStateChange = lockstep->lobbyOnStateChange;
}

std::optional<LockstepCounts> lockstepCounts(const screenGame& battle)
{
    if (auto l = lockstepOf(battle)) return l->counts();
    return std::nullopt;
}

void applyLeave(screenGame& b, const BattleCommand& command)
{
    engine::log("battle: side " + std::to_string(command.side) + " (" + command.text + ") left at frame " +
                std::to_string(command.frame));
    const std::string label = b.hooks.get_txt ? b.hooks.get_txt("online_left") : "left the battle";
    if (b.hooks.show_msg) b.hooks.show_msg(command.text + " " + label);
}

} // namespace game
