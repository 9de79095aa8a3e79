/*
 * Turns a message into a packet and back: one operation byte, then the fields in fixed order,
 * without padding. encode picks a write overload by the variant's alternative, and decode picks a
 * case of readBody by the operation byte, so both must keep the same field order, widths and
 * limits. A failure is sticky on both sides, in Writer's ok and Reader's why_, which lets the
 * field code run straight through and be checked once at the end. A failed encode gives an empty
 * vector, a failed decode gives nullopt and a reason.
 */
#include "engine/net/realtime/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine::wire {

namespace {

// These numbers go over the wire, so renumbering one breaks peers built with the old values. A
// boolean lives in the tag itself and takes no further byte.
enum ValueTag : std::uint8_t
{
    tagNull = 0,
    tagFalse = 1,
    tagTrue = 2,
    tagInt = 3,
    tagDouble = 4,
    tagText = 5,
};

// Three of these share bit 1 without clashing, because each belongs to the flags byte of a
// different kind of message.
constexpr std::uint8_t kFlagVisible = 1, kFlagOpen = 2, kFlagCache = 1, kFlagNameServer = 1;

// Little-endian writer; `ok` turns false at the first bound broken and stays so.
class Writer
{
public:
    void u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v)
    {
        // Low byte first: 5058 is 0x13C2 and goes out as C2 13.
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xff);
    }
    void u64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) u8((v >> (8 * i)) & 0xff);
    }
    // A value out of range is still written, cut to its width; the cleared ok makes take() drop
    // the whole packet. Any width other than 1 or 2 is written as four bytes.
    void number(long long v, long long lo, long long hi, int bytes)
    {
        if (v < lo || v > hi) ok = false;
        if (bytes == 1)
            u8(static_cast<unsigned>(v));
        else if (bytes == 2)
            u16(static_cast<unsigned>(v));
        else
            u32(static_cast<std::uint32_t>(v));
    }
    void text(const std::string& s, std::size_t max)
    {
        if (s.size() > max) ok = false;
        // An overlong string gets a length cut to 16 bits that may not match its bytes, which does
        // no harm since ok is already false. This holds only while max is at most 65535.
        u16(static_cast<unsigned>(s.size() & 0xffff));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    // The count travels in one byte, so a max above 255 would let a cut count through.
    void count(std::size_t n, std::size_t max)
    {
        if (n > max) ok = false;
        u8(static_cast<unsigned>(n & 0xff));
    }
    // The last branch takes whatever is left to be a string, and std::get throws if it is not; a
    // new alternative of Value needs its own branch, tag and case in Reader::value().
    void value(const Value& v)
    {
        if (std::holds_alternative<std::monostate>(v))
            u8(tagNull);
        else if (const bool* b = std::get_if<bool>(&v))
            u8(*b ? tagTrue : tagFalse);
        else if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) {
            u8(tagInt);
            u64(static_cast<std::uint64_t>(*i));
        } else if (const double* d = std::get_if<double>(&v)) {
            if (!std::isfinite(*d)) ok = false;
            u8(tagDouble);
            // The bit pattern travels as an integer, so the double arrives exactly: 1.0 is
            // 0x3FF0000000000000, sent as six zero bytes, then F0 3F.
            u64(std::bit_cast<std::uint64_t>(*d));
        } else {
            u8(tagText);
            text(std::get<std::string>(v), kMaxTextBytes);
        }
    }
    void properties(const Properties& props)
    {
        count(props.size(), kMaxProperties);
        for (const auto& [key, v] : props) {
            // Reader::properties() refuses an empty key, so the packet must not leave here either.
            if (key.empty()) ok = false;
            text(key, kMaxKeyBytes);
            value(v);
        }
    }
    void content(const Content& c)
    {
        count(c.size(), kMaxContent);
        for (const Value& v : c) value(v);
    }
    void actor(const ActorInfo& a)
    {
        number(a.number, 1, INT32_MAX, 4);
        text(a.name, kMaxNameBytes);
    }

    std::size_t size() const { return bytes_.size(); }
    // Empty means failure and cannot be mistaken for a message, as encode writes the operation
    // byte first. The buffer is moved out, so the writer is spent afterwards.
    std::vector<std::uint8_t> take()
    {
        if (!ok || bytes_.size() > kMaxPacketBytes) return {};
        return std::move(bytes_);
    }

    // Public so that the write overloads can clear it for rules that number(), text() and count()
    // do not cover.
    bool ok = true;

private:
    std::vector<std::uint8_t> bytes_;
};

// Bounded reader: every read checks what is left; the first failure records why and every
// later read fails too, so decoders can read on and check once.
class Reader
{
public:
    // Only a view is kept: the bytes must outlive the reader. Strings read from it are copies.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The reason doubles as the failure flag, so fail() needs a text that is not empty.
    bool failed() const { return !why_.empty(); }
    const std::string& why() const { return why_; }
    void fail(const std::string& why)
    {
        if (why_.empty()) why_ = why;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

    std::uint64_t raw(int n)
    {
        if (failed()) return 0;
        // pos_ never passes the end, so the subtraction cannot wrap around.
        if (bytes_.size() - pos_ < static_cast<std::size_t>(n)) {
            fail("truncated");
            return 0;
        }
        std::uint64_t v = 0;
        // The cast comes before the shift because a byte would otherwise be promoted to int, and
        // shifting that by 32 or more is undefined.
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }
    unsigned u8() { return static_cast<unsigned>(raw(1)); }
    unsigned u16() { return static_cast<unsigned>(raw(2)); }
    bool flag(unsigned flags, unsigned bit) { return (flags & bit) != 0; }
    // A flags byte with no bit outside `known`.
    unsigned flags(unsigned known)
    {
        const unsigned v = u8();
        // With known = 3, a byte of 4 leaves 4 & ~3 = 4 and is refused.
        if (!failed() && (v & ~known)) fail("unknown flags");
        return v;
    }
    // The bytes are read as unsigned into a wider type, so FF FF FF FF is 4294967295, not -1, and
    // fails a limit of INT32_MAX. A failure returns 0 even where lo is 1.
    int number(long long lo, long long hi, int bytes, const char* what)
    {
        const long long v = static_cast<long long>(raw(bytes));
        if (!failed() && (v < lo || v > hi)) fail(std::string(what) + " out of range");
        return failed() ? 0 : static_cast<int>(v);
    }
    std::string text(std::size_t max, const char* what)
    {
        const std::size_t n = u16();
        if (failed()) return {};
        // Both checks come before the string is built, so a false length causes no allocation.
        if (n > max) {
            fail(std::string(what) + " too long");
            return {};
        }
        if (bytes_.size() - pos_ < n) {
            fail("truncated");
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::size_t count(std::size_t max, const char* what)
    {
        const std::size_t n = u8();
        if (!failed() && n > max) fail(std::string("too many ") + what);
        // Zero after a failure keeps the callers' loops from running.
        return failed() ? 0 : n;
    }
    Value value()
    {
        // After a failure u8() gives 0, which lands in tagNull; the null is harmless because the
        // failure is already recorded.
        switch (u8()) {
        case tagNull:
            return {};
        case tagFalse:
            return false;
        case tagTrue:
            return true;
        case tagInt:
            return static_cast<std::int64_t>(raw(8));
        case tagDouble: {
            // NaN would never compare equal to itself, and no value of the game is infinite.
            const double d = std::bit_cast<double>(raw(8));
            if (!failed() && !std::isfinite(d)) fail("number not finite");
            return failed() ? Value{} : Value{d};
        }
        case tagText:
            return text(kMaxTextBytes, "text value");
        default:
            fail("unknown value type");
            return {};
        }
    }
    Properties properties()
    {
        Properties props;
        const std::size_t n = count(kMaxProperties, "properties");
        for (std::size_t i = 0; i < n && !failed(); ++i) {
            std::string key = text(kMaxKeyBytes, "property key");
            if (!failed() && key.empty()) fail("empty property key");
            Value v = value();
            // emplace keeps the first value and reports false for a repeated key, which refuses
            // the packet instead of silently choosing one of the two values.
            if (!failed() && !props.emplace(std::move(key), std::move(v)).second)
                fail("repeated property key");
        }
        return props;
    }
    Content content()
    {
        Content c;
        const std::size_t n = count(kMaxContent, "content values");
        for (std::size_t i = 0; i < n && !failed(); ++i) c.push_back(value());
        return c;
    }
    ActorInfo actor()
    {
        ActorInfo a;
        a.number = number(1, INT32_MAX, 4, "actor number");
        a.name = text(kMaxNameBytes, "actor name");
        return a;
    }
    Op op(const char* what)
    {
        const unsigned v = u8();
        // opName() gives an empty text for an unknown code, so its first character is the
        // terminator. An operation without a name there is therefore refused here.
        if (!failed() && !opName(static_cast<Op>(v))[0]) fail(std::string("unknown ") + what);
        return static_cast<Op>(v);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string why_;
};

// std::visit in encode needs an overload for every alternative of Message, even one without
// fields.
void write(Writer& w, const Hello& m)
{
    w.u16(m.protocol);
    w.u8(m.toNameServer ? kFlagNameServer : 0);
    w.text(m.appId, kMaxTextBytes);
    w.text(m.appVersion, kMaxTextBytes);
    w.text(m.name, kMaxNameBytes);
    w.text(m.region, kMaxNameBytes);
}
void write(Writer& w, const CreateRoom& m)
{
    w.text(m.name, kMaxNameBytes);
    w.number(m.maxPlayers, 1, kMaxActors, 1);
    w.u8((m.visible ? kFlagVisible : 0) | (m.open ? kFlagOpen : 0));
}
// With no fields, the operation byte is the whole packet.
void write(Writer&, const JoinRandom&) {}
void write(Writer&, const LeaveRoom&) {}
void write(Writer& w, const SetProperties& m)
{
    w.properties(m.properties);
}
void write(Writer& w, const RaiseEvent& m)
{
    w.number(m.code, 0, 255, 1);
    w.u8(m.cache ? kFlagCache : 0);
    w.content(m.content);
}
void write(Writer& w, const SetRoomFlags& m)
{
    w.u8((m.visible ? kFlagVisible : 0) | (m.open ? kFlagOpen : 0));
}
void write(Writer& w, const MasterAddress& m)
{
    w.text(m.host, kMaxTextBytes);
    w.u16(m.port);
}
void write(Writer&, const Welcome&) {}
void write(Writer& w, const Response& m)
{
    w.u8(static_cast<unsigned>(m.op));
    if (!opName(m.op)[0]) w.ok = false;
    // Two unsigned bytes: 32760 goes out as F8 7F, while a negative error makes encode fail.
    w.number(m.error, 0, 65535, 2);
    w.text(m.message, kMaxTextBytes);
}
void write(Writer& w, const RoomJoined& m)
{
    w.u8(static_cast<unsigned>(m.op));
    // Narrower than a response: only a create or a random join can end in a room.
    if (m.op != Op::createRoom && m.op != Op::joinRandom) w.ok = false;
    w.text(m.name, kMaxNameBytes);
    w.number(m.maxPlayers, 1, kMaxActors, 1);
    w.u8((m.visible ? kFlagVisible : 0) | (m.open ? kFlagOpen : 0));
    w.number(m.ownActor, 1, INT32_MAX, 4);
    w.count(m.actors.size(), kMaxActors);
    for (const ActorInfo& a : m.actors) w.actor(a);
    w.properties(m.properties);
}
void write(Writer& w, const ActorJoined& m)
{
    w.actor(m.actor);
}
void write(Writer& w, const ActorLeft& m)
{
    w.number(m.number, 1, INT32_MAX, 4);
}
void write(Writer& w, const PropertiesChanged& m)
{
    w.number(m.byActor, 1, INT32_MAX, 4);
    w.properties(m.properties);
}
void write(Writer& w, const Event& m)
{
    w.number(m.code, 0, 255, 1);
    w.number(m.sender, 1, INT32_MAX, 4);
    w.content(m.content);
}
void write(Writer& w, const RoomList& m)
{
    w.count(m.rooms.size(), kMaxListedRooms);
    for (const RoomInfo& r : m.rooms) {
        w.text(r.name, kMaxNameBytes);
        w.number(r.players, 0, kMaxActors, 1);
        w.number(r.maxPlayers, 1, kMaxActors, 1);
        // Visibility is not sent in a list entry, and the reader refuses that bit here.
        w.u8(r.open ? kFlagOpen : 0);
    }
}

// After a failed read the rest of the fields come out as zero or empty, and the half-filled
// message is returned all the same; decode must check the reader before using it.
Message readBody(Reader& r, Op op)
{
    switch (op) {
    case Op::hello: {
        Hello m;
        m.protocol = static_cast<std::uint16_t>(r.u16());
        m.toNameServer = r.flag(r.flags(kFlagNameServer), kFlagNameServer);
        m.appId = r.text(kMaxTextBytes, "application id");
        m.appVersion = r.text(kMaxTextBytes, "application version");
        m.name = r.text(kMaxNameBytes, "actor name");
        m.region = r.text(kMaxNameBytes, "region");
        return m;
    }
    case Op::createRoom: {
        CreateRoom m;
        m.name = r.text(kMaxNameBytes, "room name");
        m.maxPlayers = r.number(1, kMaxActors, 1, "maximum of players");
        const unsigned flags = r.flags(kFlagVisible | kFlagOpen);
        m.visible = r.flag(flags, kFlagVisible);
        m.open = r.flag(flags, kFlagOpen);
        return m;
    }
    case Op::joinRandom:
        return JoinRandom{};
    case Op::leaveRoom:
        return LeaveRoom{};
    case Op::setProperties:
        return SetProperties{r.properties()};
    case Op::raiseEvent: {
        RaiseEvent m;
        m.code = r.number(0, 255, 1, "event code");
        m.cache = r.flag(r.flags(kFlagCache), kFlagCache);
        m.content = r.content();
        return m;
    }
    case Op::setRoomFlags: {
        SetRoomFlags m;
        const unsigned flags = r.flags(kFlagVisible | kFlagOpen);
        m.visible = r.flag(flags, kFlagVisible);
        m.open = r.flag(flags, kFlagOpen);
        return m;
    }
    case Op::masterAddress: {
        MasterAddress m;
        m.host = r.text(kMaxTextBytes, "master host");
        m.port = static_cast<std::uint16_t>(r.u16());
        return m;
    }
    case Op::welcome:
        return Welcome{};
    case Op::response: {
        Response m;
        m.op = r.op("operation in a response");
        m.error = static_cast<int>(r.u16());
        m.message = r.text(kMaxTextBytes, "message");
        return m;
    }
    case Op::roomJoined: {
        RoomJoined m;
        m.op = r.op("operation of a join");
        // r.op() lets through any operation with a name, so the two valid ones are checked
        // separately.
        if (!r.failed() && m.op != Op::createRoom && m.op != Op::joinRandom) r.fail("join answers no join");
        m.name = r.text(kMaxNameBytes, "room name");
        m.maxPlayers = r.number(1, kMaxActors, 1, "maximum of players");
        const unsigned flags = r.flags(kFlagVisible | kFlagOpen);
        m.visible = r.flag(flags, kFlagVisible);
        m.open = r.flag(flags, kFlagOpen);
        m.ownActor = r.number(1, INT32_MAX, 4, "own actor number");
        const std::size_t n = r.count(kMaxActors, "actors");
        for (std::size_t i = 0; i < n && !r.failed(); ++i) m.actors.push_back(r.actor());
        m.properties = r.properties();
        return m;
    }
    case Op::actorJoined:
        return ActorJoined{r.actor()};
    case Op::actorLeft:
        return ActorLeft{r.number(1, INT32_MAX, 4, "actor number")};
    case Op::propertiesChanged: {
        PropertiesChanged m;
        m.byActor = r.number(1, INT32_MAX, 4, "actor number");
        m.properties = r.properties();
        return m;
    }
    case Op::event: {
        Event m;
        m.code = r.number(0, 255, 1, "event code");
        m.sender = r.number(1, INT32_MAX, 4, "sender");
        m.content = r.content();
        return m;
    }
    case Op::roomList: {
        RoomList m;
        const std::size_t n = r.count(kMaxListedRooms, "listed rooms");
        for (std::size_t i = 0; i < n && !r.failed(); ++i) {
            RoomInfo info;
            info.name = r.text(kMaxNameBytes, "room name");
            info.players = r.number(0, kMaxActors, 1, "player count");
            info.maxPlayers = r.number(1, kMaxActors, 1, "maximum of players");
            info.open = r.flag(r.flags(kFlagOpen), kFlagOpen);
            m.rooms.push_back(std::move(info));
        }
        return m;
    }
    }
    // Reached when an operation has a name but no case above. The returned message only satisfies
    // the return type, since decode sees the failure and drops it.
    r.fail("unknown operation code");
    return JoinRandom{};
}

} // namespace

std::vector<std::uint8_t> encode(const Message& message)
{
    Writer w;
    w.u8(static_cast<unsigned>(opOf(message)));
    std::visit([&](const auto& m) { write(w, m); }, message);
    return w.take();
}

// Counts the property block alone, without an operation byte, and does not look at ok, so a block
// over the limits still gets a size. One property "a" set to true takes 1 (count) + 2 (length) + 1
// (key) + 1 (tag) = 5 bytes.
std::size_t encodedSize(const Properties& properties)
{
    Writer w;
    w.properties(properties);
    return w.size();
}

// why may be null and is written only on refusal.
std::optional<Message> decode(std::span<const std::uint8_t> bytes, std::string* why)
{
    auto refuse = [&](const std::string& reason) -> std::optional<Message> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.empty()) return refuse("empty packet");
    if (bytes.size() > kMaxPacketBytes) return refuse("oversized packet");
    Reader r(bytes);
    const Op op = r.op("operation code");
    // Leaves before readBody, since an unknown operation has no known fields and no name for the
    // reason.
    if (r.failed()) return refuse(r.why());
    Message m = readBody(r, op);
    // A well-formed body must use up the packet: a leave room message of two bytes is refused.
    if (!r.failed() && !r.atEnd()) r.fail("trailing bytes");
    // Gives texts such as "truncated in create room".
    if (r.failed()) return refuse(r.why() + " in " + opName(op));
    return m;
}

Op opOf(const Message& message)
{
    // Must follow the order of the alternatives in Message, because index() selects the entry. The
    // assertion below catches a missing entry but not two swapped ones, which would send a body
    // under the wrong code.
    static constexpr Op ops[] = {
        Op::hello,         Op::createRoom,        Op::joinRandom,   Op::leaveRoom,
        Op::setProperties, Op::raiseEvent,        Op::setRoomFlags, Op::masterAddress,
        Op::welcome,       Op::response,          Op::roomJoined,   Op::actorJoined,
        Op::actorLeft,     Op::propertiesChanged, Op::event,        Op::roomList};
    static_assert(std::size(ops) == std::variant_size_v<Message>);
    return ops[message.index()];
}

// Codes from 0x80 up are not client operations, and a lower code counts only if it has a name.
bool isClientOperation(Op op)
{
    return static_cast<unsigned>(op) < 0x80 && opName(op)[0];
}

// Also the test for a known code: callers read the first character of the result, so an unknown
// code must give an empty text, never null.
const char* opName(Op op)
{
    switch (op) {
    case Op::hello:
        return "hello";
    case Op::createRoom:
        return "create room";
    case Op::joinRandom:
        return "join random room";
    case Op::leaveRoom:
        return "leave room";
    case Op::setProperties:
        return "set properties";
    case Op::raiseEvent:
        return "raise event";
    case Op::setRoomFlags:
        return "set room flags";
    case Op::masterAddress:
        return "master address";
    case Op::welcome:
        return "welcome";
    case Op::response:
        return "response";
    case Op::roomJoined:
        return "room joined";
    case Op::actorJoined:
        return "actor joined";
    case Op::actorLeft:
        return "actor left";
    case Op::propertiesChanged:
        return "properties changed";
    case Op::event:
        return "event";
    case Op::roomList:
        return "room list";
    }
    return "";
}

} // namespace engine::wire
