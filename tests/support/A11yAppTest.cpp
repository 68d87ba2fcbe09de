/*
 * Launches the app against a private accessibility bus and drives it through the tree it publishes
 * there. SetUp needs a working bus, then settles port and environment, lets prepare() write the
 * configuration, starts the process and waits for its first screen. The helpers use the tree, so
 * they are valid only after SetUp has found the app.
 */
#include "support/A11yAppTest.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUdpSocket>

#include <map>

using namespace a11y;

namespace {
quint16 free_udp_port() {
    QUdpSocket probe;
    // Port 0 lets the system choose, and the probe closes on return so that the app can bind the
    // number. A failed bind gives 0.
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}
} // namespace

void A11yAppTest::SetUp() {
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    port = free_udp_port();
    AppRun::Options options;
    options.environment = bus.app_environment();
    // Midday through the clock library itself: the faketime wrapper's named semaphore clashes
    // between wrappers started at once. The ticks stay real, as the bus's timeouts expect.
    options.environment << QStringLiteral(
                               "LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1")
                        << QStringLiteral("FAKETIME=@2026-06-15 12:00:00")
                        << QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1");
    // Must come before AppRun is built: its constructor starts the process, and later changes to
    // options or home would not reach it.
    prepare(options, home.path());
    app = std::make_unique<AppRun>(QStringList{QStringLiteral("--udp-port"), QString::number(port)},
                                   home.path(), options);
    tree = AccessibleTree::find_application(QStringLiteral("zelvo"));
    // AppRun collects output only when asked, so without this read the failure message below would
    // be empty.
    if (!tree)
        app->read_output();
    ASSERT_TRUE(tree) << "the app never appeared on the accessibility bus:\n"
                      << app->output.toStdString();
    ASSERT_TRUE(tree->wait_for(kScreen, QStringLiteral("Zelvo"))) << screens();
}

void A11yAppTest::prepare(AppRun::Options&, const QString& home_path) {
    // The quiz's sync and the upload knock on loopback, where nobody answers.
    const QString loopback = QStringLiteral("localhost");
    const QJsonObject project{{QStringLiteral("questionnaire_primary_host"), loopback},
                              {QStringLiteral("questionnaire_secondary_host"), loopback},
                              {QStringLiteral("research_host"), loopback}};
    ASSERT_TRUE(QDir().mkpath(home_path + QStringLiteral("/config/zelvo")));
    // AppRun points XDG_CONFIG_HOME at home's /config. The file is flushed and closed when this
    // function returns, before the app starts.
    QFile file(home_path + QStringLiteral("/config/zelvo/project.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(QJsonDocument(project).toJson()), 0);
}

std::string A11yAppTest::screens() const {
    std::string names;
    for (const auto& object : tree->objects())
        if (object.showing && object.role == kScreen)
            names += " '" + object.name.toStdString() + "'";
    return "showing screens:" + names;
}

// A failed assertion leaves only this helper, and the calling test goes on. The final wait
// succeeds at once if a screen of that name already shows.
void A11yAppTest::press_and_expect(const QString& control, const QString& screen) {
    const auto button = tree->wait_for(kButton, control);
    ASSERT_TRUE(button) << "no control '" << control.toStdString() << "'; " << screens();
    ASSERT_TRUE(AccessibleTree::do_action(*button, QStringLiteral("Press")));
    ASSERT_TRUE(tree->wait_for(kScreen, screen))
        << "'" << control.toStdString() << "' did not open '" << screen.toStdString() << "'; "
        << screens();
}

void A11yAppTest::expect_named_once(const std::string& where) const {
    std::map<QString, int> seen;
    for (const auto& control : tree->showing(kControls)) {
        EXPECT_FALSE(control.name.trimmed().isEmpty())
            << where << ": a " << control.role.toStdString() << " without a name";
        // Comparing with exactly 2 reports a repeated name once: three controls named 'OK' count
        // 1, 2, 3 and fail only at 2. Empty names are left to the check above.
        if (!control.name.isEmpty() && ++seen[control.name] == 2)
            ADD_FAILURE() << where << ": two controls named '" << control.name.toStdString() << "'";
        EXPECT_FALSE(control.actions.isEmpty())
            << where << ": '" << control.name.toStdString() << "' has no action";
    }
}
