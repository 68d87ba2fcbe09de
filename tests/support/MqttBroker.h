#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <string>

struct mosquitto;

// Debian's mosquitto on a free loopback port with a configuration of its own in a temporary
// directory. With TLS it listens on a second port too, with the test CA's localhost
// certificate (tests/data/tls). Persistent, it keeps its retained messages across a restart.
class MqttBroker {
public:
    struct Options {
        bool tls = false;
        bool persistent = false;
    };
    MqttBroker() : MqttBroker(Options{}) {}
    explicit MqttBroker(Options options);
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    // Starts the broker (again on the same port after stop()) and waits until it listens.
    bool start();
    void stop();
    quint16 port() const { return m_port; }
    quint16 tls_port() const { return m_tls_port; }
    QByteArray output() const { return m_output; }

private:
    Options m_options;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    quint16 m_tls_port = 0;
    QProcess m_process;
    QByteArray m_output;
};

// A libmosquitto client that publishes, as a household's gateway would.
class MqttPublisher {
public:
    explicit MqttPublisher(quint16 port);
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    bool connected() const { return m_connected; }
    // Publishes with QoS 1 and waits for the broker's acknowledgement.
    bool publish(const std::string& topic, const std::string& payload, bool retain = false);

private:
    mosquitto* m_mosq = nullptr;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_acknowledged{0};
    int m_published = 0;
};

// The built bridge, started with a configuration written into a temporary directory.
class BridgeRun {
public:
    explicit BridgeRun(const std::string& config_json, const QStringList& extra = {});
    ~BridgeRun();
    BridgeRun(const BridgeRun&) = delete;
    BridgeRun& operator=(const BridgeRun&) = delete;

    // Reads the output until `text` occurs `times` times (or the bridge ended).
    bool wait_for(const char* text, int times = 1);
    QByteArray output();
    int count(const char* text);

    QTemporaryDir dir;
    QProcess process;

private:
    QByteArray m_output;
};
