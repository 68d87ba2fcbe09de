/*
 * Reduces a container to its largest value, smallest value or sum in one pass. An empty container
 * must not be passed, since its end iterator would be dereferenced.
 */
#pragma once

#include <iterator>

// Aggregations over a non-empty list of numbers, started from its first element.
template <typename Container> auto cmax(const Container& values) {
    auto it = std::begin(values);
    auto best = *it;
    for (++it; it != std::end(values); ++it)
        if (*it > best)
            best = *it;
    return best;
}

template <typename Container> auto cmin(const Container& values) {
    auto it = std::begin(values);
    auto best = *it;
    for (++it; it != std::end(values); ++it)
        if (*it < best)
            best = *it;
    return best;
}

// The sum keeps the element type, so many large int values can overflow it.
template <typename Container> auto csum(const Container& values) {
    auto it = std::begin(values);
    auto sum = *it;
    for (++it; it != std::end(values); ++it)
        sum += *it;
    return sum;
}
