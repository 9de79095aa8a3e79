#pragma once

// A loopback UDP hop between clients and a relay that hands the relay the clients' datagrams a
// few at a time, as a network does when they arrive a little apart: the relay then answers each
// before it sees the next. Each client address gets a relay-facing socket of its own, as behind
// a NAT, so the relay tells two client sockets apart as it would on a real network.

#include <cstdint>
#include <deque>
#include <enet/enet.h>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {

class UdpProxy
{
public:
    UdpProxy()
    {
        enet_initialize();
        enet_address_set_host(&relay_, "127.0.0.1");
        ENetAddress any{};
        enet_address_set_host(&any, "127.0.0.1");
        front_ = openSocket(any);
        ENetAddress bound{};
        if (front_ != ENET_SOCKET_NULL) enet_socket_get_address(front_, &bound);
        port_ = bound.port;
    }
    ~UdpProxy()
    {
        for (auto& [key, link] : links_) enet_socket_destroy(link.socket);
        if (front_ != ENET_SOCKET_NULL) enet_socket_destroy(front_);
    }
    UdpProxy(const UdpProxy&) = delete;
    UdpProxy& operator=(const UdpProxy&) = delete;

    // 0 when no socket could be bound.
    std::uint16_t port() const { return port_; }
    // Set once the relay is bound (it may be told the hop's port first, to hand out as a master).
    void forwardTo(std::uint16_t relayPort) { relay_.port = relayPort; }

    // Takes what the clients sent and passes at most `most` of it on to the relay.
    void toRelay(std::size_t most)
    {
        ENetAddress from{};
        std::vector<std::uint8_t> bytes;
        while (receive(front_, from, bytes)) waiting_.push_back({keyOf(from), std::move(bytes)});
        for (std::size_t i = 0; i < most && !waiting_.empty(); ++i) {
            auto& [key, datagram] = waiting_.front();
            sendTo(linkOf(key).socket, relay_, datagram);
            waiting_.pop_front();
        }
    }
    // Passes everything the relay sent back to the client it was meant for.
    void toClients()
    {
        ENetAddress from{};
        std::vector<std::uint8_t> bytes;
        for (auto& [key, link] : links_)
            while (receive(link.socket, from, bytes)) sendTo(front_, link.client, bytes);
    }

private:
    struct Link
    {
        ENetAddress client{};
        ENetSocket socket = ENET_SOCKET_NULL;
    };
    using Key = std::pair<enet_uint32, enet_uint16>;

    static Key keyOf(const ENetAddress& a) { return {a.host, a.port}; }

    static ENetSocket openSocket(const ENetAddress& at)
    {
        ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (s == ENET_SOCKET_NULL) return s;
        enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
        if (enet_socket_bind(s, &at) < 0) {
            enet_socket_destroy(s);
            return ENET_SOCKET_NULL;
        }
        return s;
    }
    Link& linkOf(const Key& key)
    {
        auto it = links_.find(key);
        if (it != links_.end()) return it->second;
        Link link;
        link.client.host = key.first;
        link.client.port = key.second;
        ENetAddress any{};
        enet_address_set_host(&any, "127.0.0.1");
        link.socket = openSocket(any);
        return links_.emplace(key, link).first->second;
    }
    static bool receive(ENetSocket s, ENetAddress& from, std::vector<std::uint8_t>& bytes)
    {
        if (s == ENET_SOCKET_NULL) return false;
        bytes.assign(4096, 0);
        ENetBuffer buffer{};
        buffer.data = bytes.data();
        buffer.dataLength = bytes.size();
        const int got = enet_socket_receive(s, &from, &buffer, 1);
        if (got <= 0) return false;
        bytes.resize(static_cast<std::size_t>(got));
        return true;
    }
    static void sendTo(ENetSocket s, const ENetAddress& to, const std::vector<std::uint8_t>& bytes)
    {
        ENetBuffer buffer{};
        buffer.data = const_cast<std::uint8_t*>(bytes.data());
        buffer.dataLength = bytes.size();
        enet_socket_send(s, &to, &buffer, 1);
    }

    ENetAddress relay_{};
    ENetSocket front_ = ENET_SOCKET_NULL;
    std::uint16_t port_ = 0;
    std::map<Key, Link> links_;
    std::deque<std::pair<Key, std::vector<std::uint8_t>>> waiting_;
};

} // namespace testsupport
