/*
 * Checks the byte form of the realtime messages in both directions. A message within the bounds
 * has to survive encoding and decoding unchanged; one that breaks a bound encodes to no bytes, and
 * bad bytes are refused with a reason. One list of samples feeds both the round trip and the
 * mangling test, so a message added there is covered by both.
 */
#include "engine/net/realtime/Wire.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace wire = engine::wire;
using Bytes = std::vector<std::uint8_t>;

// One message of every kind, with every value type somewhere.
std::vector<wire::Message> samples()
{
    // The types of the text and the integer are spelt out so that the literals do not decide which
    // kind of value is stored.
    const wire::Properties props{{"domain", std::string("toxic")},
                                 {"playerCount", std::int64_t{-3}},
                                 {"ratio", 0.25},
                                 {"ready", true},
                                 {"gone", wire::Value{}}};
    // The event carries edge values: 255 is the highest code, as 256 is refused further down, its
    // sender is the largest signed 32-bit number, and INT64_MIN is the lowest 64-bit integer.
    return {
        wire::Hello{true, "app", "0.907", "Player 1", "EU"},
        wire::CreateRoom{"Player 1", 3, true, false},
        wire::JoinRandom{},
        wire::LeaveRoom{},
        wire::SetProperties{props},
        wire::RaiseEvent{2, true, {std::string("1x1x1VS17"), false, 1.5}},
        wire::SetRoomFlags{false, true},
        wire::MasterAddress{"", 5058},
        wire::Welcome{},
        wire::Response{wire::Op::joinRandom, wire::kNoRoomFound, "no open room"},
        wire::RoomJoined{wire::Op::joinRandom, "room", 4, false, true, 2, {{1, "A"}, {2, "B"}}, props},
        wire::ActorJoined{{7, "C"}},
        wire::ActorLeft{7},
        wire::PropertiesChanged{1, props},
        wire::Event{255, 2147483647, {std::int64_t{INT64_MIN}}},
        wire::RoomList{{{"a", 1, 4, true}, {"b", 4, 4, false}}},
    };
}

TEST(WireTest, EveryMessageComesBackAsItWasSent)
{
    for (const wire::Message& m : samples()) {
        SCOPED_TRACE(wire::opName(wire::opOf(m)));
        const Bytes bytes = wire::encode(m);
        ASSERT_FALSE(bytes.empty());
        // The first byte of a packet is the number of its operation.
        EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(wire::opOf(m)));
        std::string why;
        const auto back = wire::decode(bytes, &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, m);
    }
}

TEST(WireTest, NothingBreakingABoundIsEncoded)
{
    const std::string longName(wire::kMaxNameBytes + 1, 'n');
    wire::Properties many;
    // The <= makes one property more than allowed, and the number in each key keeps them distinct;
    // equal keys would fall together in the map.
    for (std::size_t i = 0; i <= wire::kMaxProperties; ++i) many["k" + std::to_string(i)] = true;
    // Cases built from a named limit go just one past it, so a check that is off by one is
    // noticed. Code 256 is the first that no longer fits in one byte, where it would turn into 0.
    const std::vector<std::pair<const char*, wire::Message>> cases{
        {"long text value", wire::RaiseEvent{1, false, {std::string(wire::kMaxTextBytes + 1, 'x')}}},
        {"long room name", wire::CreateRoom{longName, 4, true, true}},
        {"five players", wire::CreateRoom{"r", 5, true, true}},
        {"no player", wire::CreateRoom{"r", 0, true, true}},
        {"too many properties", wire::SetProperties{many}},
        {"empty key", wire::SetProperties{{{"", true}}}},
        {"long key", wire::SetProperties{{{std::string(wire::kMaxKeyBytes + 1, 'k'), true}}}},
        {"too much content", wire::RaiseEvent{1, false, wire::Content(wire::kMaxContent + 1, true)}},
        {"event code", wire::RaiseEvent{256, false, {}}},
        {"not a number", wire::RaiseEvent{1, false, {std::nan("")}}},
        {"infinite property", wire::SetProperties{{{"ratio", HUGE_VAL}}}},
        {"no sender", wire::Event{1, 0, {}}},
        {"five actors", wire::RoomJoined{wire::Op::createRoom,
                                         "r",
                                         4,
                                         true,
                                         true,
                                         1,
                                         {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}},
                                         {}}},
        {"join answering no join", wire::RoomJoined{wire::Op::leaveRoom, "r", 4, true, true, 1, {}, {}}},
    };
    for (const auto& [name, m] : cases) EXPECT_TRUE(wire::encode(m).empty()) << name;
}

// A seeded pass of mangled packets: the decoder never reads outside the bytes (the sanitizer
// builds check that), and whatever it accepts is a message that encodes and decodes to itself.
TEST(WireTest, MangledPacketsAreRefusedOrDecodeToSoundMessages)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20240601);
    std::vector<Bytes> seeds;
    for (const wire::Message& m : samples()) seeds.push_back(wire::encode(m));
    // Gives an index from 0 to n - 1. n must be at least 1, since 0 - 1 would wrap around to the
    // largest size.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int accepted = 0, refused = 0;
    for (int i = 0; i < 50000; ++i) {
        Bytes b = seeds[pick(seeds.size())];
        // One to four edits are stacked on the same packet, so a later one may hit what an earlier
        // one changed.
        for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
            switch (pick(4)) {
            case 0:
                b[pick(b.size())] = static_cast<std::uint8_t>(pick(256));
                break;
            case 1:
                // Keeps between one byte and the whole packet. It never becomes empty, which the
                // pick(b.size()) of a following edit relies on.
                b.resize(pick(b.size()) + 1);
                break;
            case 2:
                // One more position than there are bytes, so the new byte can also land at the
                // very end.
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size() + 1)),
                         static_cast<std::uint8_t>(pick(256)));
                break;
            case 3:
                b.push_back(static_cast<std::uint8_t>(pick(256)));
                break;
            }
        }
        std::string why;
        const auto m = wire::decode(b, &why);
        if (!m) {
            EXPECT_FALSE(why.empty());
            ++refused;
            continue;
        }
        ++accepted;
        const Bytes again = wire::encode(*m);
        ASSERT_FALSE(again.empty()) << "accepted a message it cannot send: " << wire::opName(wire::opOf(*m));
        // Compares messages and not bytes, so an accepted packet may differ from the form that
        // encode() gives the same message.
        ASSERT_EQ(wire::decode(again), m);
    }
    // Without these two counts, a decoder that refused everything or accepted everything could get
    // through the loop.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(wire::decode(Bytes(wire::kMaxPacketBytes + 1, 0x03)));
}

TEST(WireTest, NumbersThatAreNotFiniteAreRefused)
{
    // encode() refuses numbers that are not finite, so a valid packet is made first and its number
    // is then overwritten.
    const Bytes sent = wire::encode(wire::RaiseEvent{1, false, {0.5}});
    // Keeps b.size() - 8 below from wrapping around.
    ASSERT_GE(sent.size(), 8u);
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // The event ends with its one number, eight little-endian bytes.
        Bytes b = sent;
        const auto bits = std::bit_cast<std::uint64_t>(bad);
        // Writes the lowest byte first. Infinity has the bits 0x7ff0000000000000, so the packet
        // then ends with six zero bytes, 0xf0 and 0x7f.
        for (int i = 0; i < 8; ++i) b[b.size() - 8 + static_cast<std::size_t>(i)] = (bits >> (8 * i)) & 0xff;
        std::string why;
        EXPECT_FALSE(wire::decode(b, &why)) << bad;
        EXPECT_EQ(why, "number not finite in raise event");
    }
}

} // namespace
