// show_data over a year of history: about 2.6 million points across the types, a third of them
// in the shown type. Target: well under 16 ms per call, so a span change never drops a frame.
#include "Report.h"
#include "charts/Chart.h"
#include "charts/DataCharts.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/Services.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr long TOTAL_POINTS = 2'600'000;
constexpr qint64 YEAR = 365 * 86400;

struct Household {
    FakeClock clock;
    FrameLoop loop;
    QTemporaryDir dir;
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    Random random{7};
    Services services;
    Chart chart;
    DataCharts logic;

    Household() {
        paths.ensure_dirs();
        json record = DataStore::default_data();
        // Three series in the shown type (a third of the points), three in each of two others.
        const struct {
            const char* type;
            long points;
        } shares[] = {{"temperature", TOTAL_POINTS / 3},
                      {"energy", TOTAL_POINTS / 3},
                      {"water", TOTAL_POINTS - 2 * (TOTAL_POINTS / 3)}};
        const qint64 now = clock.unix_time();
        for (const auto& share : shares) {
            for (int s = 0; s < 3; ++s) {
                const long n = share.points / 3;
                json values = json::array();
                json stamps = json::array();
                for (long i = 0; i < n; ++i) {
                    const qint64 t = now - YEAR + qint64(double(i) * double(YEAR) / double(n));
                    values.push_back(20.0 + 3.0 * std::sin(double(t % 86400) / 13751.0) + s);
                    stamps.push_back(t);
                }
                record[share.type]["series" + std::to_string(s)] = {
                    {"uuid", "series" + std::to_string(s)},
                    {"code", 1},
                    {"values", std::move(values)},
                    {"timestamps", std::move(stamps)}};
            }
        }
        QFile file(paths.sensordata_file());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::fromStdString(record.dump())) < 0)
            qFatal("cannot write the year record");
        file.close();
        services = start_services({clock, loop, paths, random}, {.registry = false});
        chart.setSize(QSizeF(600, 300));
        logic.set_data_store(services.store.get());
        logic.set_frame_loop(&loop);
        logic.set_clock(&clock);
        logic.set_chart(&chart);
        logic.start();
    }
};

Household* household = nullptr;

void BM_show_data(benchmark::State& state) {
    const double hours = double(state.range(0));
    for (auto _ : state) {
        household->logic.show_data(&household->chart, hours, QStringLiteral("temperature"));
        benchmark::DoNotOptimize(household->chart.lines().data());
    }
}
BENCHMARK(BM_show_data)->Arg(6)->Arg(24)->Arg(168)->Arg(720)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Household h;
    household = &h;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The slowest single call over every span is what a person waits for.
    double longest = 0;
    for (int round = 0; round < 5; ++round)
        for (const double hours : {6.0, 24.0, 168.0, 720.0}) {
            const auto begin = std::chrono::steady_clock::now();
            h.logic.show_data(&h.chart, hours, QStringLiteral("temperature"));
            longest = std::max(
                longest,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
    household = nullptr;
    return bench::check("longest show_data", longest, 0.016, "ms", 1000) ? 0 : 1;
}
