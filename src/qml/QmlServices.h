#pragma once

#include "navigation/Navigation.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/HttpsClient.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/ResearchUploader.h"
#include "singletons/SensorManager.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The process-wide services as QML singletons. Each returns the one instance that main (or a
// test) built and published; QML never owns them. A screen loaded on its own (a test of one
// screen) may lack some: the singleton is then null and the component that needs it names it
// in an error line instead of stopping the process.
template <typename Service> struct PublishedService {
    static inline Service* instance = nullptr;
    static Service* create(QQmlEngine*, QJSEngine*) {
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

struct DataStoreForeign : PublishedService<DataStore> {
    Q_GADGET
    QML_FOREIGN(DataStore)
    QML_SINGLETON
    QML_NAMED_ELEMENT(DataStore)
};

struct SensorManagerForeign : PublishedService<SensorManager> {
    Q_GADGET
    QML_FOREIGN(SensorManager)
    QML_SINGLETON
    QML_NAMED_ELEMENT(SensorManager)
};

struct FrameLoopForeign : PublishedService<FrameLoop> {
    Q_GADGET
    QML_FOREIGN(FrameLoop)
    QML_SINGLETON
    QML_NAMED_ELEMENT(FrameLoop)
};

// How a screen opens another and goes back; the shell places the screens through it.
struct NavigationForeign : PublishedService<Navigation> {
    Q_GADGET
    QML_FOREIGN(Navigation)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Navigation)
};

// The app's clock, as a service: components read time through it, never from the system.
struct ClockForeign : PublishedService<Clock> {
    Q_GADGET
    QML_FOREIGN(Clock)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Clock)
};

struct RandomForeign : PublishedService<Random> {
    Q_GADGET
    QML_FOREIGN(Random)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Random)
};

// The app's one way to the project's servers.
struct HttpsClientForeign : PublishedService<HttpsClient> {
    Q_GADGET
    QML_FOREIGN(HttpsClient)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Https)
};

// The research upload the settings screen starts and waits for (on_HTTP_upload_completed).
struct ResearchUploaderForeign : PublishedService<ResearchUploader> {
    Q_GADGET
    QML_FOREIGN(ResearchUploader)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ResearchUploader)
};

// What QML may reach, by name; a member left null is not published.
struct QmlServices {
    DataStore* store = nullptr;
    SensorManager* sensors = nullptr;
    FrameLoop* frame_loop = nullptr;
    Navigation* navigation = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    HttpsClient* https = nullptr;
    ResearchUploader* uploader = nullptr;
};

// Publishes the services to every QML engine created from now on; returns what was published
// before, so a caller can restore it.
inline QmlServices publish_services(const QmlServices& services) {
    QmlServices previous{
        PublishedService<DataStore>::instance,   PublishedService<SensorManager>::instance,
        PublishedService<FrameLoop>::instance,   PublishedService<Navigation>::instance,
        PublishedService<Clock>::instance,       PublishedService<Random>::instance,
        PublishedService<HttpsClient>::instance, PublishedService<ResearchUploader>::instance};
    PublishedService<DataStore>::instance = services.store;
    PublishedService<SensorManager>::instance = services.sensors;
    PublishedService<FrameLoop>::instance = services.frame_loop;
    PublishedService<Navigation>::instance = services.navigation;
    PublishedService<Clock>::instance = services.clock;
    PublishedService<Random>::instance = services.random;
    PublishedService<HttpsClient>::instance = services.https;
    PublishedService<ResearchUploader>::instance = services.uploader;
    return previous;
}
