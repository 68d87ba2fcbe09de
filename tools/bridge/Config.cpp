/*
 * Turns the JSON configuration into a Config together with a list of everything wrong in it.
 * Reading goes on after most errors, so one run can report many mistakes; a member that is absent
 * or refused generally leaves the value that was there before, which is how defaults survive. The
 * config is therefore filled in even when there are errors, and the caller has to look at the
 * error list before using it. Rules come either from a preset, which expands into one or more
 * ready-made rules, or from the user's own topic, uuid and fields; a last pass gives the preset
 * rules their split filter levels.
 */
#include "Config.h"

#include "TopicFilter.h"
#include "singletons/SensorTypes.h"

#include <cmath>
#include <set>

namespace bridge {

namespace {

using nlohmann::json;

// Collects errors with the path of the member they are about ("broker.port: ...").
class Reader {
public:
    // Keeps a reference to the caller's list, which must outlive the Reader.
    explicit Reader(std::vector<std::string>& errors) : m_errors(errors) {}

    void error(const std::string& path, const std::string& what) {
        m_errors.push_back(path + ": " + what);
    }

    // Unknown members are refused: a misspelt key would otherwise be ignored in silence.
    void only(const json& object, const std::string& path, std::set<std::string> known) {
        for (const auto& [key, value] : object.items())
            if (!known.count(key))
                error(path.empty() ? key : path + "." + key, "unknown member");
    }

    // Like the other readers below, leaves out untouched when the member is absent or of the wrong
    // kind. Absence is not an error here: a caller that requires the member checks the result
    // afterwards.
    void text(const json& object, const std::string& path, const char* key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end())
            return;
        if (!it->is_string())
            return error(join(path, key), "needs a text");
        out = it->get<std::string>();
    }

    void whole(const json& object, const std::string& path, const char* key, long long low,
               long long high, int& out) {
        // The current value goes in and comes back out when the member is absent or refused, so
        // the default survives the detour through long long. The bounds passed in must fit an int,
        // or the cast back would change the number.
        long long value = out;
        whole(object, path, key, low, high, value);
        out = int(value);
    }
    void whole(const json& object, const std::string& path, const char* key, long long low,
               long long high, long long& out) {
        const auto it = object.find(key);
        if (it == object.end())
            return;
        // A number written as 5.0 is a float to the JSON library and is refused. An unsigned value
        // too large for long long turns negative in the conversion, so it falls below low as long
        // as low is 0 or more, as it is in the calls here.
        if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high)
            return error(join(path, key), "needs a whole number from " + std::to_string(low) +
                                              " to " + std::to_string(high));
        out = it->get<long long>();
    }
    void size(const json& object, const std::string& path, const char* key, long long low,
              long long high, size_t& out) {
        // The lower bound must not be negative, or the cast back to size_t would yield a huge
        // number.
        long long value = static_cast<long long>(out);
        whole(object, path, key, low, high, value);
        out = static_cast<size_t>(value);
    }

    void real(const json& object, const std::string& path, const char* key, double& out) {
        const auto it = object.find(key);
        if (it == object.end())
            return;
        // Whole numbers pass as well, so 1000 and 1000.0 are read alike.
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return error(join(path, key), "needs a number");
        out = it->get<double>();
    }

    // Gives "broker.port" for a member of broker, and plain "max_age" when the path is empty, as
    // it is for the top level.
    static std::string join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    std::vector<std::string>& m_errors;
};

// Builds a field for a preset. All of these are optional, because one preset lists members that a
// single device need not send together.
Field field(const char* pointer, const char* type, int code, double factor = 1.0) {
    Field f;
    f.pointer = pointer;
    f.type = type;
    f.code = code;
    f.factor = factor;
    f.optional = true;
    return f;
}

Field battery_field(const char* pointer) {
    Field f = field(pointer, "voltage", SensorCodeFlags::VOLTAGE);
    // The type and code say voltage, but the number read is a percentage; the kind is what marks
    // the difference.
    f.kind = Field::Kind::BatteryPercent;
    return f;
}

// Somebody there reads as right beside the sensor; nobody as far beyond the app's "close".
Field presence_field(const char* pointer) {
    Field f = field(pointer, "activity", SensorCodeFlags::DISTANCE);
    f.values = {{"true", 0.0}, {"false", 1000.0}};
    return f;
}

// Gives "home/" for "home" and nothing for an empty base. A bare "/" in front would add an empty
// first level to the filter, which is a different topic in MQTT.
std::string levels_up_to(const std::string& base) {
    return base.empty() ? std::string() : base + "/";
}

// A preset's rules. `base` is the topic prefix the household's gateway publishes under.
std::vector<Rule> preset(const std::string& name, const std::string& base) {
    // An unknown name leaves this list empty, and read_rule takes an empty result to mean just
    // that. A known preset must therefore return at least one rule.
    std::vector<Rule> rules;
    if (name == "zigbee") {
        const std::string prefix = base.empty() ? "zigbee2mqtt" : base;
        Rule r;
        r.name = "zigbee";
        r.filter = prefix + "/+";
        // The number of prefix levels is also the zero-based place of the "+" behind them. With
        // the base "home/z2m" the filter is "home/z2m/+" and the template is "{2}", the level that
        // holds the device's name.
        r.uuid_template = "{" + std::to_string(split_topic(prefix).size()) + "}";
        r.time_pointer = "/last_seen";
        // A coin cell's own voltage (about 3 V) is below the app's 3.4 V threshold for the
        // whole of its life, so the charge in percent says more about a low battery.
        r.fields = {field("/temperature", "temperature", SensorCodeFlags::TEMP),
                    field("/illuminance_lux", "brightness", SensorCodeFlags::BRIGHTNESS),
                    presence_field("/occupancy"),
                    presence_field("/presence"),
                    field("/energy", "energy", SensorCodeFlags::ELECTRICITY_METER, 1000.0),
                    battery_field("/battery")};
        r.samples = {{prefix + "/living_room",
                      R"({"temperature":21.5,"humidity":40,"battery":97,"illuminance_lux":48,)"
                      R"("occupancy":true,"voltage":2995})"}};
        rules.push_back(r);
    } else if (name == "shelly-gen2") {
        // One rule per switch channel: a level cannot be matched by its beginning alone, and
        // "+/status/+" would also take every other status topic of the device.
        for (int channel = 0; channel < 4; ++channel) {
            Rule r;
            r.name = "shelly-gen2";
            const std::string level = "switch:" + std::to_string(channel);
            r.filter = levels_up_to(base) + "+/status/" + level;
            const size_t id_level = split_topic(base).size();
            // The channel is part of the uuid, so the switches of one device stay apart. With the
            // base "home", channel 1 has the filter "home/+/status/switch:1" and the template
            // "{1}-switch:1".
            r.uuid_template = "{" + std::to_string(id_level) + "}-" + level;
            r.time_pointer = "/aenergy/minute_ts";
            r.fields = {field("/aenergy/total", "energy", SensorCodeFlags::ELECTRICITY_METER)};
            // The rules differ only in their channel number, so one sample on the first stands for
            // all four.
            if (channel == 0)
                r.samples = {{levels_up_to(base) + "shellyplugs-e8db84d2b1c0/status/switch:0",
                              R"({"id":0,"source":"timer","output":true,"apower":41.3,)"
                              R"("voltage":231.2,"current":0.21,"aenergy":{"total":18275.316,)"
                              R"("by_minute":[688.2,688.9,690.1],"minute_ts":1767093600},)"
                              R"("temperature":{"tC":36.2,"tF":97.1}})"}};
            rules.push_back(r);
        }
    } else if (name == "tasmota") {
        const std::string prefix = base.empty() ? "tele" : base;
        Rule r;
        r.name = "tasmota";
        r.filter = prefix + "/+/SENSOR";
        r.uuid_template = "{" + std::to_string(split_topic(prefix).size()) + "}";
        r.time_pointer = "/Time";
        r.fields = {field("/ENERGY/Total", "energy", SensorCodeFlags::ELECTRICITY_METER, 1000.0)};
        // Each sensor model has its own object in the payload, such as "/DS18B20/Temperature",
        // hence one field per model. The joined string is a temporary; field copies it into the
        // Field before it goes away.
        for (const char* sensor : {"DS18B20", "AM2301", "SI7021", "BME280", "DHT11", "SHT3X"})
            r.fields.push_back(field((std::string("/") + sensor + "/Temperature").c_str(),
                                     "temperature", SensorCodeFlags::TEMP));
        r.fields.push_back(field("/BH1750/Illuminance", "brightness", SensorCodeFlags::BRIGHTNESS));
        r.samples = {{prefix + "/kitchen-plug/SENSOR",
                      R"({"Time":"2026-12-30T18:00:00","ENERGY":{"TotalStartTime":)"
                      R"("2026-01-01T00:00:00","Total":12.345,"Yesterday":0.8,"Today":0.3,)"
                      R"("Power":45,"Voltage":230,"Current":0.2}})"}};
        rules.push_back(r);
    }
    return rules;
}

// Fills f from one entry of a rule's "fields" list. Problems are only recorded, so f may be partly
// filled on return, and the caller adds it to the rule regardless.
void read_field(Reader& in, const json& j, const std::string& path, Field& f) {
    if (!j.is_object())
        return in.error(path, "needs an object");
    in.only(j, path, {"pointer", "type", "code", "factor", "values", "as", "optional"});
    in.text(j, path, "pointer", f.pointer);
    // An empty pointer is accepted without a test; in JSON Pointer it stands for the whole
    // document. Others are built once just to see whether they parse: "ENERGY/Total" without its
    // leading slash throws, and the catch turns that into an error with a path.
    if (!f.pointer.empty()) {
        try {
            (void)json::json_pointer(f.pointer);
        } catch (const json::exception&) {
            in.error(path + ".pointer", "is not a JSON pointer (\"/ENERGY/Total\")");
        }
    }
    in.text(j, path, "type", f.type);
    // Checked whether or not the member was present, so the default in Field has to pass too.
    if (!measurement_type_for(f.type))
        in.error(path + ".type",
                 "needs a measurement type: temperature, brightness, energy, water, trash, "
                 "activity, entry, voltage (or t, b, e, w, s, a, n, v)");
    in.whole(j, path, "code", 0, 4096, f.code);
    // The range alone is not enough: 3 lies within it but is not one of the codes the message
    // lists.
    if (!SensorCodeFlags::is_valid(f.code))
        in.error(path + ".code", "needs one of the sensor codes 1, 2, 4, ... 2048");
    in.real(j, path, "factor", f.factor);
    if (const auto it = j.find("values"); it != j.end()) {
        if (!it->is_object())
            in.error(path + ".values", "needs an object of texts and numbers");
        else
            for (const auto& [key, value] : it->items()) {
                // Each entry is judged by itself. A bad one is reported under its own key and left
                // out, while the others are kept.
                if (!value.is_number() || !std::isfinite(value.get<double>()))
                    in.error(path + ".values." + key, "needs a number");
                else
                    f.values[key] = value.get<double>();
            }
    }
    // Starting from "number" makes an absent member mean the same as the explicit text. A value
    // that is not a text also leaves it so, and gives one error instead of two.
    std::string as = "number";
    in.text(j, path, "as", as);
    if (as == "battery_percent")
        f.kind = Field::Kind::BatteryPercent;
    else if (as != "number")
        in.error(path + ".as", "needs \"number\" or \"battery_percent\"");
    if (const auto it = j.find("optional"); it != j.end()) {
        if (!it->is_boolean())
            in.error(path + ".optional", "needs true or false");
        else
            f.optional = it->get<bool>();
    }
}

// Appends the rules of one entry: possibly several for a preset, one for a rule written out. An
// entry that is not an object or names an unknown preset adds none; other errors still let the
// rule in, so that later checks can report more.
void read_rule(Reader& in, const json& j, const std::string& path, size_t index,
               std::vector<Rule>& rules) {
    if (!j.is_object())
        return in.error(path, "needs an object");
    if (j.contains("preset")) {
        // A preset entry takes no other members, so "fields" or "topic" beside "preset" is an
        // error and not an override.
        in.only(j, path, {"preset", "base"});
        std::string name;
        std::string base;
        in.text(j, path, "preset", name);
        in.text(j, path, "base", base);
        // The base is glued into filters as it stands. "home/" would give "home//+" with an empty
        // level in between, and a wildcard would put further variable levels before the one the
        // uuid is taken from.
        if (!base.empty() && (base.find_first_of("+#") != std::string::npos ||
                              base.front() == '/' || base.back() == '/'))
            in.error(path + ".base", "needs topic levels without wildcards or outer slashes");
        const auto expanded = preset(name, base);
        // A missing or non-text preset name ends up here too, as the empty name.
        if (expanded.empty()) {
            std::string names;
            for (const auto& known : preset_names())
                names += (names.empty() ? "" : ", ") + known;
            return in.error(path + ".preset", "unknown preset '" + name + "' (" + names + ")");
        }
        rules.insert(rules.end(), expanded.begin(), expanded.end());
        return;
    }
    in.only(j, path, {"topic", "uuid", "time", "fields", "samples"});
    Rule r;
    // Names count from 1 while error paths count from 0: the first entry is "rule 1" and its
    // errors begin with "rules[0]".
    r.name = "rule " + std::to_string(index + 1);
    in.text(j, path, "topic", r.filter);
    if (const auto problem = filter_problem(r.filter))
        in.error(path + ".topic", *problem);
    // Has to be set before the uuid check, which tests the template against these levels.
    r.filter_levels = split_topic(r.filter);
    in.text(j, path, "uuid", r.uuid_template);
    if (r.uuid_template.empty())
        in.error(path + ".uuid", "needs a uuid template such as \"{1}\"");
    else if (const auto problem = template_problem(r.uuid_template, r.filter_levels))
        in.error(path + ".uuid", *problem);
    in.text(j, path, "time", r.time_pointer);
    if (!r.time_pointer.empty()) {
        try {
            (void)json::json_pointer(r.time_pointer);
        } catch (const json::exception&) {
            in.error(path + ".time", "is not a JSON pointer (\"/time\")");
        }
    }
    const auto fields = j.find("fields");
    if (fields == j.end() || !fields->is_array() || fields->empty())
        in.error(path + ".fields", "needs a list of at least one field");
    else
        for (size_t i = 0; i < fields->size(); ++i) {
            Field f;
            read_field(in, (*fields)[i], path + ".fields[" + std::to_string(i) + "]", f);
            r.fields.push_back(f);
        }
    // Samples may be left out. When given, each is checked separately and a faulty one is skipped.
    if (const auto samples = j.find("samples"); samples != j.end()) {
        if (!samples->is_array())
            in.error(path + ".samples", "needs a list of {\"topic\", \"payload\"}");
        else
            for (size_t i = 0; i < samples->size(); ++i) {
                const json& s = (*samples)[i];
                const std::string at = path + ".samples[" + std::to_string(i) + "]";
                // The order matters: on a const object, operator[] must not be used with a key
                // that is absent, so contains comes first.
                if (!s.is_object() || !s.contains("topic") || !s["topic"].is_string() ||
                    !s.contains("payload")) {
                    in.error(at, "needs {\"topic\": text, \"payload\": text or JSON}");
                    continue;
                }
                const json& payload = s["payload"];
                // A payload can be written as text or as plain JSON. Text is kept unchanged and
                // JSON is serialized, so both {"a":1} and the text "{\"a\":1}" are stored as the
                // same 7 characters.
                r.samples.push_back({s["topic"].get<std::string>(), payload.is_string()
                                                                        ? payload.get<std::string>()
                                                                        : payload.dump()});
            }
    }
    rules.push_back(r);
}

} // namespace

// The names offered in the unknown-preset message. They have to match the ones preset compares
// with, so a new preset needs an entry in both places.
std::vector<std::string> preset_names() {
    return {"zigbee", "shelly-gen2", "tasmota"};
}

ConfigResult parse_config(const std::string& text) {
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which is tested next.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        ConfigResult result;
        result.errors.push_back("the file is not JSON");
        return result;
    }
    return parse_config(document);
}

ConfigResult parse_config(const json& document) {
    ConfigResult result;
    Reader in(result.errors);
    Config& c = result.config;
    // Stops at once, since nothing below applies to another kind of value. An array would
    // otherwise have its indexes "0", "1" and so on reported as unknown members.
    if (!document.is_object()) {
        in.error("(top)", "needs an object");
        return result;
    }
    in.only(document, "",
            {"broker", "app", "battery", "max_age", "max_payload", "max_queue", "rules"});

    if (const auto it = document.find("broker"); it != document.end()) {
        const json& b = *it;
        if (!b.is_object()) {
            in.error("broker", "needs an object");
        } else {
            in.only(b, "broker",
                    {"host", "port", "client_id", "user", "password", "protocol", "keepalive",
                     "ca_file", "qos"});
            in.text(b, "broker", "host", c.broker.host);
            // Zero marks the port as not given, since the range starts at 1. The usual port can be
            // chosen only once ca_file has been read: 8883 with TLS, 1883 without. A refused port
            // such as 70000 takes the same path, with its error recorded.
            c.broker.port = 0;
            in.whole(b, "broker", "port", 1, 65535, c.broker.port);
            in.text(b, "broker", "client_id", c.broker.client_id);
            in.text(b, "broker", "user", c.broker.user);
            in.text(b, "broker", "password", c.broker.password);
            // The version is a text because 3.1.1 is not a number in JSON. A bare 5 is refused as
            // well, and the default "5" stays in place.
            std::string protocol = "5";
            in.text(b, "broker", "protocol", protocol);
            if (protocol == "5")
                c.broker.protocol = 5;
            else if (protocol == "3.1.1")
                c.broker.protocol = 311;
            else
                in.error("broker.protocol", "needs \"5\" or \"3.1.1\"");
            in.whole(b, "broker", "keepalive", 5, 3600, c.broker.keepalive);
            in.text(b, "broker", "ca_file", c.broker.ca_file);
            // There is no separate switch for TLS: naming a CA file turns it on.
            c.broker.tls = !c.broker.ca_file.empty();
            in.whole(b, "broker", "qos", 0, 1, c.broker.qos);
            if (c.broker.port == 0)
                c.broker.port = c.broker.tls ? 8883 : 1883;
        }
    }
    // Tested outside the block above, so a configuration with no broker object at all is reported
    // too.
    if (c.broker.host.empty())
        in.error("broker.host", "needs a host name or address");
    if (c.broker.client_id.empty())
        in.error("broker.client_id", "needs a text");
    if (!c.broker.password.empty() && c.broker.user.empty())
        in.error("broker.password", "needs a user beside it");

    if (const auto it = document.find("app"); it != document.end()) {
        const json& a = *it;
        if (!a.is_object()) {
            in.error("app", "needs an object");
        } else {
            in.only(a, "app", {"host", "port", "ack_timeout_ms", "tries", "in_flight"});
            in.text(a, "app", "host", c.app.host);
            in.whole(a, "app", "port", 1, 65535, c.app.port);
            in.whole(a, "app", "ack_timeout_ms", 10, 60000, c.app.ack_timeout_ms);
            in.whole(a, "app", "tries", 1, 10, c.app.tries);
            in.whole(a, "app", "in_flight", 1, 256, c.app.in_flight);
        }
    }
    if (c.app.host.empty())
        in.error("app.host", "needs a host name or address");

    if (const auto it = document.find("battery"); it != document.end()) {
        const json& b = *it;
        if (!b.is_object()) {
            in.error("battery", "needs an object");
        } else {
            in.only(b, "battery", {"low_percent", "low_volts", "good_volts"});
            in.real(b, "battery", "low_percent", c.battery.low_percent);
            in.real(b, "battery", "low_volts", c.battery.low_volts);
            in.real(b, "battery", "good_volts", c.battery.good_volts);
            // Compared after both are read, so giving just one checks it against the other's
            // default. Equal values are refused: 3.0 and 3.0 leave no range between low and good.
            if (!(c.battery.low_volts > 0) || !(c.battery.good_volts > c.battery.low_volts))
                in.error("battery", "needs 0 < low_volts < good_volts");
        }
    }

    // The empty path makes errors name the bare member, as in "max_age: needs a whole number from
    // 1 to 604800".
    in.whole(document, "", "max_age", 1, 86400 * 7, c.max_age);
    in.size(document, "", "max_payload", 16, 1 << 24, c.max_payload);
    in.size(document, "", "max_queue", 1, 1000000, c.max_queue);

    const auto rules = document.find("rules");
    if (rules == document.end() || !rules->is_array() || rules->empty()) {
        in.error("rules", "needs a list of at least one rule");
    } else {
        for (size_t i = 0; i < rules->size(); ++i)
            read_rule(in, (*rules)[i], "rules[" + std::to_string(i) + "]", i, c.rules);
    }
    // Rules written out by the user had their levels set in read_rule; those from presets arrive
    // without them and get them here.
    for (Rule& r : c.rules)
        if (r.filter_levels.empty())
            r.filter_levels = split_topic(r.filter);
    return result;
}

} // namespace bridge
