#include "charts/SeriesReader.h"

#include <algorithm>
#include <limits>

SeriesView::SeriesView(const json& values, const json& timestamps)
    : m_values(&values), m_timestamps(&timestamps),
      m_size(std::min(values.size(), timestamps.size())) {}

double SeriesView::number(const json& entry) {
    return entry.is_number() ? entry.get<double>() : std::numeric_limits<double>::quiet_NaN();
}

std::vector<SeriesView> series_of(const DataStore& store, const std::string& type) {
    std::vector<SeriesView> views;
    if (!store.data.is_object())
        return views;
    const auto map = store.data.find(type);
    if (map == store.data.end() || !map->is_object())
        return views;
    for (const json& series : *map) {
        if (!series.is_object())
            continue;
        const auto values = series.find("values");
        const auto timestamps = series.find("timestamps");
        if (values == series.end() || timestamps == series.end() || !values->is_array() ||
            !timestamps->is_array())
            continue;
        SeriesView view(*values, *timestamps);
        if (view.size() > 0)
            views.push_back(view);
    }
    return views;
}
