/*
 * Gathers a type's non-empty series by having the store call back for each one.
 */
#include "charts/SeriesReader.h"

std::vector<SeriesView> series_of(const DataStore& store, const std::string& type) {
    std::vector<SeriesView> views;
    store.for_each_series(type, [&](const SeriesView& series) {
        if (!series.empty())
            views.push_back(series);
    });
    return views;
}
