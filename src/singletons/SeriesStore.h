#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using json = nlohmann::json;

// The data record in a form made for years of time series: per series its timestamps and
// values in chunked numeric columns, its other members (uuid, code, moving_average and whatever
// a file brings) kept as JSON. It prints and parses in exactly the state file's form.
//
// Chunks are shared with snapshots: a snapshot costs a few pointer copies per series, and a
// chunk that a snapshot holds is copied before it changes, so a writer thread can print a
// snapshot while the frame loop goes on recording. Only the owner's thread changes a store.
namespace series_storage {

struct Chunk {
    static constexpr size_t POINTS = 4096;
    std::vector<double> timestamps;
    std::vector<double> values;
    // A snapshot holds this chunk: copy it before changing it. Read and written by the owner's
    // thread only.
    bool shared = false;
};

// A series' points: all chunks but the last are full. A copy shares the chunks (and marks
// them, so that either side copies a chunk before changing it).
class Points {
public:
    Points() = default;
    Points(const Points& other);
    Points& operator=(const Points& other);
    Points(Points&&) noexcept = default;
    Points& operator=(Points&&) noexcept = default;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    double timestamp(size_t i) const {
        return m_chunks[i / Chunk::POINTS]->timestamps[i % Chunk::POINTS];
    }
    double value(size_t i) const { return m_chunks[i / Chunk::POINTS]->values[i % Chunk::POINTS]; }
    double last_timestamp() const { return m_chunks.back()->timestamps.back(); }
    double last_value() const { return m_chunks.back()->values.back(); }

    void push_back(double timestamp, double value);
    // This many points in all are about to be pushed: chunks are made to their size at once.
    void reserve(size_t total);
    // Writes over the last point; the series must have one.
    void set_last(double timestamp, double value);
    // Points whose chunks were filled elsewhere: every chunk but the last full, and its two
    // columns as long.
    static Points from_chunks(std::vector<std::shared_ptr<Chunk>> chunks);

    // The chunks in order, for a reader going through the whole series.
    const std::vector<std::shared_ptr<Chunk>>& chunks() const { return m_chunks; }

private:
    Chunk& writable_last();
    std::vector<std::shared_ptr<Chunk>> m_chunks;
    size_t m_size = 0;
    size_t m_expected = 0;
};

// One member of a type's map: a series, or (when a file brought something that is not one:
// not an object, or lists that are missing, of different lengths or not all numbers) the member
// exactly as the file had it.
struct Series {
    json members = json::object(); // every member but "timestamps" and "values"
    Points points;
    std::optional<json> raw;

    // The members, also of a raw object (without its lists); null for a raw non-object.
    json member_object() const;
    const json* member(const char* name) const;
    // The last point by the loose rules of a raw member: the lists' last entries, if numbers.
    std::optional<double> last_timestamp() const;
    std::optional<double> last_value() const;
};

using SeriesMap = std::map<std::string, Series, std::less<>>;

// Where printed text goes, in pieces.
using TextSink = std::function<void(const char* data, size_t size)>;

class SeriesStore {
public:
    // Top-level members that are objects: a type's map of series each.
    std::map<std::string, SeriesMap, std::less<>> maps;
    // Every other top-level member ("schema", and whatever a file brings), as it stands.
    std::map<std::string, json, std::less<>> others;

    SeriesMap* find_map(std::string_view type);
    const SeriesMap* find_map(std::string_view type) const;

    // A copy that shares the points' chunks: cheap, and safe to print on another thread while
    // this store goes on changing.
    SeriesStore snapshot() const;

    // The record's JSON text: pretty is dump(2) of to_json() (two-space indentation, keys in
    // order), otherwise compact as dump(). Invalid UTF-8 is replaced, never thrown. With more
    // than one worker the series print ahead on threads of their own, and the whole text is
    // held at once: for a text that is wanted whole and soon.
    void print(const TextSink& sink, bool pretty, unsigned workers = 1) const;
    std::string text(bool pretty) const;

    // The record as one JSON value, and back: for small records and tests; the file form.
    json to_json() const;
    static SeriesStore from_json(const json& record);
    // A series from its JSON form (the raw form when it is not a readable series).
    static Series series_from_json(const json& series);

    enum class ParseResult { Parsed, NotJson, NotAnObject };
    // Parses a state file's text straight into the columns: through the bulk reader where it
    // can, else through the full parser's tree. The text needs `parse_padding()` readable bytes
    // past its end.
    static ParseResult parse(const char* text, size_t size, SeriesStore& out);
    // The series' lists through the bulk reader (SeriesFileReader.h), the rest of the text
    // through the tree. False, with `out` left unspecified, for a text the tree has to judge
    // whole.
    static bool parse_with_bulk_reader(const char* text, size_t size, SeriesStore& out);
    // The whole text through the tree, to the same result as parse().
    static ParseResult parse_tree(const char* text, size_t size, SeriesStore& out);
    static size_t parse_padding();
};

} // namespace series_storage

using series_storage::SeriesStore;

// A read-only look at one series of the data record. Valid until the store next records into,
// clears or loads the record: read what you need, do not keep it.
class SeriesView {
public:
    explicit SeriesView(const std::string& key, const series_storage::Series& series)
        : m_key(&key), m_series(&series) {}

    // Its key in the type's map: the uuid, an underscore and the code.
    const std::string& key() const { return *m_key; }
    // The sensor's uuid; empty when the series names none.
    std::string uuid() const;
    // The code the readings came with; 0 when the series has none.
    double code() const;
    // Only series of "energy", "water" and "trash" carry one.
    std::optional<double> moving_average() const;
    // Every member but the two lists, as the file has them.
    json members() const { return m_series->member_object(); }

    // The points, oldest recorded first (a series is never sorted by time). A member that a
    // file brought in a form that is no series has none.
    size_t size() const { return m_series->points.size(); }
    bool empty() const { return size() == 0; }
    double timestamp(size_t i) const { return m_series->points.timestamp(i); }
    double value(size_t i) const { return m_series->points.value(i); }
    // The last point; the series must not be empty.
    double last_timestamp() const { return m_series->points.last_timestamp(); }
    double last_value() const { return m_series->points.last_value(); }
    std::vector<double> timestamps() const;
    std::vector<double> values() const;

private:
    const std::string* m_key;
    const series_storage::Series* m_series;
};
