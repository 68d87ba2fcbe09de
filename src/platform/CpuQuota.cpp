/*
 * Finds how many cores the process may use, from its cgroup membership and the quota files under
 * the cgroup root. Each membership line picks the v2 or the v1 file format, and the quotas are
 * read from the process's own group up to the root. The smallest one wins, since a parent's limit
 * also binds its children; no quota found gives no value.
 */
#include "platform/CpuQuota.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace CpuQuota {

namespace {

QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QString();
}

// A quota and its period in microseconds, as cores; none for "max", a missing or a bad file.
std::optional<double> ratio(const QString& quota, const QString& period) {
    bool quota_ok = false;
    bool period_ok = false;
    const double q = quota.toDouble(&quota_ok);
    const double p = period.toDouble(&period_ok);
    // A v1 quota of -1 means unlimited and is dropped here, as is the word "max", which is not a
    // number. A quota of 150000 over 100000 gives 1.5 cores.
    if (!quota_ok || !period_ok || q <= 0 || p <= 0)
        return std::nullopt;
    return q / p;
}

std::optional<double> smaller(std::optional<double> a, std::optional<double> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// The smallest quota from `directory` up to `top` (the tree's root), read by `read_at`.
template <typename Read>
std::optional<double> up_the_tree(const QString& top, const QString& path, Read read_at) {
    std::optional<double> least;
    QString relative = path;
    for (;;) {
        least = smaller(least, read_at(QDir::cleanPath(top + QLatin1Char('/') + relative)));
        if (relative.isEmpty() || relative == QLatin1String("/"))
            return least;
        // Cuts the last path component: "/a/b" becomes "/a", then the empty string, for which the
        // root itself is read before the loop ends. A path without a slash also becomes empty, so
        // the loop always finishes.
        relative = relative.left(std::max<qsizetype>(0, relative.lastIndexOf(QLatin1Char('/'))));
    }
}

} // namespace

std::optional<double> cores(const QString& proc_self_cgroup, const QString& cgroup_root) {
    std::optional<double> least;
    for (const QString& line : proc_self_cgroup.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "hierarchy-ID:controller-list:cgroup-path"; v2 is "0::path".
        const qsizetype first = line.indexOf(QLatin1Char(':'));
        const qsizetype second = line.indexOf(QLatin1Char(':'), first + 1);
        if (first < 0 || second < 0)
            continue;
        const QStringList controllers =
            line.mid(first + 1, second - first - 1).split(QLatin1Char(','));
        const QString path = line.mid(second + 1);
        // Splitting an empty controller list gives one empty string, not an empty list, hence the
        // comparison with a list holding one.
        if (line.left(first) == QLatin1String("0") && controllers == QStringList{QString()}) {
            const auto v2 = [](const QString& dir) {
                const QStringList max =
                    read_text(dir + QStringLiteral("/cpu.max")).split(QLatin1Char(' '));
                return max.size() == 2 ? ratio(max[0], max[1]) : std::nullopt;
            };
            // Both places are tried; where one does not exist, its files read as empty text and
            // add no limit.
            for (const QString& top : {cgroup_root, cgroup_root + QStringLiteral("/unified")})
                least = smaller(least, up_the_tree(top, path, v2));
        } else if (controllers.contains(QStringLiteral("cpu"))) {
            const auto v1 = [](const QString& dir) {
                return ratio(read_text(dir + QStringLiteral("/cpu.cfs_quota_us")),
                             read_text(dir + QStringLiteral("/cpu.cfs_period_us")));
            };
            for (const QString& top : {cgroup_root + QStringLiteral("/cpu"),
                                       cgroup_root + QStringLiteral("/cpu,cpuacct")})
                least = smaller(least, up_the_tree(top, path, v1));
        }
    }
    return least;
}

std::optional<double> cores() {
    return cores(read_text(QStringLiteral("/proc/self/cgroup")), QStringLiteral("/sys/fs/cgroup"));
}

} // namespace CpuQuota
