#pragma once

#include "singletons/SeriesStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Nearly all of a data state file is its series' lists of numbers. This reader takes them in
// one pass straight into the columns, with no parse tree, and leaves the rest of the file to
// the full parser as a small text: the file's text with those lists written as [].
//
// It takes a series' lists only when the full parser would read them to the same doubles:
// both lists given once each under plain keys, of the same length, every entry a JSON number
// that it converts exactly as that parser does. Any other series stays in the text as it is.
namespace series_storage {

struct BulkLists {
    // The file's text with the two lists of every series read here written as [].
    std::string rest;
    // For each object that stands where a series does (a member of an object that is a member
    // of the record), in the order of the text: its points when its lists were read here.
    std::vector<std::optional<Points>> series;
};

// Nothing when no series was read here or the text is not one object followed by blanks at
// most (the full parser then judges the whole text); `text` needs no padding.
std::optional<BulkLists> read_bulk_lists(const char* text, size_t size);

} // namespace series_storage
