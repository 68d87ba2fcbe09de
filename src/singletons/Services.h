#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/HttpsClient.h"
#include "platform/Paths.h"
#include "platform/ProjectSettings.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/ResearchUploader.h"
#include "singletons/SensorManager.h"
#include "singletons/SensorUDPServer.h"

#include <QNetworkAccessManager>

#include <memory>
#include <optional>

// What every service stands on; the caller (the app, a test, a bench) owns it for longer than
// the services.
struct ServiceGround {
    const Clock& clock;
    FrameLoop& frame_loop;
    const Paths& paths;
    Random& random;
};

// Where the app, the tests and the benches differ.
struct ServiceOptions {
    // The sensor registry over the store; without it the store stands alone.
    bool registry = true;
    // The receiver's port (0: any free one); none builds no receiver.
    std::optional<quint16> udp_port = std::nullopt;
    // How the research uploader reaches the servers; without both there is no uploader.
    QNetworkAccessManager* network = nullptr;
    const ProjectSettings* project = nullptr;
    // Whether the store's daily check uploads through the uploader.
    bool store_uploads = true;
    // Instead of the settings' pace, when not 0.
    double save_interval = 0.0;
    double upload_check_interval = 0.0;
};

// The household's services and their links, built and started by start_services in the order
// they depend on each other, destroyed in the reverse one.
class Services {
public:
    Services() = default;
    Services(Services&& other) noexcept = default;
    Services& operator=(Services&& other) noexcept;
    ~Services();

    // Destroys every service, the last built first.
    void clear();

    std::unique_ptr<DataStore> store;
    std::unique_ptr<SensorManager> sensors;
    std::unique_ptr<SensorUDPServer> receiver;
    std::unique_ptr<HttpsClient> https;
    std::unique_ptr<ResearchUploader> uploader;
};

// The one place the services are built, linked and started, in the start-up order: the store
// (its files, its timers), the registry, the receiver (which, when its port is taken, tries
// again by itself), then the uploader, which reads the store's loaded records.
Services start_services(const ServiceGround& ground, const ServiceOptions& options = {});
