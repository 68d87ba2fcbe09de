#pragma once

// The broker side: a network thread of its own connects, reconnects with a growing delay
// (0.25 s doubling up to 30 s), subscribes again after each connect, and hands every message
// (and every line worth logging) to the main thread through a bounded inbox.

#include "Config.h"

#include <QtGlobal>

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bridge {

struct Inbound {
    enum class Kind { Message, Info, Warning, Error, Connected };
    Kind kind = Kind::Message;
    std::string topic; // for a log line: its text
    std::string payload;
    bool retained = false;
    bool oversized = false;
    qint64 now = 0;
};

class MqttLink {
public:
    // `wake_fd` (an eventfd) is written when the inbox turns non-empty.
    MqttLink(const Broker& broker, size_t max_payload, size_t max_inbox,
             std::vector<std::string> filters, int wake_fd);
    ~MqttLink();
    MqttLink(const MqttLink&) = delete;
    MqttLink& operator=(const MqttLink&) = delete;

    // Starts the network thread; false with the reason when the client cannot be set up.
    bool start(std::string& error);
    void stop();

    // Everything that came in since the last call, oldest first.
    void drain(std::deque<Inbound>& out);

private:
    static void on_connect(mosquitto*, void* self, int rc, int flags, const mosquitto_property*);
    static void on_disconnect(mosquitto*, void* self, int rc, const mosquitto_property*);
    static void on_message(mosquitto*, void* self, const mosquitto_message* message,
                           const mosquitto_property*);
    static void on_subscribe(mosquitto*, void* self, int mid, int count, const int* granted,
                             const mosquitto_property*);
    static void on_log(mosquitto*, void* self, int level, const char* text);
    void post(Inbound item, bool is_message);
    void run();
    void serve();
    void flush();

    static constexpr std::chrono::milliseconds MIN_RETRY{250};
    static constexpr long BATCH_PAUSE_NS = 2'000'000;
    static constexpr std::chrono::milliseconds MAX_RETRY{30000};

    Broker m_broker;
    size_t m_max_payload;
    size_t m_max_inbox;
    std::vector<std::string> m_filters;
    int m_wake_fd;
    mosquitto* m_mosq = nullptr;
    bool m_started = false;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_stop_mutex;
    std::condition_variable m_stop_signal;
    std::atomic<bool> m_was_connected{false}; // set by the network thread

    std::vector<Inbound> m_batch; // network thread only

    std::mutex m_mutex;
    std::deque<Inbound> m_inbox;
    size_t m_messages = 0;      // messages among m_inbox
    long long m_overflowed = 0; // messages dropped for a full inbox since the last report
};

} // namespace bridge
