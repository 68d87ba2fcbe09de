/*
 * Builds the long-lived services in dependency order and tears them down in reverse. The sensors,
 * receiver and uploader are constructed on services made before them, so a change to the order in
 * start_services needs the mirrored change in clear. Moving a Services hands over only the owning
 * pointers: the objects keep their addresses, so links between them survive.
 */
#include "singletons/Services.h"

Services& Services::operator=(Services&& other) noexcept {
    // Without this test a self-move would clear the very services it is meant to keep.
    if (this != &other) {
        // Member-wise assignment would destroy the store while the registry still reads it.
        clear();
        store = std::move(other.store);
        sensors = std::move(other.sensors);
        receiver = std::move(other.receiver);
        https = std::move(other.https);
        uploader = std::move(other.uploader);
    }
    return *this;
}

Services::~Services() {
    clear();
}

// Resetting an empty pointer does nothing, so this also works on a partly filled or moved-from
// Services.
void Services::clear() {
    uploader.reset();
    https.reset();
    receiver.reset();
    sensors.reset();
    store.reset();
}

Services start_services(const ServiceGround& ground, const ServiceOptions& options) {
    Services services;
    services.store =
        std::make_unique<DataStore>(ground.clock, ground.frame_loop, ground.paths, ground.random);
    // Both overrides go in before start(), so they are already set when it runs.
    services.store->set_save_interval_override(options.save_interval);
    services.store->set_upload_check_interval_override(options.upload_check_interval);
    services.store->start();
    if (options.registry) {
        services.sensors = std::make_unique<SensorManager>(*services.store, ground.clock);
        services.sensors->start();
        // The port counts only with the registry on, since the receiver needs the sensors.
        if (options.udp_port) {
            services.receiver = std::make_unique<SensorUDPServer>(
                *services.sensors, ground.clock, ground.frame_loop, *options.udp_port);
            services.receiver->start();
        }
    }
    if (options.network && options.project) {
        services.https = std::make_unique<HttpsClient>(*options.network, ground.clock,
                                                       ground.frame_loop, *options.project);
        services.uploader = std::make_unique<ResearchUploader>(*services.store, *services.https,
                                                               ground.clock, ground.paths);
        // With store_uploads off the uploader still exists, but the store is not given it.
        if (options.store_uploads)
            services.store->set_upload_service(services.uploader.get());
    }
    return services;
}
