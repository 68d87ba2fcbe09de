/*
 * Runs the external processes and the client that MQTT tests need. MqttBroker writes a
 * configuration, starts mosquitto and probes its ports until they accept; MqttPublisher then sends
 * to it, and BridgeRun starts the bridge and searches its output. The waits spin the Qt event
 * loop, while libmosquitto's callbacks arrive on a thread of its own and reach the publisher
 * through atomics.
 */
#include "support/MqttBroker.h"

#include "support/Waits.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <mosquitto.h>

#include <csignal>
#include <unistd.h>

namespace {

quint16 free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // The probe closes on return, which frees the port for the broker.
    return probe.serverPort();
}

} // namespace

MqttBroker::MqttBroker(Options options) : m_options(options) {
    // start() looks for an error text in the output, whichever channel it was written to.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

MqttBroker::~MqttBroker() {
    stop();
}

bool MqttBroker::start() {
    // A port free a moment ago may be taken by the time the broker binds: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The first attempt keeps a port from an earlier start, so clients can reconnect after a
        // restart; only a retry picks new ones.
        if (m_port == 0 || attempt > 0) {
            m_port = free_port();
            m_tls_port = m_options.tls ? free_port() : 0;
        }
        QFile config(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray text = "per_listener_settings false\nallow_anonymous true\n";
        // The directory lives as long as this object, so the stored messages are still there after
        // stop() and start().
        if (m_options.persistent)
            text += "persistence true\npersistence_location " + m_dir.path().toUtf8() + "/\n";
        else
            text += "persistence false\n";
        if (::geteuid() == 0)
            text += "user root\n"; // keep the rights to read the temporary files
        text += "listener " + QByteArray::number(m_port) + " 127.0.0.1\n";
        if (m_options.tls) {
            const QByteArray tls = ZELVO_TEST_DATA_DIR "/tls/";
            text += "listener " + QByteArray::number(m_tls_port) + " 127.0.0.1\n";
            // These settings apply to the listener named just before them, so they have to follow
            // the TLS port's line and leave the plain one without TLS.
            text += "certfile " + tls + "localhost.pem\nkeyfile " + tls + "localhost.key\n";
        }
        config.write(text);
        config.close();
        // Otherwise the text of a former attempt could cause a needless retry.
        m_output.clear();
        m_process.start(QStringLiteral(ZELVO_MOSQUITTO_PATH),
                        {QStringLiteral("-c"), config.fileName()});
        if (!m_process.waitForStarted(kProcessWait))
            return false;
        // Up once every listener takes a connection.
        const auto listening = [](quint16 port) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(100);
        };
        const bool up = QTest::qWaitFor(
            [&] {
                m_output += m_process.readAll();
                // A broker that died ends the wait at once, which is why the state is checked
                // again afterwards.
                return m_process.state() == QProcess::NotRunning ||
                       (listening(m_port) && (m_tls_port == 0 || listening(m_tls_port)));
            },
            kProcessWait);
        if (up && m_process.state() == QProcess::Running)
            return true;
        m_process.waitForFinished(kProcessWait);
        m_output += m_process.readAll();
        // Only a port clash is worth another try; other errors would come back the same.
        if (!m_output.contains("Address already in use"))
            return false;
    }
    return false;
}

// SIGTERM lets mosquitto save its persistent messages, and the wait makes sure that is done before
// a restart. The ports are kept.
void MqttBroker::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    m_process.waitForFinished(kProcessWait);
    m_output += m_process.readAll();
}

MqttPublisher::MqttPublisher(quint16 port) {
    mosquitto_lib_init();
    // With a null id and a clean session the library makes up a client id. The last argument comes
    // back to the callbacks as `self`.
    m_mosq = mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(m_mosq, [](mosquitto*, void* self, int rc) {
        static_cast<MqttPublisher*>(self)->m_connected = rc == 0;
    });
    mosquitto_publish_callback_set(m_mosq, [](mosquitto*, void* self, int) {
        ++static_cast<MqttPublisher*>(self)->m_acknowledged;
    });
    if (mosquitto_connect(m_mosq, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS)
        return;
    // The broker's answer to the connect is handled only in this loop. If connecting failed, it is
    // never started and connected() stays false.
    mosquitto_loop_start(m_mosq);
    (void)QTest::qWaitFor([&] { return m_connected.load(); }, kNetWait);
}

MqttPublisher::~MqttPublisher() {
    // Disconnecting comes first because loop_stop() without force waits for the thread, which ends
    // only after a disconnect.
    mosquitto_disconnect(m_mosq);
    mosquitto_loop_stop(m_mosq, false);
    mosquitto_destroy(m_mosq);
}

bool MqttPublisher::publish(const std::string& topic, const std::string& payload, bool retain) {
    if (mosquitto_publish(m_mosq, nullptr, topic.c_str(), int(payload.size()), payload.data(), 1,
                          retain) != MOSQ_ERR_SUCCESS)
        return false;
    // Only accepted messages count, so both totals stay comparable: the third message waits until
    // three acknowledgements are in.
    ++m_published;
    return QTest::qWaitFor([&] { return m_acknowledged.load() >= m_published; }, kNetWait);
}

BridgeRun::BridgeRun(const std::string& config_json, const QStringList& extra) {
    QFile config(dir.filePath(QStringLiteral("bridge.json")));
    if (config.open(QIODevice::WriteOnly))
        config.write(QByteArray::fromStdString(config_json));
    // Flushes the configuration before the bridge opens it.
    config.close();
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces an inherited value; it matters only to a bridge built with AddressSanitizer.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZELVO_BRIDGE_PATH),
                  QStringList{QStringLiteral("--config"), config.fileName()} + extra);
    process.waitForStarted(kProcessWait);
}

BridgeRun::~BridgeRun() {
    if (process.state() != QProcess::NotRunning) {
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(kProcessWait);
    }
}

QByteArray BridgeRun::output() {
    // readAll() empties the process's buffer, so the text is gathered here and count() covers
    // everything since the start.
    m_output += process.readAll();
    return m_output;
}

int BridgeRun::count(const char* text) {
    return int(output().count(text));
}

bool BridgeRun::wait_for(const char* text, int times) {
    (void)QTest::qWaitFor(
        [&] { return count(text) >= times || process.state() == QProcess::NotRunning; },
        kProcessWait);
    // Counted once more because the bridge may have printed its last lines just before it ended.
    return count(text) >= times;
}
