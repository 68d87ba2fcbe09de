#pragma once

// From one MQTT message to the app's readings, by the config's rules. Pure: the time is passed
// in, nothing is sent or printed here, so every decision can be tested as a table.

#include "Config.h"

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bridge {

struct Reading {
    std::string type;
    long long code = 0;
    std::string uuid;
    double value = 0.0;
    qint64 timestamp = 0;

    // The datagram the app receives: "type,code,uuid,reading,timestamp\n".
    std::string datagram() const;
};

struct Message {
    std::string_view topic;
    std::string_view payload;
    bool retained = false;  // kept by the broker and handed over at subscribe time
    bool oversized = false; // longer than max_payload; the payload itself was not kept
    qint64 now = 0;         // Unix seconds at arrival
};

// Why a message gave no reading.
enum class Skip { None, NoRule, TooLarge, NotJson, NoField, BadUuid, NoTime, Stale, Repeated };
const char* skip_name(Skip skip);

struct Outcome {
    std::vector<Reading> readings;
    // Fields of the rule that this payload lacks or holds in a form no reading comes from; the
    // other fields are still sent.
    std::vector<std::string> problems;
    Skip skip = Skip::None;
    std::string why; // for a skip: the log line's detail
    const Rule* rule = nullptr;
};

// A payload's time: Unix seconds or milliseconds, as a number or digits, or an ISO 8601 date
// and time ("2026-12-30T18:00:00", with "Z" or an offset; without one it is local time).
std::optional<qint64> parse_time(const nlohmann::json& value);

class Mapper {
public:
    explicit Mapper(const Config& config) : m_config(config) {}

    // The first rule whose filter matches the topic decides.
    Outcome map(const Message& message);

private:
    const Config& m_config;
    // The newest time sent from each topic, so that a retained message the broker hands over
    // again after a reconnect is not sent twice.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, qint64, TextHash, std::equal_to<>> m_last_sent;
    std::vector<std::string> m_levels; // the topic's, kept to spare an allocation per message
};

// The filters to subscribe to, each once, in the order of the rules.
std::vector<std::string> subscriptions(const Config& config);

} // namespace bridge
