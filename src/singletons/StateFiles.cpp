#include "singletons/StateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace StateFiles {

namespace {

bool write_fully(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Opens a file for reading whole, with its size in `info`. Never waits: a pipe opens at once
// and is refused as no regular file, as a directory or a device is.
ReadStatus open_regular(const QString& path, int& fd, struct stat& info) {
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Read;
}

qint64 thread_cpu_nsecs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

Pacer::Pacer(const Pace& pace) : m_pace(pace), m_worked_from_nsecs(thread_cpu_nsecs()) {
    m_pace.share = std::clamp(m_pace.share, 0.01, 1.0);
}

void Pacer::rest_if_due() {
    if (m_pace.share >= 1.0 || (m_pace.hurry && m_pace.hurry->load(std::memory_order_relaxed)))
        return;
    const qint64 worked = thread_cpu_nsecs() - m_worked_from_nsecs;
    if (worked < PIECE_NSECS)
        return;
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(qint64(double(worked) * (1.0 / m_pace.share - 1.0))));
    m_worked_from_nsecs = thread_cpu_nsecs();
}

void ChunkWriter::checkpoint() {
    if (m_buffer.size() >= CHUNK)
        flush();
    if (!m_pacer)
        return;
    m_pacer->rest_if_due();
    m_check_at = std::min(m_buffer.size() + PACE_STEP, CHUNK);
}

void ChunkWriter::flush() {
    if (m_error == 0 && !write_fully(m_fd, m_buffer.data(), m_buffer.size()))
        m_error = errno != 0 ? errno : EIO;
    m_buffer.clear();
}

std::optional<WriteFailure> write_atomically(const QString& path,
                                             const std::function<void(ChunkWriter&)>& produce,
                                             const Pace& pace) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray pattern = target + ".tmp-XXXXXX";

    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return WriteFailure{errno, "open"};
    auto fail = [&](int code, const char* step) {
        ::close(fd);
        ::unlink(pattern.constData());
        return WriteFailure{code, step};
    };
    // mkstemp makes the file private; a state file is an ordinary user file.
    ::fchmod(
        fd, 0644 & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());
    {
        std::optional<Pacer> pacer;
        if (pace.share < 1.0)
            pacer.emplace(pace);
        ChunkWriter writer(fd, pacer ? &*pacer : nullptr);
        try {
            produce(writer);
        } catch (...) {
            // A producer that runs out of memory is a failed write, never an escape.
            return fail(ENOMEM, "write");
        }
        writer.flush();
        if (writer.m_error != 0)
            return fail(writer.m_error, "write");
    }
    if (::fsync(fd) != 0)
        return fail(errno, "sync");
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.constData());
        return WriteFailure{code, "close"};
    }
    if (::rename(pattern.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(pattern.constData());
        return WriteFailure{code, "rename"};
    }
    const int dir_fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY);
    if (dir_fd < 0)
        return WriteFailure{errno, "directory open"};
    const bool synced = ::fsync(dir_fd) == 0;
    const int code = errno;
    ::close(dir_fd);
    if (!synced)
        return WriteFailure{code, "directory sync"};
    return std::nullopt;
}

std::optional<WriteFailure> write_atomically(const QString& path, const std::string& bytes) {
    return write_atomically(path,
                            [&bytes](ChunkWriter& out) { out.write(bytes.data(), bytes.size()); });
}

ChunkReader::ChunkReader(const QString& path) {
    struct stat info {};
    m_open_status = open_regular(path, m_fd, info);
    if (m_fd < 0)
        return;
    // Room for the whole of a small file (settings are a few KiB), never more than a chunk;
    // left uninitialised, as the reads fill it.
    constexpr size_t CHUNK = size_t(1) << 20;
    m_capacity = std::clamp<size_t>(size_t(std::max<off_t>(info.st_size, 0)) + 1, 4096, CHUNK);
    m_buffer.reset(new char[m_capacity]);
    refill();
}

ChunkReader::~ChunkReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void ChunkReader::refill() {
    m_pos = m_end = m_buffer.get();
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.get(), m_capacity);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            m_failed = true;
        if (got > 0)
            m_end = m_buffer.get() + got;
        return;
    }
}

MappedFile::MappedFile(const QString& path, size_t padding) {
    int fd = -1;
    struct stat info {};
    m_status = open_regular(path, fd, info);
    if (fd < 0)
        return;
    // Unreadable until the bytes are mapped.
    m_status = ReadStatus::Unreadable;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t size = size_t(info.st_size);
    const size_t file_pages = (size + page - 1) / page * page;
    // Zero pages for the whole span first; the file then goes over their start. Past the end
    // of the file its last page reads as zeros, and the padding beyond it is the zero pages.
    m_mapped = (size + padding + page - 1) / page * page;
    void* span = ::mmap(nullptr, m_mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED) {
        ::close(fd);
        return;
    }
    if (file_pages > 0 && ::mmap(span, file_pages, PROT_READ,
                                 MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED) {
        ::munmap(span, m_mapped);
        ::close(fd);
        return;
    }
    ::close(fd);
    m_data = static_cast<const char*>(span);
    m_size = size;
    m_status = ReadStatus::Read;
}

MappedFile::~MappedFile() {
    if (m_data)
        ::munmap(const_cast<char*>(m_data), m_mapped);
}

void remove_stale_temporaries(const QString& path) {
    const QFileInfo target(path);
    const QByteArray directory = QFile::encodeName(target.absolutePath());
    // The pattern of write_atomically: the target's name, ".tmp-" and six characters.
    const std::string prefix = QFile::encodeName(target.fileName()).toStdString() + ".tmp-";
    DIR* entries = ::opendir(directory.constData());
    if (!entries)
        return;
    const int dir_fd = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        struct stat info {};
        if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(entries);
}

bool ChunkReader::read_rest(std::string& out) {
    while (m_pos != m_end) {
        out.append(m_pos, size_t(m_end - m_pos));
        refill();
    }
    return !m_failed;
}

ReadStatus read_all(const QString& path, std::string& bytes, size_t padding) {
    bytes.clear();
    int fd = -1;
    struct stat info {};
    if (const ReadStatus opened = open_regular(path, fd, info); opened != ReadStatus::Read)
        return opened;
    // One allocation for the whole file, read straight into it; a file that grows while it
    // is read gets more room.
    size_t used = 0;
    bytes.resize(size_t(info.st_size) + padding);
    for (;;) {
        if (bytes.size() - used < padding + 1)
            bytes.resize(bytes.size() * 2 + 65536);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used - padding);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            bytes.clear();
            return ReadStatus::Unreadable;
        }
        if (got == 0)
            break;
        used += size_t(got);
    }
    ::close(fd);
    // The padding stays allocated (and zero) past the end.
    bytes.resize(used);
    return ReadStatus::Read;
}

std::optional<int> move(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    return std::nullopt;
}

} // namespace StateFiles
