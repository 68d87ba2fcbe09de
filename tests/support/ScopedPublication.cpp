/*
 * Gathers borrowed pointers to the test's services into one record for QML; the services and the
 * navigation must outlive its use.
 */
#include "support/ScopedPublication.h"

#include "support/TestSupport.h"

QmlServices qml_services(TestServices& services, Navigation* navigation) {
    return {.store = services.store.get(),
            .sensors = services.sensors.get(),
            .frame_loop = &services.loop,
            .navigation = navigation,
            .clock = &services.clock,
            .random = &services.random,
            .https = services.https.get(),
            .uploader = services.uploader.get()};
}
