#include "support/TestSupport.h"

#include "platform/CpuQuota.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Cgroup trees as files under a temporary root, with the /proc/self/cgroup text that points
// into them.
TEST(CpuQuota, TheSmallestQuotaOfTheCgroupAndThoseAboveIt) {
    const struct {
        const char* name;
        const char* proc_self_cgroup;
        std::vector<std::pair<const char*, const char*>> files; // path under the root, text
        std::optional<double> cores;
    } cases[] = {
        {"no quota anywhere (v1)",
         "4:memory:/x\n1:cpu:/\n0::/\n",
         {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
        {"a quarter of a core (v1)",
         "2:cpuacct:/\n1:cpu:/zelvo-idle-7\n",
         {{"cpu/cpu.cfs_quota_us", "-1\n"},
          {"cpu/cpu.cfs_period_us", "100000\n"},
          {"cpu/zelvo-idle-7/cpu.cfs_quota_us", "25000\n"},
          {"cpu/zelvo-idle-7/cpu.cfs_period_us", "100000\n"}},
         0.25},
        {"the joint cpu,cpuacct tree, a parent's quota the smaller (v1)",
         "3:cpu,cpuacct:/kiosk/app\n",
         {{"cpu,cpuacct/kiosk/cpu.cfs_quota_us", "50000"},
          {"cpu,cpuacct/kiosk/cpu.cfs_period_us", "100000"},
          {"cpu,cpuacct/kiosk/app/cpu.cfs_quota_us", "150000"},
          {"cpu,cpuacct/kiosk/app/cpu.cfs_period_us", "100000"}},
         0.5},
        {"CPUQuota=30% of a service (v2)",
         "0::/system.slice/zelvo.service\n",
         {{"system.slice/cpu.max", "max 100000\n"},
          {"system.slice/zelvo.service/cpu.max", "30000 100000\n"}},
         0.3},
        {"v2 under unified/ beside v1 trees",
         "1:cpu:/\n0::/user.slice\n",
         {{"unified/user.slice/cpu.max", "200000 100000\n"}},
         2.0},
        {"unreadable or odd files count as no quota",
         "0::/a\n1:cpu:/b\nnonsense\n",
         {{"a/cpu.max", "soon\n"},
          {"cpu/b/cpu.cfs_quota_us", "0\n"},
          {"cpu/b/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        for (const auto& [path, text] : c.files) {
            const QString file = root.filePath(QString::fromLatin1(path));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            ASSERT_TRUE(write_file(file, QByteArray(text)));
        }
        const auto cores = CpuQuota::cores(QString::fromLatin1(c.proc_self_cgroup), root.path());
        ASSERT_EQ(cores.has_value(), c.cores.has_value());
        if (cores) {
            EXPECT_DOUBLE_EQ(*cores, *c.cores);
        }
    }
}

} // namespace
