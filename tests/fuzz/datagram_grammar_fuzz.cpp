// The reading grammar on any bytes: no crash, and what it accepts holds what it promises.
#include "platform/Log.h"
#include "singletons/DatagramGrammar.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::configure(nullptr, false, false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto reading = DatagramGrammar::parse_reading(text, DatagramGrammar::MIN_TIMESTAMP)) {
        if (!std::isfinite(reading->value) || reading->uuid.find(',') != std::string::npos ||
            reading->timestamp < DatagramGrammar::MIN_TIMESTAMP ||
            reading->timestamp >= DatagramGrammar::TIMESTAMP_LIMIT)
            std::abort();
    }
    if (auto real = DatagramGrammar::parse_real(text); real && !std::isfinite(*real))
        std::abort();
    (void)DatagramGrammar::parse_whole(text);
    return 0;
}
