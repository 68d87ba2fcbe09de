#pragma once

#include "qml/QmlServices.h"

struct TestServices;

// Publishes services to QML for its lifetime and puts back what was published before.
class ScopedPublication {
public:
    explicit ScopedPublication(const QmlServices& services)
        : m_previous(publish_services(services)) {}
    ~ScopedPublication() { publish_services(m_previous); }
    ScopedPublication(const ScopedPublication&) = delete;
    ScopedPublication& operator=(const ScopedPublication&) = delete;

private:
    QmlServices m_previous;
};

// Every service the test services hold (the store and sensors once started), with the
// navigation a screen test adds.
QmlServices qml_services(TestServices& services, Navigation* navigation = nullptr);
