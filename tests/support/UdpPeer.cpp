#include "support/UdpPeer.h"

#include <QNetworkDatagram>
#include <QTest>
#include <gtest/gtest.h>

UdpPeer::UdpPeer() {
    EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0)) << m_socket.errorString().toStdString();
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { collect(); });
}

std::string UdpPeer::key() const {
    return "127.0.0.1:" + std::to_string(port());
}

bool UdpPeer::send(const QByteArray& text, quint16 to_port) {
    return m_socket.writeDatagram(text, QHostAddress::LocalHost, to_port) == text.size();
}

void UdpPeer::answer_with(std::function<QByteArray(const Datagram&)> answer) {
    m_answer = std::move(answer);
}

void UdpPeer::collect() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            break;
        m_received.push_back({datagram.data(), quint16(datagram.senderPort())});
        if (m_answer) {
            const QByteArray reply = m_answer(m_received.back());
            if (!reply.isEmpty())
                m_socket.writeDatagram(reply, datagram.senderAddress(),
                                       quint16(datagram.senderPort()));
        }
    }
}

const std::vector<UdpPeer::Datagram>& UdpPeer::received() {
    collect();
    return m_received;
}

bool UdpPeer::wait_for(size_t count, int bound_ms) {
    return QTest::qWaitFor([&] { return received().size() >= count; }, bound_ms);
}
