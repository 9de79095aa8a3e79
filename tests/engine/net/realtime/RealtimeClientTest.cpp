#include "engine/Log.h"
#include "tests/support/RelayFixture.h"
#include "tests/support/UdpProxy.h"

#include <gtest/gtest.h>

namespace {

using engine::RealtimeState;
namespace wire = engine::wire;
using testsupport::Pump;
using testsupport::TestClient;
using testsupport::TestRelay;

// The name server hands out a separate master, which first refuses the game's version: every
// failure puts the client in the error state, and after reset() it tries again only once the
// wait has passed: about 1 s after the first failure, doubling up to 30 s, each drawn from half
// to one and a half times that. Once the master accepts, the wait is 1 s again. The time source
// is the test's.
TEST(RealtimeClientTest, ReconnectsBackingOffFromOneSecondDoublingToThirtyWithJitter)
{
    engine::LogCapture captured;
    relay::RelayOptions refusing = testsupport::testRelayOptions();
    refusing.appVersion = "another version";
    auto master = std::make_unique<TestRelay>(refusing);
    ASSERT_TRUE(master->started());
    const std::uint16_t masterPort = master->port();
    relay::RelayOptions names = testsupport::testRelayOptions();
    names.masters = {{"127.0.0.1", masterPort}};
    TestRelay nameServer(names);
    ASSERT_TRUE(nameServer.started());

    double t = 100;
    TestClient c(nameServer.port(), "Player A", names, [&] { return t; });
    Pump pump(nameServer);
    pump.add(*master).add(c);
    c->connectToRegion("EU");
    c->seedJitter(7);

    std::vector<double> shares;
    for (double wait : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(pump.until([&] { return c->state() == RealtimeState::error; }))
            << "the refusing master was never reached; state " << engine::stateName(c->state());
        const double failedAt = t;
        const double due = c->nextAttemptAt() - c->now();
        EXPECT_GE(due, wait / 2);
        EXPECT_LE(due, wait * 1.5);
        shares.push_back(due / wait);
        c->reset();
        t = failedAt + due - 0.01;
        pump.settle(0.05);
        EXPECT_EQ(c->state(), RealtimeState::disconnected) << "tried again before the wait was over";
        t = failedAt + due + 1e-6;
    }
    const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
    EXPECT_GT(*most - *least, 0.2) << "the waits are not drawn: clients failing together return together";
    EXPECT_EQ(master->logged("wrong application id"), 7u);

    // The master now accepts the game: the client gets into the lobby and the wait is 1 s again.
    pump.remove(*master);
    master.reset();
    relay::RelayOptions accepting = testsupport::testRelayOptions();
    accepting.port = masterPort;
    TestRelay good(accepting);
    ASSERT_TRUE(good.started()) << "the master's port could not be bound again";
    pump.add(good);
    ASSERT_TRUE(pump.until([&] { return c->isInLobby(); })) << engine::stateName(c->state());
    EXPECT_DOUBLE_EQ(c->backoffSeconds(), 1);

    for (const std::string& line : captured.lines()) {
        EXPECT_EQ(line.find(names.appId), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find(std::to_string(nameServer.port())), std::string::npos) << line;
    }
}

} // namespace

// The name server closes its side once its answer is acknowledged, and the client's own
// goodbye may reach it after that acknowledgement: the name server's goodbye then comes in
// while the client is already connecting to the master, which is the same address. Here the
// relay is handed one datagram of the client's at a time, so that goodbye always comes late.
TEST(RealtimeClientTest, ALateGoodbyeOfTheNameServerDoesNotEndTheMasterConnection)
{
    testsupport::UdpProxy hop;
    ASSERT_NE(hop.port(), 0);
    relay::RelayOptions options = testsupport::testRelayOptions();
    options.masters = {{"127.0.0.1", hop.port()}};
    TestRelay relay(options);
    ASSERT_TRUE(relay.started());
    hop.forwardTo(relay.port());

    TestClient c(hop.port(), "Player A", options);
    c->connectToRegion("EU");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!c->isInLobby() && c.errors.empty() && std::chrono::steady_clock::now() < until) {
        hop.toRelay(1);
        relay.server().service(0);
        hop.toClients();
        c->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(c->isInLobby()) << engine::stateName(c->state());
    EXPECT_TRUE(c.errors.empty()) << "the first attempt failed";
}
