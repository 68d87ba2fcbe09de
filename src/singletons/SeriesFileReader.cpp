#include "singletons/SeriesFileReader.h"

#include "platform/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace series_storage {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Eight bytes at once, in the order of the text (a little-endian load).
std::uint64_t load8(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

constexpr std::uint64_t EIGHT_SPACES = 0x2020202020202020;

bool eight_digits(std::uint64_t bytes) {
    return ((bytes & 0xF0F0F0F0F0F0F0F0) |
            (((bytes + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

// The number eight digits write, first digit the most significant.
std::uint64_t eight_digits_value(std::uint64_t bytes) {
    bytes -= 0x3030303030303030;
    bytes = bytes * 10 + (bytes >> 8);
    constexpr std::uint64_t MASK = 0x000000FF000000FF;
    constexpr std::uint64_t MUL1 = 100 + (std::uint64_t(1000000) << 32);
    constexpr std::uint64_t MUL2 = 1 + (std::uint64_t(10000) << 32);
    return (((bytes & MASK) * MUL1) + (((bytes >> 16) & MASK) * MUL2)) >> 32;
}

// A printed list indents each entry: the blanks are taken eight at a time where they can be.
const char* skip_blanks(const char* p, const char* end) {
    while (p < end) {
        if (end - p >= 8 && load8(p) == EIGHT_SPACES)
            p += 8;
        else if (is_blank(*p))
            ++p;
        else
            break;
    }
    return p;
}

// Appends the digits at `p` to `significand` (it may run past 64 bits: the caller counts).
const char* read_digits(const char* p, const char* end, std::uint64_t& significand) {
    while (end - p >= 8 && eight_digits(load8(p))) {
        significand = significand * 100000000 + eight_digits_value(load8(p));
        p += 8;
    }
    while (p < end && is_digit(*p))
        significand = significand * 10 + std::uint64_t(*p++ - '0');
    return p;
}

// Past the closing quote of the string whose text begins at `p`; null when it does not end.
const char* skip_string(const char* p, const char* end) {
    while (p < end) {
        if (*p == '\\') {
            if (end - p < 2)
                return nullptr;
            p += 2;
        } else if (*p++ == '"') {
            return p;
        }
    }
    return nullptr;
}

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t EXACT_SIGNIFICAND = (std::uint64_t(1) << 53) - 1;

// One JSON number at `p`, to the double the full parser makes of it: an integer through a
// 64-bit integer, a real correctly rounded (as that parser's are). Null for a text that is no
// number, and for the few numbers whose fate that parser decides otherwise: integers past 64
// bits (it hands the whole text to the JSON library) and reals beyond a double's range.
const char* read_number(const char* p, const char* end, double& out) {
    const char* const begin = p;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* const digits = p;
    std::uint64_t significand = 0;
    p = read_digits(p, end, significand);
    const size_t whole_digits = size_t(p - digits);
    if (whole_digits == 0 || (*digits == '0' && whole_digits > 1))
        return nullptr;
    bool real = false;
    int exponent = 0;
    size_t all_digits = whole_digits;
    if (p < end && *p == '.') {
        real = true;
        const char* const fraction = ++p;
        p = read_digits(p, end, significand);
        if (p == fraction)
            return nullptr;
        exponent = -int(p - fraction);
        all_digits += size_t(p - fraction);
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        real = true;
        ++p;
        bool below = false;
        if (p < end && (*p == '+' || *p == '-'))
            below = *p++ == '-';
        const char* const power = p;
        int written = 0;
        while (p < end && is_digit(*p) && p - power < 4)
            written = written * 10 + (*p++ - '0');
        if (p == power)
            return nullptr;
        // A longer exponent is left to the slow road below.
        exponent = p < end && is_digit(*p) ? 1000 : exponent + (below ? -written : written);
        while (p < end && is_digit(*p))
            ++p;
    }
    if (!real) {
        // 19 digits always fit in 64 bits; a negative one must fit a signed integer.
        if (whole_digits > 19 || (negative && significand > (std::uint64_t(1) << 63)))
            return nullptr;
        // -0 is the integer 0 there, not a negative zero.
        out = significand == 0 ? 0.0 : negative ? -double(significand) : double(significand);
        return p;
    }
    if (all_digits <= 19 && significand <= EXACT_SIGNIFICAND && exponent >= -22 && exponent <= 22) {
        // Both exact as doubles: one operation, one rounding, the correct one.
        double value = double(significand);
        value = exponent < 0 ? value / POWERS_OF_TEN[-exponent] : value * POWERS_OF_TEN[exponent];
        out = negative ? -value : value;
        return p;
    }
    // Correctly rounded as well (the standard library's reader is exact).
    const auto [ptr, error] = std::from_chars(begin, p, out);
    if (error != std::errc() || ptr != p || !std::isfinite(out))
        return nullptr;
    return p;
}

// A series' two columns, filled one list after the other into chunks of the store's size.
class Columns {
public:
    void push(int column, double x) {
        Column& c = m_columns[column];
        if (c.room == 0)
            open(c, column);
        c.target->push_back(x);
        --c.room;
        ++c.count;
    }
    size_t count(int column) const { return m_columns[column].count; }

    // Both columns are as long.
    Points take() {
        // The last chunk was made for a full one; most series end somewhere in it.
        if (!m_chunks.empty()) {
            m_chunks.back()->timestamps.shrink_to_fit();
            m_chunks.back()->values.shrink_to_fit();
        }
        return Points::from_chunks(std::move(m_chunks));
    }

private:
    struct Column {
        std::vector<double>* target = nullptr;
        size_t room = 0;
        size_t count = 0;
    };

    void open(Column& c, int column) {
        const size_t index = c.count / Chunk::POINTS;
        if (index == m_chunks.size()) {
            auto chunk = std::make_shared<Chunk>();
            chunk->timestamps.reserve(Chunk::POINTS);
            chunk->values.reserve(Chunk::POINTS);
            m_chunks.push_back(std::move(chunk));
        }
        Chunk& chunk = *m_chunks[index];
        c.target = column == 0 ? &chunk.timestamps : &chunk.values;
        c.room = Chunk::POINTS;
    }

    Column m_columns[2];
    std::vector<std::shared_ptr<Chunk>> m_chunks;
};

// A list of numbers at `p` (its '[') into a column; past its ']', or null when it holds
// anything this reader does not take.
const char* read_list(const char* p, const char* end, Columns& columns, int column) {
    p = skip_blanks(p + 1, end);
    if (p < end && *p == ']')
        return p + 1;
    while (p < end) {
        double x = 0;
        p = read_number(p, end, x);
        if (!p)
            return nullptr;
        columns.push(column, x);
        p = skip_blanks(p, end);
        if (p == end)
            return nullptr;
        if (*p == ']')
            return p + 1;
        if (*p != ',')
            return nullptr;
        p = skip_blanks(p + 1, end);
    }
    return nullptr;
}

enum class Key { Timestamps, Values, Other };

// What is known of the series object being read.
struct OpenSeries {
    const char* begin = nullptr; // its '{' in the text
    size_t rest_mark = 0;        // where it begins in the rest
    Columns columns;
    int keys[2] = {0, 0}; // how often each list's key came
    bool read[2] = {false, false};
    bool plain = true; // every key without escapes, and each list read here
    bool expect_key = true;
    Key last_key = Key::Other;

    bool taken() const {
        return plain && keys[0] == 1 && keys[1] == 1 && read[0] && read[1] &&
               columns.count(0) == columns.count(1);
    }
};

class Reader {
public:
    Reader(const char* text, size_t size) : m_p(text), m_end(text + size), m_copied(text) {}

    std::optional<BulkLists> run() {
        m_p = skip_blanks(m_p, m_end);
        if (m_p == m_end || *m_p != '{')
            return std::nullopt;
        while (m_p < m_end) {
            if (!step())
                return std::nullopt;
            if (m_stack.empty())
                break;
        }
        if (!m_stack.empty() || skip_blanks(m_p, m_end) != m_end || m_taken == 0)
            return std::nullopt;
        copy_to(m_end);
        return std::move(m_out);
    }

private:
    bool at_series_level() const {
        return m_stack.size() == 3 && m_stack[0] == '{' && m_stack[1] == '{' && m_stack[2] == '{';
    }

    void copy_to(const char* p) {
        m_out.rest.append(m_copied, size_t(p - m_copied));
        m_copied = p;
    }

    bool step() {
        const char c = *m_p;
        switch (c) {
        case '"': {
            const char* const text = m_p + 1;
            m_p = skip_string(text, m_end);
            if (!m_p)
                return false;
            if (at_series_level() && m_series.expect_key)
                key(std::string_view(text, size_t(m_p - 1 - text)));
            return true;
        }
        case ':':
            ++m_p;
            if (at_series_level() && m_series.last_key != Key::Other)
                list();
            return true;
        case ',':
            ++m_p;
            if (at_series_level())
                m_series.expect_key = true;
            return true;
        case '{':
        case '[':
            if (c == '{' && m_stack.size() == 2 && m_stack[0] == '{' && m_stack[1] == '{')
                open_series();
            m_stack.push_back(c);
            ++m_p;
            return m_stack.size() <= json_text::MAX_DEPTH;
        case '}':
        case ']':
            if (m_stack.empty() || m_stack.back() != (c == '}' ? '{' : '['))
                return false;
            if (at_series_level())
                close_series();
            m_stack.pop_back();
            ++m_p;
            return true;
        default:
            ++m_p;
            return true;
        }
    }

    void key(std::string_view name) {
        m_series.expect_key = false;
        m_series.last_key = name == "timestamps" ? Key::Timestamps
                            : name == "values"   ? Key::Values
                                                 : Key::Other;
        if (name.find('\\') != std::string_view::npos)
            m_series.plain = false;
        if (m_series.last_key != Key::Other)
            ++m_series.keys[int(m_series.last_key)];
    }

    // After the ':' of one of the two lists' keys.
    void list() {
        const int column = int(m_series.last_key);
        m_series.last_key = Key::Other;
        const char* const begin = skip_blanks(m_p, m_end);
        if (!m_series.plain || begin == m_end || *begin != '[' || m_series.keys[column] > 1) {
            m_series.plain = false;
            return;
        }
        const char* const after = read_list(begin, m_end, m_series.columns, column);
        if (!after) {
            // Left to the full parser, which reads it from the text as it stands.
            m_series.columns = Columns();
            m_series.plain = false;
            m_p = begin;
            return;
        }
        copy_to(begin);
        m_out.rest += "[]";
        m_copied = after;
        m_p = after;
        m_series.read[column] = true;
    }

    void open_series() {
        copy_to(m_p);
        m_series = OpenSeries();
        m_series.begin = m_p;
        m_series.rest_mark = m_out.rest.size();
        m_out.series.emplace_back();
    }

    void close_series() {
        if (m_series.taken()) {
            m_out.series.back() = m_series.columns.take();
            ++m_taken;
        } else {
            // The object goes to the full parser as the file has it.
            m_out.rest.resize(m_series.rest_mark);
            m_copied = m_series.begin;
        }
        m_series = OpenSeries();
    }

    const char* m_p;
    const char* const m_end;
    // The text before this is in the rest already.
    const char* m_copied;
    std::vector<char> m_stack;
    OpenSeries m_series;
    size_t m_taken = 0;
    BulkLists m_out;
};

} // namespace

std::optional<BulkLists> read_bulk_lists(const char* text, size_t size) {
    return Reader(text, size).run();
}

} // namespace series_storage
