#pragma once

#include "singletons/DataStore.h"

#include <string>
#include <vector>

// The one place the charts read recorded series: only this changes when the store's series
// storage does. A view borrows the store's record and is valid until the record next changes.
class SeriesView {
public:
    SeriesView(const json& values, const json& timestamps);
    // The shorter of the two lists: a point needs both.
    size_t size() const { return m_size; }
    double value(size_t i) const { return number((*m_values)[i]); }
    double timestamp(size_t i) const { return number((*m_timestamps)[i]); }

private:
    // A stored entry that is no number (a hand-edited file) reads as not-a-number, which no
    // comparison takes and no mean admits.
    static double number(const json& entry);

    const json* m_values;
    const json* m_timestamps;
    size_t m_size;
};

// The series of `type` that hold at least one point, in the record's order.
std::vector<SeriesView> series_of(const DataStore& store, const std::string& type);
