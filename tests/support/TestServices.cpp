#include "TestSupport.h"

#include "support/AnimationClock.h"

#include <QCoreApplication>

#include <QTest>

#include <cmath>

TestServices::TestServices() = default;

TestServices::~TestServices() {
    // Before the clock, the loop and the files they stand on.
    clear();
}

DataStore& TestServices::start_store() {
    clear();
    static_cast<Services&>(*this) =
        start_services({clock, loop, paths, random}, {.registry = false});
    return *store;
}

void TestServices::start() {
    clear();
    static_cast<Services&>(*this) =
        start_services({clock, loop, paths, random},
                       {.network = &network, .project = &project, .store_uploads = false});
}

void TestServices::restart() {
    start();
}

void TestServices::run(double seconds, double step) {
    run_frames(clock, loop, seconds, step);
}

bool TestServices::wait_for_saves(int bound_ms) {
    // The writer runs on its own thread: real time passes here, app time does not.
    return QTest::qWaitFor(
        [this] {
            loop.frame(0.0);
            return !store || !store->is_saving();
        },
        bound_ms);
}

json sensor_record(const DataStore& store, const std::string& uuid) {
    return store.sensors_view().value(uuid, json());
}

void set_sensor_member(DataStore& store, const std::string& uuid, const std::string& key,
                       const json& value) {
    const bool edited = store.edit_sensor_record(uuid, [&](json& record) {
        if (!record.is_object())
            record = json::object();
        record[key] = value;
    });
    if (!edited)
        store.set_sensor_record(uuid, json{{key, value}});
}

void run_frames(FakeClock& clock, FrameLoop& loop, double seconds, double step) {
    const qint64 total_ms = std::llround(seconds * 1000.0);
    const qint64 step_ms = std::max<qint64>(1, std::llround(step * 1000.0));
    for (qint64 done = 0; done < total_ms;) {
        const qint64 ms = std::min(step_ms, total_ms - done);
        clock.advance_msecs(ms);
        loop.frame(double(ms) / 1000.0);
        // Qt's animations move with the frame. The events posted meanwhile (queued calls, an
        // animation's start, a QML timer's trigger) are delivered before the next, as between
        // the app's frames; timers and sockets wait for the test's own event processing, so
        // the window does not render every frame.
        AnimationClock::instance().advance_ms(ms);
        QCoreApplication::sendPostedEvents();
        done += ms;
    }
}
