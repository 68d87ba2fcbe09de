#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

// Crash-safe file writes for the state files: a temporary file beside the target, written whole,
// synced, renamed over the target, then the directory synced. A failure at any step leaves the
// previous file whole and no temporary file behind.
namespace StateFiles {

struct WriteFailure {
    int error_code; // errno of the step that failed
    const char* step;
};

// Holds a thread that works in the background to a share of the time: it rests between
// pieces of work. On a small CPU quota (a cgroup's) a writer that ran flat out would use up
// the period's quota, and every thread of the process, the frame loop's too, would wait for
// the next period.
struct Pace {
    // The share of the time the thread may work, in (0, 1]; 1 never rests.
    double share = 1.0;
    // Once set (by another thread that waits for the writer), no more rests.
    const std::atomic<bool>* hurry = nullptr;
};

class Pacer {
public:
    explicit Pacer(const Pace& pace);
    // Rests once the thread has worked a piece (its own CPU time) since the last rest.
    void rest_if_due();
    // The thread CPU time one piece of work may take before a rest.
    static constexpr qint64 PIECE_NSECS = 2'000'000;

private:
    Pace m_pace;
    qint64 m_worked_from_nsecs;
};

// Buffers what a producer writes and hands it to the file in large chunks, so a big record is
// never held twice in memory. After a failed write the rest is dropped and the error kept.
class ChunkWriter {
public:
    void put(char c) {
        m_buffer.push_back(c);
        if (m_buffer.size() >= m_check_at)
            checkpoint();
    }
    void write(const char* data, size_t size) {
        m_buffer.append(data, size);
        if (m_buffer.size() >= m_check_at)
            checkpoint();
    }

private:
    friend std::optional<struct WriteFailure>
    write_atomically(const QString&, const std::function<void(ChunkWriter&)>&, const Pace&);
    static constexpr size_t CHUNK = size_t(1) << 20;
    // How much is produced between two looks at the pacer: a fraction of a piece's work.
    static constexpr size_t PACE_STEP = size_t(32) << 10;
    // A small start: most state files are a few KiB; a big record grows it to a chunk once.
    ChunkWriter(int fd, Pacer* pacer)
        : m_fd(fd), m_pacer(pacer), m_check_at(pacer ? PACE_STEP : CHUNK) {
        m_buffer.reserve(size_t(64) << 10);
    }
    void checkpoint();
    void flush();

    int m_fd;
    Pacer* m_pacer;
    size_t m_check_at;
    int m_error = 0;
    std::string m_buffer;
};

// `pace`: how the writing thread shares the time (see Pacer); a writer on the frame loop's
// thread writes flat out.
std::optional<WriteFailure> write_atomically(const QString& path,
                                             const std::function<void(ChunkWriter&)>& produce,
                                             const Pace& pace = {});
std::optional<WriteFailure> write_atomically(const QString& path, const std::string& bytes);

// What reading a file came to. Unreadable: something is there but cannot be read whole as a
// regular file (no permission, a directory, a pipe or device, a read error).
enum class ReadStatus { Read, Missing, Unreadable };

// A file's characters as an input range read in large chunks, for a parser to take straight
// from the file. status() tells a read error apart from the end of the file.
class ChunkReader {
public:
    explicit ChunkReader(const QString& path);
    ~ChunkReader();
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // Read while the file is open and no read has failed so far.
    ReadStatus status() const { return m_failed ? ReadStatus::Unreadable : m_open_status; }
    // Appends everything not yet read; false when reading failed.
    bool read_rest(std::string& out);

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;
        iterator() = default;
        explicit iterator(ChunkReader* reader) : m_reader(reader) {}
        reference operator*() const { return *m_reader->m_pos; }
        iterator& operator++() {
            if (++m_reader->m_pos == m_reader->m_end)
                m_reader->refill();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return at_end() == other.at_end(); }

    private:
        bool at_end() const { return !m_reader || m_reader->m_pos == m_reader->m_end; }
        ChunkReader* m_reader = nullptr;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    void refill();
    int m_fd = -1;
    ReadStatus m_open_status = ReadStatus::Missing;
    bool m_failed = false;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
};

// A file's bytes mapped into memory, read only, with at least `padding` readable zero bytes
// past the end (for a parser that reads ahead). Nothing is copied: the pages come from the
// page cache.
class MappedFile {
public:
    MappedFile(const QString& path, size_t padding);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    ReadStatus status() const { return m_status; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    ReadStatus m_status = ReadStatus::Missing;
    const char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;
};

// Removes temporary files that a save cut short by a crash left beside `path`.
void remove_stale_temporaries(const QString& path);

// Reads a whole file; bytes stays empty unless it was Read. `padding` bytes of room stay
// allocated past the end (for a parser that reads ahead); bytes.size() is the file's.
ReadStatus read_all(const QString& path, std::string& bytes, size_t padding = 0);

// Renames a file (or whatever is at `from`), replacing a file at `to`; the errno on failure.
std::optional<int> move(const QString& from, const QString& to);

} // namespace StateFiles
