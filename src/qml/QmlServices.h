#pragma once

#include "platform/Clock.h"
#include "singletons/DataStore.h"
#include "platform/FrameLoop.h"
#include "platform/SceneSwitcher.h"
#include "singletons/SensorManager.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The process-wide services as QML singletons. Each returns the one instance that main (or a
// test) built and published; QML never owns them.
template <typename Service> struct PublishedService {
    static inline Service* instance = nullptr;
    static Service* create(QQmlEngine*, QJSEngine*) {
        Q_ASSERT_X(instance, "PublishedService", "service used by QML before it was published");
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

// A screen loaded on its own (a test of one screen) may have no switcher: its buttons then
// report that they cannot switch instead of stopping the process.
struct SceneSwitcherForeign {
    Q_GADGET
    QML_FOREIGN(SceneSwitcher)
    QML_SINGLETON
    QML_NAMED_ELEMENT(SceneSwitcher)
public:
    static inline SceneSwitcher* instance = nullptr;
    static SceneSwitcher* create(QQmlEngine*, QJSEngine*) {
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

// Publishes the services to every QML engine created from now on.
inline void publish_services(DataStore* store, SensorManager* sensors, FrameLoop* loop,
                             SceneSwitcher* switcher = nullptr) {
    PublishedService<DataStore>::instance = store;
    PublishedService<SensorManager>::instance = sensors;
    PublishedService<FrameLoop>::instance = loop;
    SceneSwitcherForeign::instance = switcher;
}
