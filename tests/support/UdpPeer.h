#pragma once

#include "support/Waits.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <functional>
#include <string>
#include <vector>

// A sensor (or a receiver) on loopback: a real UDP socket bound to 127.0.0.1 on a port of its
// own. It collects every datagram that reaches it, and may answer each one.
class UdpPeer {
public:
    struct Datagram {
        QByteArray data;
        quint16 sender_port = 0;
    };

    UdpPeer();

    quint16 port() const { return m_socket.localPort(); }
    // How the app names this peer: "127.0.0.1:<port>".
    std::string key() const;

    // Sends `text` to `port` on loopback; false unless all of it went out.
    bool send(const QByteArray& text, quint16 port);
    // Answers every datagram that arrives from now on with what `answer` returns (nothing
    // when it returns an empty array).
    void answer_with(std::function<QByteArray(const Datagram&)> answer);

    // Everything received so far, oldest first (reads what is waiting on the socket).
    const std::vector<Datagram>& received();
    // Waits up to `bound_ms` until `count` datagrams in all have arrived.
    bool wait_for(size_t count, int bound_ms = kNetWait);
    void clear() { m_received.clear(); }
    // Forgets the newest datagram (an answer a test asked for only to know the others are in).
    void forget_last() {
        if (!m_received.empty())
            m_received.pop_back();
    }

    QUdpSocket& socket() { return m_socket; }

private:
    void collect();

    QUdpSocket m_socket;
    std::vector<Datagram> m_received;
    std::function<QByteArray(const Datagram&)> m_answer;
};
