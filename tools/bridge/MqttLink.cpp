#include "MqttLink.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace bridge {

namespace {

std::once_flag g_lib_init;

std::string endpoint(const Broker& b) {
    return b.host + ":" + std::to_string(b.port);
}

} // namespace

MqttLink::MqttLink(const Broker& broker, size_t max_payload, size_t max_inbox,
                   std::vector<std::string> filters, int wake_fd)
    : m_broker(broker), m_max_payload(max_payload), m_max_inbox(max_inbox),
      m_filters(std::move(filters)), m_wake_fd(wake_fd) {}

MqttLink::~MqttLink() {
    stop();
    if (m_mosq)
        mosquitto_destroy(m_mosq);
}

bool MqttLink::start(std::string& error) {
    std::call_once(g_lib_init, [] { mosquitto_lib_init(); });
    m_mosq = mosquitto_new(m_broker.client_id.c_str(), true, this);
    if (!m_mosq) {
        error = std::string("cannot make an MQTT client: ") + std::strerror(errno);
        return false;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION,
                         m_broker.protocol == 5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
    if (!m_broker.user.empty() &&
        mosquitto_username_pw_set(
            m_mosq, m_broker.user.c_str(),
            m_broker.password.empty() ? nullptr : m_broker.password.c_str()) != MOSQ_ERR_SUCCESS) {
        error = "cannot set the broker user";
        return false;
    }
    if (m_broker.tls) {
        const int rc =
            mosquitto_tls_set(m_mosq, m_broker.ca_file.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            error = "cannot use the CA file " + m_broker.ca_file + ": " + mosquitto_strerror(rc);
            return false;
        }
        // Peer and host name are checked; there is no option to turn that off.
        mosquitto_tls_opts_set(m_mosq, 1, nullptr, nullptr);
        mosquitto_tls_insecure_set(m_mosq, false);
    }
    mosquitto_connect_v5_callback_set(m_mosq, &MqttLink::on_connect);
    mosquitto_disconnect_v5_callback_set(m_mosq, &MqttLink::on_disconnect);
    mosquitto_message_v5_callback_set(m_mosq, &MqttLink::on_message);
    mosquitto_subscribe_v5_callback_set(m_mosq, &MqttLink::on_subscribe);

    m_thread = std::thread([this] { run(); });
    m_started = true;
    return true;
}

// The library's own loop thread gives up for good after a failed first connect or a TLS error;
// a bridge on a device must keep trying whatever happened, so the loop is ours.
void MqttLink::run() {
    using namespace std::chrono;
    auto delay = MIN_RETRY;
    bool first = true;
    while (!m_stop) {
        // The library's lines say why a connection failed ("certificate verify failed"); once
        // connected they are not needed, and the library would format one for every message.
        mosquitto_log_callback_set(m_mosq, &MqttLink::on_log);
        const int rc = first ? mosquitto_connect(m_mosq, m_broker.host.c_str(), m_broker.port,
                                                 m_broker.keepalive)
                             : mosquitto_reconnect(m_mosq);
        if (rc == MOSQ_ERR_SUCCESS) {
            first = false;
            serve();
            if (m_was_connected)
                delay = MIN_RETRY; // a connection that held starts the delays afresh
            if (m_stop)
                break;
        } else {
            const std::string why =
                rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc);
            post({Inbound::Kind::Warning,
                  "cannot reach the broker at " + endpoint(m_broker) + " (" + why +
                      "); trying again in " + std::to_string(delay.count()) + " ms",
                  {},
                  false,
                  false,
                  0},
                 false);
        }
        std::unique_lock lock(m_stop_mutex);
        m_stop_signal.wait_for(lock, delay, [this] { return m_stop.load(); });
        delay = std::min(delay * 2, MAX_RETRY);
    }
}

// The library's mosquitto_loop reads one message per wait on the socket; under a steady stream
// that is a poll for every message. This reads until the socket is empty.
void MqttLink::serve() {
    const int fd = mosquitto_socket(m_mosq);
    int rc = MOSQ_ERR_SUCCESS;
    while (!m_stop && rc == MOSQ_ERR_SUCCESS && fd >= 0) {
        pollfd p{fd, short(POLLIN | (mosquitto_want_write(m_mosq) ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 500) < 0 && errno != EINTR)
            break;
        if (p.revents & (POLLIN | POLLERR | POLLHUP)) {
            // A read that found nothing leaves EAGAIN behind; any other ends the run.
            for (int i = 0; i < 10000 && rc == MOSQ_ERR_SUCCESS; ++i) {
                errno = 0;
                rc = mosquitto_loop_read(m_mosq, 1);
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
            }
        }
        if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(m_mosq))
            rc = mosquitto_loop_write(m_mosq, 1);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_loop_misc(m_mosq); // keep-alive pings
        flush();
        if (p.revents & POLLIN) {
            // Let the next messages gather: one wake-up for several of them.
            const timespec pause{0, BATCH_PAUSE_NS};
            ::nanosleep(&pause, nullptr);
        }
    }
}

void MqttLink::stop() {
    if (!m_started)
        return;
    m_started = false;
    {
        std::lock_guard lock(m_stop_mutex);
        m_stop = true;
    }
    m_stop_signal.notify_all();
    m_thread.join();
    mosquitto_disconnect(m_mosq);
}

void MqttLink::drain(std::deque<Inbound>& out) {
    std::lock_guard lock(m_mutex);
    if (m_overflowed > 0) {
        out.push_back({Inbound::Kind::Warning,
                       "dropped " + std::to_string(m_overflowed) +
                           " messages: more came in than the app took",
                       {},
                       false,
                       false,
                       0});
        m_overflowed = 0;
    }
    while (!m_inbox.empty()) {
        out.push_back(std::move(m_inbox.front()));
        m_inbox.pop_front();
    }
    m_messages = 0;
}

void MqttLink::flush() {
    if (m_batch.empty())
        return;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        wake = m_inbox.empty();
        for (Inbound& item : m_batch) {
            if (m_messages >= m_max_inbox) {
                ++m_overflowed;
                continue;
            }
            m_inbox.push_back(std::move(item));
            ++m_messages;
        }
    }
    m_batch.clear();
    if (wake) {
        const quint64 one = 1;
        [[maybe_unused]] const auto n = ::write(m_wake_fd, &one, sizeof one);
    }
}

void MqttLink::post(Inbound item, bool is_message) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (is_message && m_messages >= m_max_inbox) {
            ++m_overflowed;
            return;
        }
        wake = m_inbox.empty();
        m_inbox.push_back(std::move(item));
        if (is_message)
            ++m_messages;
    }
    if (wake) {
        const quint64 one = 1;
        [[maybe_unused]] const auto n = ::write(m_wake_fd, &one, sizeof one);
    }
}

void MqttLink::on_connect(mosquitto*, void* self_, int rc, int, const mosquitto_property*) {
    auto* self = static_cast<MqttLink*>(self_);
    if (rc != 0) {
        // Refused: wrong user or password, client id taken, protocol not spoken. The network
        // thread tries again after its delay, which a changed broker setting may need.
        self->post({Inbound::Kind::Error,
                    "the broker at " + endpoint(self->m_broker) + " refused the connection: " +
                        (self->m_broker.protocol == 5 ? mosquitto_reason_string(rc)
                                                      : mosquitto_connack_string(rc)),
                    {},
                    false,
                    false,
                    0},
                   false);
        return;
    }
    self->m_was_connected = true;
    mosquitto_log_callback_set(self->m_mosq, nullptr);
    self->post({Inbound::Kind::Connected,
                "connected to the broker at " + endpoint(self->m_broker) +
                    (self->m_broker.tls ? " (TLS)" : "") +
                    (self->m_broker.protocol == 5 ? ", MQTT 5" : ", MQTT 3.1.1"),
                {},
                false,
                false,
                0},
               false);
    // One request for all filters, so one answer says they all hold again.
    std::vector<char*> filters;
    for (std::string& filter : self->m_filters)
        filters.push_back(filter.data());
    const int s = mosquitto_subscribe_multiple(self->m_mosq, nullptr, int(filters.size()),
                                               filters.data(), self->m_broker.qos, 0, nullptr);
    if (s != MOSQ_ERR_SUCCESS)
        self->post({Inbound::Kind::Error,
                    std::string("cannot subscribe: ") + mosquitto_strerror(s),
                    {},
                    false,
                    false,
                    0},
                   false);
}

void MqttLink::on_subscribe(mosquitto*, void* self_, int, int count, const int* granted,
                            const mosquitto_property*) {
    auto* self = static_cast<MqttLink*>(self_);
    for (int i = 0; i < count; ++i)
        if (granted[i] >= 0x80)
            self->post(
                {Inbound::Kind::Error, "the broker refused a subscription", {}, false, false, 0},
                false);
    self->post({Inbound::Kind::Info,
                "subscribed to " + std::to_string(self->m_filters.size()) + " topic filters",
                {},
                false,
                false,
                0},
               false);
}

void MqttLink::on_disconnect(mosquitto*, void* self_, int rc, const mosquitto_property*) {
    auto* self = static_cast<MqttLink*>(self_);
    if (rc == 0 || !self->m_was_connected)
        return;
    self->m_was_connected = false;
    self->post({Inbound::Kind::Warning,
                "lost the broker at " + endpoint(self->m_broker) + " (" + mosquitto_strerror(rc) +
                    "); reconnecting",
                {},
                false,
                false,
                0},
               false);
}

void MqttLink::on_message(mosquitto*, void* self_, const mosquitto_message* message,
                          const mosquitto_property*) {
    auto* self = static_cast<MqttLink*>(self_);
    Inbound in;
    in.topic = message->topic ? message->topic : "";
    in.retained = message->retain;
    in.now = std::time(nullptr);
    if (message->payloadlen < 0 || size_t(message->payloadlen) > self->m_max_payload)
        in.oversized = true;
    else
        in.payload.assign(static_cast<const char*>(message->payload), size_t(message->payloadlen));
    self->m_batch.push_back(std::move(in)); // handed over after the socket is read empty
}

void MqttLink::on_log(mosquitto*, void* self_, int level, const char* text) {
    // The library's own errors say what a TLS failure was ("certificate verify failed").
    if (!(level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)) || !text)
        return;
    static_cast<MqttLink*>(self_)->post(
        {Inbound::Kind::Warning, std::string("mqtt: ") + text, {}, false, false, 0}, false);
}

} // namespace bridge
