#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "singletons/DatagramGrammar.h"
#include "singletons/SensorManager.h"

#include <QHostAddress>
#include <QObject>

#include <QUdpSocket>
#include <netinet/in.h>
#include <sys/socket.h>

#include <deque>
#include <limits>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Receives the sensors' datagrams on UDP, joins each sender's pieces into messages, answers
// them with "ACK\n" and hands valid readings to the SensorManager. Drained once per frame.
class SensorUDPServer : public QObject, public FrameClient {
    Q_OBJECT
public:
    static constexpr quint16 SERVER_PORT = 9085;
    static constexpr qint64 MAX_MSEC_BETWEEN_MESSAGE_PACKAGES = 250;

    SensorUDPServer(SensorManager& sensors, const Clock& clock, FrameLoop& frame_loop,
                    quint16 port = SERVER_PORT, QObject* parent = nullptr);
    ~SensorUDPServer() override;

    // Binds the port on all local addresses; false (logged) when that fails. A failed bind is
    // tried again every BIND_RETRY_SECONDS of frames, so the receiver starts listening once
    // the program that holds the port lets it go. Each outcome is told to the SensorManager,
    // where the screens see it.
    bool start();
    quint16 port() const;
    bool is_listening() const { return m_listening; }
    static constexpr double BIND_RETRY_SECONDS = 5.0;

    void process(double delta) override;

    // A datagram as the socket hands it over, from an IPv4 sender; the fuzzer feeds it here.
    void take_datagram(std::string_view bytes, const QHostAddress& from, quint16 port);

    // Whether a datagram is waiting on the socket (tests wait for real arrival with it).
    bool has_waiting_datagrams() const;

    // Limits against a flooding peer; a text over a limit is handled as it stands.
    static constexpr size_t MAX_PENDING_TEXT_BYTES = 64 * 1024;
    static constexpr size_t MAX_PENDING_SENDERS = 1024;
    // All senders together: without it the two caps above still let a flood hold 64 MiB.
    static constexpr size_t MAX_TOTAL_PENDING_TEXT_BYTES = 16 * 1024 * 1024;
    // A flood must not hold one frame forever; the rest waits for the next frame.
    static constexpr int MAX_DATAGRAMS_PER_FRAME = 4096;
    // Lowers the cap, so a test sees a burst span frames without a kernel buffer of thousands.
    void set_max_datagrams_per_frame(int cap);
    // Lowers the total cap, so a test fills it with a few datagrams.
    void set_max_total_pending_text_bytes(size_t cap) { m_max_total_pending = cap; }
    size_t pending_text_bytes() const { return m_pending_bytes; }

    // While the wall clock reads before WallClockWatch::EARLIEST_VALID_TIME, readings without a
    // timestamp of their own are held, at most this long and this many, and stamped by their
    // age once the clock is set.
    static constexpr qint64 MAX_HELD_MSECS = 300'000;
    static constexpr size_t MAX_HELD_READINGS = 4096;
    size_t held_readings() const { return m_held.size(); }

private:
    bool bind_port(bool log_failure);

    // A sender as the socket layer names it, for answering without converting back and forth.
    struct Peer {
        sockaddr_storage address{};
        socklen_t length = 0;
    };
    struct Pending {
        std::string key;
        std::string ip;
        Peer peer;
        std::string data;
    };
    using PendingList = std::list<Pending>;

    void take_datagram(const char* bytes, size_t size, const Peer& peer);
    // Handles and drops one pending entry; `trimmed` strips blanks and controls at both ends.
    void flush(PendingList::iterator entry, bool trimmed);
    void handle_text(std::string_view text, const std::string& ip, const Peer& peer);
    // Answers are queued and sent in batches at the end of the frame's intake.
    void send_ack(const Peer& peer);
    void send_queued_acks();
    void hold(DatagramGrammar::Reading reading, const std::string& ip);
    void release_held();

    SensorManager& m_sensors;
    const Clock& m_clock;
    FrameLoop& m_frame_loop;
    quint16 m_requested_port;
    QUdpSocket m_socket;
    bool m_listening = false;
    bool m_started = false;
    double m_since_bind_attempt = 0.0;
    // Datagrams are read in batches, one slot per datagram (any UDP payload fits in a slot).
    static constexpr int READ_BATCH = 32;
    static constexpr size_t SLOT_BYTES = 65536;
    std::vector<char> m_buffer;
    std::vector<Peer> m_batch_peers;
    std::vector<mmsghdr> m_batch_headers;
    std::vector<iovec> m_batch_iovecs;
    std::vector<Peer> m_ack_queue;

    // Pending texts by sender key, in the order their entries were created.
    PendingList received_data;
    std::unordered_map<std::string, PendingList::iterator> m_pending_by_key;
    int m_max_datagrams_per_frame = MAX_DATAGRAMS_PER_FRAME;
    size_t m_max_total_pending = MAX_TOTAL_PENDING_TEXT_BYTES;
    size_t m_pending_bytes = 0;
    qint64 last_packet_recieved_at_msecs = std::numeric_limits<qint64>::max();

    struct Held {
        DatagramGrammar::Reading reading;
        std::string ip;
        qint64 tick_msecs;
    };
    std::deque<Held> m_held;
    bool m_dropped_held = false;
};
