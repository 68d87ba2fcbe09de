#pragma once

#include <QString>

#include <optional>

// The CPU time this process may use, in cores, where a cgroup quota limits it (a service
// manager's CPUQuota=, a container's limit): the smallest quota of its cgroup and those above
// it, cgroup v2 (cpu.max) or v1 (cpu.cfs_quota_us over cpu.cfs_period_us). None without one.
// Once such a quota is used up in a period, every thread of the process waits for the next.
namespace CpuQuota {

// Of this process.
std::optional<double> cores();

// From the text of /proc/self/cgroup and the directory where the cgroup trees are mounted
// (/sys/fs/cgroup: v2 there or in unified/, v1 in cpu/ or cpu,cpuacct/).
std::optional<double> cores(const QString& proc_self_cgroup, const QString& cgroup_root);

} // namespace CpuQuota
