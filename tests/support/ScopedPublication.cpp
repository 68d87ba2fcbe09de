#include "support/ScopedPublication.h"

#include "support/TestSupport.h"

QmlServices qml_services(TestServices& services, SceneSwitcher* switcher,
                         PlatformEvents* platform) {
    return {.store = services.store.get(),
            .sensors = services.sensors.get(),
            .frame_loop = &services.loop,
            .switcher = switcher,
            .clock = &services.clock,
            .random = &services.random,
            .platform = platform};
}
