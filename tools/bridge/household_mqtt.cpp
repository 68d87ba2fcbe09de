// household-mqtt: plays the simulated household (the sensor simulator's model) onto an MQTT
// broker the way a household's gateways would: Zigbee sensors as JSON objects on
// zigbee2mqtt/<name>, the energy meter as a Shelly Gen2 plug, and the counting sensors (pulses,
// flushes, bins) as plain-number state topics household/<name>/<code>. scripts/run --mqtt starts
// it beside a local broker and the bridge, with rules for those topics.

#include "Household.h"
#include "singletons/DatagramGrammar.h"
#include "singletons/SensorTypes.h"

#include <mosquitto.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <string>

using namespace sensorsim;

namespace {

// The topic and payload a gateway would publish for one of the simulator's readings.
std::pair<std::string, std::string> as_published(const Message& m) {
    const std::string uuid = m.uuid.toStdString();
    const std::string value = DatagramGrammar::format_real(m.reading);
    switch (m.code) {
    case SensorCodeFlags::TEMP:
        return {"zigbee2mqtt/" + uuid, R"({"temperature":)" + value + "}"};
    case SensorCodeFlags::BRIGHTNESS:
        return {"zigbee2mqtt/" + uuid, R"({"illuminance_lux":)" + value + "}"};
    case SensorCodeFlags::DISTANCE:
        return {"zigbee2mqtt/" + uuid,
                std::string(R"({"occupancy":)") + (m.reading < 100 ? "true" : "false") + "}"};
    case SensorCodeFlags::VOLTAGE:
        // A gateway reports the charge: below the app's 3.4 V a cell is nearly empty.
        return {"zigbee2mqtt/" + uuid,
                std::string(R"({"battery":)") + (m.reading <= 3.4 ? "8" : "85") + "}"};
    case SensorCodeFlags::ELECTRICITY_METER:
        return {uuid + "/status/switch:0", R"({"id":0,"aenergy":{"total":)" + value + "}}"};
    default:
        return {"household/" + uuid + "/" + std::to_string(m.code), value};
    }
}

volatile std::sig_atomic_t g_stop = 0;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("household-mqtt"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Publishes the simulated household to an MQTT broker as Zigbee, Shelly "
                       "and plain-number topics."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Broker (localhost)."),
                                  QStringLiteral("host"), QStringLiteral("localhost"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Broker port (1883)."),
                                  QStringLiteral("port"), QStringLiteral("1883"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Simulated seconds per real second (1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Print every message published."));
    parser.addOptions({host, port, speed, verbose});
    parser.process(app);
    bool ok = false;
    const int broker_port = parser.value(port).toInt(&ok);
    const double pace = parser.value(speed).toDouble();
    if (!ok || broker_port < 1 || broker_port > 65535 || !(pace > 0)) {
        std::fprintf(stderr, "household-mqtt: --port needs 1 to 65535, --speed a number above 0\n");
        return 2;
    }

    mosquitto_lib_init();
    mosquitto* mosq = mosquitto_new("zelvo-household-sim", true, nullptr);
    // The broker may be starting beside it: the library retries only after a first connect.
    int connect_rc = MOSQ_ERR_NO_CONN;
    for (int attempt = 0; mosq && attempt < 100 && connect_rc != MOSQ_ERR_SUCCESS; ++attempt) {
        connect_rc =
            mosquitto_connect(mosq, parser.value(host).toUtf8().constData(), broker_port, 30);
        if (connect_rc != MOSQ_ERR_SUCCESS)
            QThread::msleep(100);
    }
    if (!mosq || connect_rc != MOSQ_ERR_SUCCESS || mosquitto_loop_start(mosq) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "household-mqtt: cannot connect to the broker at %s:%d\n",
                     qPrintable(parser.value(host)), broker_port);
        return 1;
    }
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });

    Household household(Scenario::Lively, 1, QDateTime::currentSecsSinceEpoch());
    QElapsedTimer clock;
    clock.start();
    long long published = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (g_stop) {
            std::printf("household-mqtt: published %lld messages\n", published);
            QCoreApplication::quit();
            return;
        }
        const Step step = household.advanceTo(clock.elapsed() / 1000.0 * pace);
        for (const QString& note : step.notes)
            std::printf("%s\n", qPrintable(note));
        for (const Message& m : step.messages) {
            const auto [topic, payload] = as_published(m);
            if (mosquitto_publish(mosq, nullptr, topic.c_str(), int(payload.size()), payload.data(),
                                  0, false) == MOSQ_ERR_SUCCESS)
                ++published;
            if (parser.isSet(verbose))
                std::printf("-> %s %s\n", topic.c_str(), payload.c_str());
        }
        std::fflush(stdout);
    });
    tick.start(50);
    const int rc = app.exec();
    mosquitto_disconnect(mosq);
    mosquitto_loop_stop(mosq, false);
    mosquitto_destroy(mosq);
    mosquitto_lib_cleanup();
    return rc;
}
