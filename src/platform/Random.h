#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <random>

class Clock;

// The one source of randomness. Tests seed it; the app seeds it from the clock.
class Random : public QObject {
    Q_OBJECT
public:
    explicit Random(quint64 seed = 5489u) : m_engine(seed) {}

    void seed(quint64 value) { m_engine.seed(value); }
    void seed_from_clock(const Clock& clock);

    // Uniform over [low, high], both ends included.
    int uniform_int(int low, int high);
    // Uniform over [low, high).
    double uniform_real(double low, double high);

private:
    std::mt19937_64 m_engine;
};
