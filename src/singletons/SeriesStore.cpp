#include "singletons/SeriesStore.h"

#include "platform/JsonText.h"
#include "singletons/SeriesFileReader.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace series_storage {

// ---------------------------------------------------------------------------------------------
// Points

void Points::reserve(size_t total) {
    m_expected = total;
}

void Points::push_back(double timestamp, double value) {
    if (m_chunks.empty() || m_chunks.back()->timestamps.size() == Chunk::POINTS) {
        auto chunk = std::make_shared<Chunk>();
        // Filled to its end when more points are known to come: no growing on the way.
        const size_t coming = m_expected > m_size ? m_expected - m_size : 0;
        if (coming > 1) {
            chunk->timestamps.reserve(std::min(coming, Chunk::POINTS));
            chunk->values.reserve(std::min(coming, Chunk::POINTS));
        }
        m_chunks.push_back(std::move(chunk));
    }
    Chunk& chunk = writable_last();
    chunk.timestamps.push_back(timestamp);
    chunk.values.push_back(value);
    ++m_size;
}

void Points::set_last(double timestamp, double value) {
    Chunk& chunk = writable_last();
    chunk.timestamps.back() = timestamp;
    chunk.values.back() = value;
}

Chunk& Points::writable_last() {
    std::shared_ptr<Chunk>& last = m_chunks.back();
    if (last->shared) {
        // A snapshot may be printing it on another thread: change a copy.
        auto copy = std::make_shared<Chunk>();
        copy->timestamps.reserve(Chunk::POINTS);
        copy->values.reserve(Chunk::POINTS);
        copy->timestamps = last->timestamps;
        copy->values = last->values;
        last = std::move(copy);
    }
    return *last;
}

Points Points::from_chunks(std::vector<std::shared_ptr<Chunk>> chunks) {
    Points points;
    for (const auto& chunk : chunks)
        points.m_size += chunk->timestamps.size();
    points.m_chunks = std::move(chunks);
    return points;
}

Points::Points(const Points& other) : m_chunks(other.m_chunks), m_size(other.m_size) {
    // Only the last chunk ever changes; the full ones before it are shared as they are.
    if (!m_chunks.empty())
        m_chunks.back()->shared = true;
}

Points& Points::operator=(const Points& other) {
    if (this != &other)
        *this = Points(other);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Series

namespace {

bool is_list_key(std::string_view key) {
    return key == "timestamps" || key == "values";
}

} // namespace

json Series::member_object() const {
    if (!raw)
        return members;
    if (!raw->is_object())
        return json();
    json result = json::object();
    for (const auto& [key, value] : raw->items())
        if (!is_list_key(key))
            result[key] = value;
    return result;
}

const json* Series::member(const char* name) const {
    const json& object = raw ? *raw : members;
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    if (it == object.end() || is_list_key(name))
        return nullptr;
    return &*it;
}

namespace {

std::optional<double> loose_last(const json& raw, const char* list) {
    if (!raw.is_object())
        return std::nullopt;
    const auto it = raw.find(list);
    if (it == raw.end() || !it->is_array() || it->empty() || !it->back().is_number())
        return std::nullopt;
    return it->back().get<double>();
}

} // namespace

std::optional<double> Series::last_timestamp() const {
    if (raw)
        return loose_last(*raw, "timestamps");
    if (points.empty())
        return std::nullopt;
    return points.last_timestamp();
}

std::optional<double> Series::last_value() const {
    if (raw)
        return loose_last(*raw, "values");
    if (points.empty())
        return std::nullopt;
    return points.last_value();
}

// ---------------------------------------------------------------------------------------------
// The record

SeriesMap* SeriesStore::find_map(std::string_view type) {
    const auto it = maps.find(type);
    return it == maps.end() ? nullptr : &it->second;
}

const SeriesMap* SeriesStore::find_map(std::string_view type) const {
    const auto it = maps.find(type);
    return it == maps.end() ? nullptr : &it->second;
}

SeriesStore SeriesStore::snapshot() const {
    SeriesStore copy;
    copy.others = others;
    for (const auto& [type, series_map] : maps) {
        SeriesMap& target = copy.maps[type];
        for (const auto& [key, series] : series_map) {
            Series& s = target[key];
            s.members = series.members;
            s.raw = series.raw;
            s.points = series.points;
        }
    }
    return copy;
}

Series SeriesStore::series_from_json(const json& value) {
    Series series;
    if (value.is_object()) {
        const auto timestamps = value.find("timestamps");
        const auto values = value.find("values");
        bool readable = timestamps != value.end() && values != value.end() &&
                        timestamps->is_array() && values->is_array() &&
                        timestamps->size() == values->size();
        if (readable)
            for (size_t i = 0; readable && i < values->size(); ++i)
                readable = (*timestamps)[i].is_number() && (*values)[i].is_number();
        if (readable) {
            for (const auto& [key, member] : value.items())
                if (!is_list_key(key))
                    series.members[key] = member;
            for (size_t i = 0; i < values->size(); ++i)
                series.points.push_back((*timestamps)[i].get<double>(), (*values)[i].get<double>());
            return series;
        }
    }
    series.raw = value;
    return series;
}

SeriesStore SeriesStore::from_json(const json& record) {
    SeriesStore store;
    if (!record.is_object())
        return store;
    for (const auto& [type, member] : record.items()) {
        if (!member.is_object()) {
            store.others[type] = member;
            continue;
        }
        SeriesMap& series_map = store.maps[type];
        for (const auto& [key, series] : member.items())
            series_map.emplace(key, series_from_json(series));
    }
    return store;
}

namespace {

// Timestamps that are whole print as integers, as the readings' stamps always were.
json timestamp_json(double t) {
    if (t == std::trunc(t) && std::abs(t) < 9.0e18)
        return json(static_cast<std::int64_t>(t));
    return json(t);
}

} // namespace

json SeriesStore::to_json() const {
    json record = json::object();
    for (const auto& [key, member] : others)
        record[key] = member;
    for (const auto& [type, series_map] : maps) {
        json& target = record[type];
        target = json::object();
        for (const auto& [key, series] : series_map) {
            if (series.raw) {
                target[key] = *series.raw;
                continue;
            }
            json object = series.members;
            json timestamps = json::array();
            json values = json::array();
            for (size_t i = 0; i < series.points.size(); ++i) {
                timestamps.push_back(timestamp_json(series.points.timestamp(i)));
                values.push_back(series.points.value(i));
            }
            object["timestamps"] = std::move(timestamps);
            object["values"] = std::move(values);
            target[key] = std::move(object);
        }
    }
    return record;
}

// ---------------------------------------------------------------------------------------------
// Printing

namespace {

// Buffers the text and hands it on in large pieces.
class Printer {
public:
    Printer(const TextSink& sink, bool pretty)
        : m_sink(sink), m_pretty(pretty), m_adapter(std::make_shared<Adapter>(*this)),
          m_json(m_adapter, ' ', json::error_handler_t::replace) {
        m_buffer.reserve(size_t(64) << 10);
    }
    ~Printer() { flush(); }

    void record(const SeriesStore& store) {
        // The two kinds of top-level member, in one ascending order of keys.
        auto other = store.others.begin();
        auto map = store.maps.begin();
        begin_object();
        bool first = true;
        while (other != store.others.end() || map != store.maps.end()) {
            const bool take_other = map == store.maps.end() ||
                                    (other != store.others.end() && other->first < map->first);
            if (take_other) {
                key(other->first, first, 1);
                value(other->second, 1);
                ++other;
            } else {
                key(map->first, first, 1);
                series_map(map->second, SERIES_LEVEL - 1);
                ++map;
            }
            first = false;
        }
        end_object(first, 0);
    }

    void flush() {
        if (!m_buffer.empty())
            m_sink(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    // Prints the record's series ahead on `workers` threads, so the record then prints as fast
    // as the text can be handed on. The text is the same byte for byte.
    void print_ahead(const SeriesStore& store, unsigned workers) {
        std::vector<const Series*> work;
        for (const auto& [type, series_map] : store.maps)
            for (const auto& [name, series] : series_map)
                if (!series.raw && !series.points.empty())
                    work.push_back(&series);
        if (work.size() < 2 || workers < 2)
            return;
        // The longest first, so no worker is left with a long one at the end.
        std::sort(work.begin(), work.end(), [](const Series* a, const Series* b) {
            return a->points.size() > b->points.size();
        });
        std::vector<std::string> texts(work.size());
        std::atomic<size_t> next{0};
        const auto run = [&] {
            for (size_t i = next++; i < work.size(); i = next++) {
                std::string& text = texts[i];
                const TextSink sink = [&text](const char* data, size_t size) {
                    text.append(data, size);
                };
                Printer printer(sink, m_pretty);
                printer.one_series(*work[i], SERIES_LEVEL);
            }
        };
        std::vector<std::thread> threads;
        for (unsigned n = 1; n < std::min<size_t>(workers, work.size()); ++n)
            threads.emplace_back(run);
        run();
        for (std::thread& thread : threads)
            thread.join();
        for (size_t i = 0; i < work.size(); ++i)
            m_ahead.emplace(work[i], std::move(texts[i]));
    }

private:
    static constexpr size_t FLUSH_AT = size_t(1) << 20;
    // The nesting level of a series object: record, type map, series.
    static constexpr unsigned SERIES_LEVEL = 2;

    class Adapter final : public nlohmann::detail::output_adapter_protocol<char> {
    public:
        explicit Adapter(Printer& printer) : m_printer(printer) {}
        void write_character(char c) override { m_printer.put(c); }
        void write_characters(const char* s, std::size_t length) override {
            m_printer.write(s, length);
        }

    private:
        Printer& m_printer;
    };

    void put(char c) { m_buffer.push_back(c); }
    void write(const char* s, size_t n) {
        m_buffer.append(s, n);
        if (m_buffer.size() >= FLUSH_AT)
            flush();
    }
    void indent(unsigned level) {
        if (m_pretty)
            m_buffer.append(size_t(level) * 2, ' ');
    }

    void begin_object() { put('{'); }
    // `level` is the nesting level of the member's line.
    void key(const std::string& name, bool first, unsigned level) {
        if (!first)
            put(',');
        if (m_pretty)
            put('\n');
        indent(level);
        // A key prints as the JSON string it is, escapes and replaced bytes alike.
        *m_key.get_ptr<json::string_t*>() = name;
        m_json.dump(m_key, false, false, 0);
        if (m_pretty)
            write(": ", 2);
        else
            put(':');
    }
    void end_object(bool empty, unsigned level) {
        if (!empty && m_pretty) {
            put('\n');
            indent(level);
        }
        put('}');
    }
    void value(const json& v, unsigned level) {
        json_text::print(v, m_json, *m_adapter, m_pretty, size_t(level) * 2);
    }

    void series_map(const SeriesMap& series_map, unsigned level) {
        begin_object();
        bool first = true;
        for (const auto& [name, series] : series_map) {
            key(name, first, level + 1);
            first = false;
            if (series.raw) {
                value(*series.raw, level + 1);
            } else if (auto ahead = m_ahead.find(&series); ahead != m_ahead.end()) {
                flush();
                m_sink(ahead->second.data(), ahead->second.size());
                m_ahead.erase(ahead); // its memory goes as soon as it has been handed on
            } else {
                one_series(series, level + 1);
            }
        }
        end_object(first, level);
    }

    void one_series(const Series& series, unsigned level) {
        // The members and the two lists, in one ascending order of keys.
        static const std::string TIMESTAMPS = "timestamps";
        static const std::string VALUES = "values";
        begin_object();
        bool first = true;
        bool timestamps_done = false;
        bool values_done = false;
        auto lists_before = [&](const std::string* name) {
            if (!timestamps_done && (!name || TIMESTAMPS < *name)) {
                key(TIMESTAMPS, first, level + 1);
                first = false;
                numbers(series.points, true, level + 1);
                timestamps_done = true;
            }
            if (!values_done && (!name || VALUES < *name)) {
                key(VALUES, first, level + 1);
                first = false;
                numbers(series.points, false, level + 1);
                values_done = true;
            }
        };
        for (const auto& [name, member] : series.members.items()) {
            lists_before(&name);
            key(name, first, level + 1);
            first = false;
            value(member, level + 1);
        }
        lists_before(nullptr);
        end_object(first, level);
    }

    void numbers(const Points& points, bool timestamps, unsigned level) {
        if (points.empty()) {
            write("[]", 2);
            return;
        }
        put('[');
        bool first = true;
        for (const auto& chunk : points.chunks()) {
            const std::vector<double>& column = timestamps ? chunk->timestamps : chunk->values;
            for (const double number : column) {
                if (!first)
                    put(',');
                first = false;
                if (m_pretty) {
                    put('\n');
                    indent(level + 1);
                }
                if (timestamps)
                    timestamp_text(number);
                else
                    real_text(number);
            }
            if (m_buffer.size() >= FLUSH_AT)
                flush();
        }
        if (m_pretty) {
            put('\n');
            indent(level);
        }
        put(']');
    }

    void timestamp_text(double t) {
        if (t == std::trunc(t) && std::abs(t) < 9.0e18) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, std::int64_t(t)).ptr;
            m_buffer.append(digits, size_t(end - digits));
        } else {
            real_text(t);
        }
    }

    // As the JSON library prints a real: the shortest text that reads back to it.
    void real_text(double x) {
        if (!std::isfinite(x)) {
            write("null", 4);
            return;
        }
        char digits[64];
        char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, x);
        m_buffer.append(digits, size_t(end - digits));
    }

    const TextSink& m_sink;
    bool m_pretty;
    std::string m_buffer;
    std::shared_ptr<Adapter> m_adapter;
    nlohmann::detail::serializer<json> m_json;
    std::unordered_map<const Series*, std::string> m_ahead;
    // Every key goes through this one string value, whose text is reassigned.
    json m_key = json::string_t();
};

} // namespace

void SeriesStore::print(const TextSink& sink, bool pretty, unsigned workers) const {
    Printer printer(sink, pretty);
    printer.print_ahead(*this, workers);
    printer.record(*this);
}

std::string SeriesStore::text(bool pretty) const {
    std::string out;
    print([&out](const char* data, size_t size) { out.append(data, size); }, pretty);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// One call per nesting level, as deep as the parser's bound lets a text be.
json to_json_value(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        json list = json::array();
        for (simdjson::dom::element item : simdjson::dom::array(element))
            list.push_back(to_json_value(item));
        return list;
    }
    case element_type::OBJECT: {
        json object = json::object();
        for (simdjson::dom::key_value_pair field : simdjson::dom::object(element))
            object[std::string(field.key)] = to_json_value(field.value);
        return object;
    }
    case element_type::INT64:
        return json(std::int64_t(element));
    case element_type::UINT64:
        return json(std::uint64_t(element));
    case element_type::DOUBLE:
        return json(double(element));
    case element_type::STRING:
        return json(std::string(std::string_view(element)));
    case element_type::BOOL:
        return json(bool(element));
    case element_type::NULL_VALUE:
        break;
    }
    return json();
}

Series series_from_element(simdjson::dom::element element) {
    if (element.type() == simdjson::dom::element_type::OBJECT) {
        Series series;
        std::optional<simdjson::dom::element> timestamps;
        std::optional<simdjson::dom::element> values;
        for (simdjson::dom::key_value_pair field : simdjson::dom::object(element)) {
            // A key given twice counts as its last occurrence, as in the JSON library.
            if (field.key == "timestamps")
                timestamps = field.value;
            else if (field.key == "values")
                values = field.value;
            else
                series.members[std::string(field.key)] = to_json_value(field.value);
        }
        if (timestamps && values && timestamps->is_array() && values->is_array()) {
            const simdjson::dom::array t_list(*timestamps);
            const simdjson::dom::array v_list(*values);
            if (t_list.size() == v_list.size()) {
                series.points.reserve(t_list.size());
                bool numbers = true;
                auto t = t_list.begin();
                for (simdjson::dom::element v : v_list) {
                    double timestamp = 0;
                    double value = 0;
                    if ((*t).get_double().get(timestamp) != simdjson::SUCCESS ||
                        v.get_double().get(value) != simdjson::SUCCESS) {
                        numbers = false;
                        break;
                    }
                    series.points.push_back(timestamp, value);
                    ++t;
                }
                if (numbers)
                    return series;
            }
        }
    }
    Series raw;
    raw.raw = to_json_value(element);
    return raw;
}

// The record from the full parser's tree. `bulk`: the points the bulk reader took from the
// series' places, whose lists the tree has as []; false when they do not fit the tree.
bool from_tree(simdjson::dom::object root, SeriesStore& out, BulkLists* bulk) {
    size_t next_series = 0;
    for (simdjson::dom::key_value_pair field : root) {
        std::string type(field.key);
        if (field.value.type() != simdjson::dom::element_type::OBJECT) {
            out.maps.erase(type);
            out.others[type] = to_json_value(field.value);
            continue;
        }
        out.others.erase(type);
        SeriesMap& series_map = out.maps[type];
        series_map.clear();
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(field.value)) {
            Series series = series_from_element(member.value);
            if (bulk && member.value.type() == simdjson::dom::element_type::OBJECT) {
                if (next_series == bulk->series.size())
                    return false;
                std::optional<Points>& points = bulk->series[next_series++];
                if (points) {
                    if (series.raw || !series.points.empty())
                        return false;
                    series.points = std::move(*points);
                }
            }
            series_map.insert_or_assign(std::string(member.key), std::move(series));
        }
    }
    return !bulk || next_series == bulk->series.size();
}

} // namespace

SeriesStore::ParseResult SeriesStore::parse_tree(const char* text, size_t size, SeriesStore& out) {
    out = SeriesStore();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Bounded as every JSON text is; a deeper text goes to the library below, which refuses it.
    if (parser.allocate(std::max<size_t>(size, 64), json_text::MAX_DEPTH) != simdjson::SUCCESS ||
        parser.parse(text, size, false).get(root) != simdjson::SUCCESS) {
        // The fast reader refuses a few texts the JSON library reads (integers beyond 64 bits):
        // the library has the last word on what parses.
        json parsed = json_text::parse(std::string_view(text, size));
        if (parsed.is_discarded())
            return ParseResult::NotJson;
        if (!parsed.is_object())
            return ParseResult::NotAnObject;
        out = from_json(parsed);
        return ParseResult::Parsed;
    }
    if (root.type() != simdjson::dom::element_type::OBJECT)
        return ParseResult::NotAnObject;
    from_tree(simdjson::dom::object(root), out, nullptr);
    return ParseResult::Parsed;
}

bool SeriesStore::parse_with_bulk_reader(const char* text, size_t size, SeriesStore& out) {
    std::optional<BulkLists> bulk = read_bulk_lists(text, size);
    if (!bulk)
        return false;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    out = SeriesStore();
    // The rest is small: copied once to the padding the parser reads ahead into.
    return parser.allocate(std::max<size_t>(bulk->rest.size(), 64), json_text::MAX_DEPTH) ==
               simdjson::SUCCESS &&
           parser.parse(bulk->rest.data(), bulk->rest.size(), true).get(root) ==
               simdjson::SUCCESS &&
           root.type() == simdjson::dom::element_type::OBJECT &&
           from_tree(simdjson::dom::object(root), out, &*bulk);
}

size_t SeriesStore::parse_padding() {
    return simdjson::SIMDJSON_PADDING;
}

SeriesStore::ParseResult SeriesStore::parse(const char* text, size_t size, SeriesStore& out) {
    if (parse_with_bulk_reader(text, size, out))
        return ParseResult::Parsed;
    return parse_tree(text, size, out);
}

} // namespace series_storage

// ---------------------------------------------------------------------------------------------
// SeriesView

std::string SeriesView::uuid() const {
    const json* uuid = m_series->member("uuid");
    return uuid && uuid->is_string() ? uuid->get<std::string>() : std::string();
}

double SeriesView::code() const {
    const json* code = m_series->member("code");
    return code && code->is_number() ? code->get<double>() : 0.0;
}

std::optional<double> SeriesView::moving_average() const {
    const json* average = m_series->member("moving_average");
    if (!average || !average->is_number())
        return std::nullopt;
    return average->get<double>();
}

std::vector<double> SeriesView::timestamps() const {
    std::vector<double> out;
    out.reserve(size());
    for (const auto& chunk : m_series->points.chunks())
        out.insert(out.end(), chunk->timestamps.begin(), chunk->timestamps.end());
    return out;
}

std::vector<double> SeriesView::values() const {
    std::vector<double> out;
    out.reserve(size());
    for (const auto& chunk : m_series->points.chunks())
        out.insert(out.end(), chunk->values.begin(), chunk->values.end());
    return out;
}
