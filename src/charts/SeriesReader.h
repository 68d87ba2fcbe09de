#pragma once

#include "singletons/DataStore.h"

#include <string>
#include <vector>

// The series of `type` that hold at least one point, in the record's order. The views borrow
// the store's record and are valid until it next changes.
std::vector<SeriesView> series_of(const DataStore& store, const std::string& type);
