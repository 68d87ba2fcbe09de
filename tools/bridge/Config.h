#pragma once

// The bridge's configuration: where the broker and the app are, and the rules that turn MQTT
// messages into the app's readings. Parsing is pure (text in, config or errors out), so that
// `--check` and the tests see exactly what the running bridge would.

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

// One number taken from a message and sent as one reading.
struct Field {
    enum class Kind {
        Number,         // the value times `factor` (true and false count as 1 and 0)
        BatteryPercent, // a charge in percent, sent as the voltage the app's battery rule reads
    };
    std::string pointer; // JSON pointer into the payload; empty: the whole payload
    std::string type;    // as sent: a measurement type name or its shorthand
    long long code = 0;
    double factor = 1.0;
    Kind kind = Kind::Number;
    std::map<std::string, double> values; // texts ("ON", "true") and their numbers
    // A preset lists what any device of its family may send; a device sends only some of it.
    bool optional = false;
};

// A message to show what a rule does (`--check`, the README): topic and payload.
struct Sample {
    std::string topic;
    std::string payload;
};

struct Rule {
    std::string name;   // "zigbee" or "rule 3", for log lines
    std::string filter; // MQTT topic filter, with + and #
    std::vector<std::string> filter_levels;
    std::string uuid_template; // "{1}" stands for the topic's second level, "{topic}" for all
    std::string time_pointer;  // where the payload says when it was measured; may be empty
    std::vector<Field> fields;
    std::vector<Sample> samples;
};

struct Broker {
    std::string host = "localhost";
    int port = 1883;
    std::string client_id = "zelvo-bridge";
    std::string user;
    std::string password; // never printed
    int protocol = 5;     // 5 or 311
    int keepalive = 30;
    std::string ca_file; // TLS when set
    bool tls = false;
    int qos = 1;
};

struct App {
    std::string host = "127.0.0.1";
    int port = 9085;
    int ack_timeout_ms = 1000;
    int tries = 3;
    int in_flight = 32; // readings awaiting their ACK at once, each on a socket of its own
};

struct Battery {
    double low_percent = 20.0; // below this a charge counts as low
    double low_volts = 3.4;    // the app warns at or below its threshold, 3.4 V by default
    double good_volts = 3.6;   // above 1.05 times that threshold the warning clears
};

struct Config {
    Broker broker;
    App app;
    Battery battery;
    int max_age = 900; // seconds: the app's report window; older retained readings are skipped
    size_t max_payload = 65536;
    size_t max_queue = 10000;
    std::vector<Rule> rules;
};

struct ConfigResult {
    Config config;
    std::vector<std::string> errors; // empty when the config can be used
};

ConfigResult parse_config(const std::string& text);
ConfigResult parse_config(const nlohmann::json& document);

// The preset names, in the order the README lists them.
std::vector<std::string> preset_names();

} // namespace bridge
