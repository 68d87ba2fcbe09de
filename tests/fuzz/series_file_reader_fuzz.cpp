// A data state file's text of any bytes, read as the store reads it (the series' lists through
// the bulk reader) and through the full parser's tree alone: the same outcome and the same
// record, every reading bit for bit.
#include "singletons/SeriesStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_points(const series_storage::Points& a, const series_storage::Points& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_bits(a.timestamp(i), b.timestamp(i)) || !same_bits(a.value(i), b.value(i)))
            return false;
    return true;
}

bool same_record(const SeriesStore& a, const SeriesStore& b) {
    if (a.text(true) != b.text(true) || a.maps.size() != b.maps.size())
        return false;
    for (const auto& [type, series_map] : a.maps) {
        const series_storage::SeriesMap* other = b.find_map(type);
        if (!other || other->size() != series_map.size())
            return false;
        for (const auto& [key, series] : series_map) {
            const auto it = other->find(key);
            if (it == other->end() || !same_points(series.points, it->second.points))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string padded(reinterpret_cast<const char*>(data), size);
    padded.append(SeriesStore::parse_padding(), '\0');
    SeriesStore store;
    SeriesStore tree;
    const auto result = SeriesStore::parse(padded.data(), size, store);
    if (result != SeriesStore::parse_tree(padded.data(), size, tree) || !same_record(store, tree))
        std::abort();
    SeriesStore bulk;
    if (SeriesStore::parse_with_bulk_reader(padded.data(), size, bulk) &&
        (result != SeriesStore::ParseResult::Parsed || !same_record(bulk, tree)))
        std::abort();
    return 0;
}
