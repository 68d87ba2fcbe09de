// Apart from TestSupport.cpp so that a test using only the log capture and the file helpers
// links without the sensor registry.
#include "TestSupport.h"

TestServices::TestServices() = default;

TestServices::~TestServices() {
    sensors.reset();
    store.reset();
}

void TestServices::start() {
    store = std::make_unique<DataStore>(clock, loop, paths, random);
    store->start();
    sensors = std::make_unique<SensorManager>(*store, clock);
    sensors->start();
}

void TestServices::restart() {
    sensors.reset();
    store.reset();
    start();
}

void TestServices::run(double seconds, double step) { run_frames(clock, loop, seconds, step); }
