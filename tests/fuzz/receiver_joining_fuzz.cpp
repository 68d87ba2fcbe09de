// The receiver's joining of datagrams per sender, on the fake clock: any order of pieces, pauses
// and senders must neither crash nor leave pending text above the caps, and the records the
// readings reach must still print.
//
// Input: records of [sender 0..7][pause in ms 0..255][length][bytes...]. Inputs stay under 1 KiB
// (receiver_joining.options): longer ones only repeat what the small cap already reaches.
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/SensorManager.h"
#include "singletons/SensorUDPServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct Household {
    FakeClock clock;
    FrameLoop loop;
    QTemporaryDir dir;
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    Random random{1};
    std::unique_ptr<DataStore> store;
    std::unique_ptr<SensorManager> sensors;
    std::unique_ptr<SensorUDPServer> server;
    // The senders' ports are bound here, so the receiver's answers reach no one else's socket,
    // and no other process's datagram (which would break the silence) reaches the receiver.
    std::array<QUdpSocket, 8> senders;

    Household() {
        for (QUdpSocket& sender : senders)
            sender.bind(QHostAddress::LocalHost, 0);
        paths.ensure_dirs();
        store = std::make_unique<DataStore>(clock, loop, paths, random);
        store->start();
        sensors = std::make_unique<SensorManager>(*store, clock);
        sensors->start();
        server = std::make_unique<SensorUDPServer>(*sensors, clock, loop, 0);
        server->start();
        server->set_max_total_pending_text_bytes(512); // reachable by small inputs
    }
};

// The household lives across inputs (starting one costs far more than an input), but is made
// anew now and then, so the records stay small and each input stays fast.
Household& household() {
    static int argc = 1;
    static char name[] = "receiver_joining_fuzz";
    static char* argv[] = {name, nullptr};
    static auto* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static std::unique_ptr<Household> h;
    static int inputs = 0;
    if (!h || ++inputs % 256 == 0) {
        if (h)
            (void)h->store->data_record_json().dump(-1, ' ', false, json::error_handler_t::replace);
        Log::configure(nullptr, false, false);
        h.reset();
        h = std::make_unique<Household>();
    }
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Household& h = household();
    size_t at = 0;
    while (at + 3 <= size) {
        const int sender = data[at] % 8;
        const int pause = data[at + 1];
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        at += 3;
        const std::string_view bytes(reinterpret_cast<const char*>(data + at), length);
        at += length;
        h.server->take_datagram(bytes, QHostAddress(QHostAddress::LocalHost),
                                h.senders[size_t(sender)].localPort());
        h.clock.advance_msecs(pause);
        h.loop.frame(pause / 1000.0);
        if (h.server->pending_text_bytes() > 512)
            std::abort();
    }
    // Let the silence hand everything over, so the next input starts afresh.
    h.clock.advance_msecs(300);
    h.loop.frame(0.3);
    if (h.server->pending_text_bytes() != 0)
        std::abort();
    return 0;
}
