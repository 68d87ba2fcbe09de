// The Debian package of this tree's app, made by the package.build fixture with
// packaging/make-packages (as scripts/package makes the release tree's): what it holds, what
// Debian's own checks say of it, where an install prefix puts the unit, and the packaged app,
// unpacked into a throw-away root, receiving a reading and saving it.
#include "support/AppRun.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Not in bookworm's kernel headers yet (Linux 6.3).
constexpr int kSetMdwe = 65;
// Used as a question before the restricted run: a negative answer means the kernel does not know
// the setting.
constexpr int kGetMdwe = 66;
// The flag handed to kSetMdwe, an unsigned long as the kernel takes it.
constexpr unsigned long kMdweRefuseExecGain = 1;

// Fixed at compile time. The patterns looked up here must each match exactly one file, see
// single_file().
const QString kPackageDir = QStringLiteral(ZELVO_BINARY_DIR "/package-test");

// An exit code of -1 stands for a command with no status of its own: not started, out of time or
// crashed. A Tool that was never filled in has it too, so a check against 0 fails in all these
// cases.
struct Tool {
    int exit_code = -1;
    QString output;
};

// Runs a command to its end; the output holds stdout and stderr.
Tool run_tool(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    // Merged, so that errors stand among the normal output in the order they came, and the one
    // readAll() below gets both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // The reason goes into the output, which the callers print when a check fails, so a tool that
    // is not installed is named there.
    if (!process.waitForStarted(kProcessWait))
        return {-1, program + QStringLiteral(": ") + process.errorString()};
    // Starting and running have limits of their own. After the kill, the second wait lets the
    // process end before its QProcess is destroyed, and what it had printed so far is still
    // returned.
    if (!process.waitForFinished(kAppWait)) {
        process.kill();
        process.waitForFinished(kProcessWait);
        return {-1, program + QStringLiteral(" did not finish: ") +
                        QString::fromUtf8(process.readAll())};
    }
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Exactly one match counts. None gives an empty string, and so do two, for instance an older
// package left beside the new one, rather than a pick by chance.
QString single_file(const QString& dir, const QString& pattern) {
    const QStringList found = QDir(dir).entryList({pattern}, QDir::Files);
    return found.size() == 1 ? dir + QLatin1Char('/') + found.first() : QString();
}

// A file that cannot be opened reads as empty, so callers that compare or search the text fail on
// it without a check of their own.
QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The readings of the probe sensor in a saved sensordata.json.
QJsonArray probe_values(const QString& sensordata) {
    // Each step of the chain gives an empty value when its key is missing, so an absent file,
    // broken JSON and an unknown sensor all end as an empty array. The keys match the line the
    // tests send: "t,1,package-probe,21.5" is looked for under temperature, then package-probe_1.
    return QJsonDocument::fromJson(read_text(sensordata).toUtf8())
        .object()
        .value(QStringLiteral("temperature"))
        .toObject()
        .value(QStringLiteral("package-probe_1"))
        .toObject()
        .value(QStringLiteral("values"))
        .toArray();
}

// The value of each `Key=` line of a unit (the last one where a key repeats).
std::map<QString, QString> unit_lines(const QString& text) {
    // Sections are not kept apart: a key of [Unit] and the same key of [Service] would share one
    // entry.
    std::map<QString, QString> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only the first equals sign separates, so Environment=A=1 gives the key Environment with
        // the value A=1.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Above zero leaves out lines with no equals sign (-1), such as section headings and blank
        // lines, and lines with nothing before it (0).
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            lines[line.left(equals)] = line.mid(equals + 1);
    }
    return lines;
}

// The package and its symbols, found once; the package unpacked into a throw-away root.
class Package : public ::testing::Test {
protected:
    // Runs once for the suite. It only stores what it found, and SetUp turns a missing package or
    // a failed unpacking into a failure of each test.
    static void SetUpTestSuite() {
        deb = single_file(kPackageDir, QStringLiteral("zelvo_*.deb"));
        ddeb = single_file(kPackageDir, QStringLiteral("zelvo-dbgsym_*.ddeb"));
        root = std::make_unique<QTemporaryDir>();
        // Without a package the stored result keeps its -1, so it cannot pass for a successful
        // unpacking.
        if (!deb.isEmpty())
            unpacked =
                run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root->path()});
    }
    // Deletes the unpacked tree when the suite ends instead of leaving it to the destruction of
    // statics at exit.
    static void TearDownTestSuite() { root.reset(); }

    void SetUp() override {
        ASSERT_FALSE(deb.isEmpty()) << "no single zelvo_*.deb in " << kPackageDir.toStdString();
        ASSERT_EQ(unpacked.exit_code, 0) << unpacked.output.toStdString();
    }

    // Plain joining, so the path must begin with a slash, as an installed path does.
    static QString in_root(const QString& path) { return root->path() + path; }
    // With a single field named, dpkg-deb prints the bare value, and trimming takes off its line
    // end. Should the command fail, its error text is returned instead and does not match the
    // value a test expects.
    static QString field(const QString& package, const char* name) {
        return run_tool(QStringLiteral("dpkg-deb"),
                        {QStringLiteral("-f"), package, QLatin1String(name)})
            .output.trimmed();
    }
    // The packaged unit with ExecStart pointing into the throw-away root, as zelvo.service in
    // `dir`, for the checks that look for the binary.
    static QString unit_for_root(const QTemporaryDir& dir) {
        // Only the program's path is replaced, so the arguments after it stay as packaged. The
        // file keeps the name zelvo.service because systemd tells the type of a unit from its
        // suffix.
        QString text = read_text(in_root(QStringLiteral("/usr/lib/systemd/system/zelvo.service")));
        text.replace(QStringLiteral("ExecStart=/usr/bin/zelvo"),
                     QStringLiteral("ExecStart=") + in_root(QStringLiteral("/usr/bin/zelvo")));
        const QString path = dir.path() + QStringLiteral("/zelvo.service");
        QFile file(path);
        // A short write counts as a failure too, and the empty path tells the caller. On success
        // the file is closed as the function returns, so a tool started afterwards reads the whole
        // text.
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
            return {};
        return path;
    }

    // Shared by all tests of the suite, so a test must leave the unpacked tree as it found it or
    // later ones see the change.
    static inline QString deb;
    static inline QString ddeb;
    static inline std::unique_ptr<QTemporaryDir> root;
    static inline Tool unpacked;
};

TEST_F(Package, NamesAndFieldsAreDebians) {
    // Asked of dpkg, so that the test holds on any architecture: version 1.2.3 on amd64 must give
    // zelvo_1.2.3_amd64.deb.
    const QString arch =
        run_tool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed();
    const QString version = QStringLiteral(ZELVO_VERSION);
    EXPECT_EQ(QFileInfo(deb).fileName(), QStringLiteral("zelvo_%1_%2.deb").arg(version, arch));
    EXPECT_EQ(QFileInfo(ddeb).fileName(),
              QStringLiteral("zelvo-dbgsym_%1_%2.ddeb").arg(version, arch));
    EXPECT_EQ(field(deb, "Package"), QStringLiteral("zelvo"));
    EXPECT_EQ(field(deb, "Version"), version);
    // An exact version, since debug symbols fit only the build they were taken from.
    EXPECT_EQ(field(ddeb, "Depends"), QStringLiteral("zelvo (= %1)").arg(version));

    // Libraries come from dpkg-shlibdeps, with the versions their symbols need; what the app
    // loads at run time is listed by hand.
    const QString depends = field(deb, "Depends");
    // The open bracket and the sign are part of what is searched for, so a library listed without
    // a lowest version fails.
    for (const char* library : {"libqt6core6 (>= ", "libqt6quick6 (>= ", "libqt6network6 (>= ",
                                "libc6 (>= ", "libbox2d2 (>= ", "libsimdjson14 (>= "})
        EXPECT_TRUE(depends.contains(QLatin1String(library)))
            << library << " missing from " << depends.toStdString();
    // Compared as whole entries of the list: a plain search for qml6-module-qtquick would also be
    // satisfied by qml6-module-qtquick-shapes.
    for (const char* runtime : {"adduser", "qml6-module-qtquick", "qml6-module-qtmultimedia",
                                "qml6-module-qtquick-shapes", "libqt6opengl6"})
        EXPECT_TRUE(depends.split(QStringLiteral(", ")).contains(QLatin1String(runtime)))
            << runtime << " missing from " << depends.toStdString();

    // The control files are not part of the unpacked tree, so they are extracted separately into a
    // folder of their own.
    const QTemporaryDir control;
    ASSERT_EQ(
        run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, control.path()}).exit_code,
        0);
    // The exact text, so this is the only file marked as configuration, the kind whose local edits
    // dpkg respects on an upgrade.
    EXPECT_EQ(read_text(control.path() + QStringLiteral("/conffiles")),
              QStringLiteral("/etc/default/zelvo\n"));
    // dpkg runs these as programs, so being present is not enough.
    for (const char* script : {"postinst", "prerm", "postrm"})
        EXPECT_TRUE(
            QFileInfo(control.path() + QLatin1Char('/') + QLatin1String(script)).isExecutable())
            << script;
}

TEST_F(Package, HoldsWhatAKioskNeedsAndNothingElse) {
    const Tool listing = run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(listing.exit_code, 0) << listing.output.toStdString();

    // Mode, owner and path of every file but the folders.
    std::map<QString, QString> files;
    // A line of the listing holds mode, owner/group, size, date, time and path, in this order,
    // which puts the path in column 5. The size and date are left out because they change from
    // build to build.
    for (const QString& line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        // Only folders start with d. A symbolic link starts with l and is kept, so an unexpected
        // one shows up as a difference.
        if (!columns[0].startsWith(QLatin1Char('d')))
            files[columns[5]] = columns[0] + QLatin1Char(' ') + columns[1];
    }
    const QString file = QStringLiteral("-rw-r--r-- root/root");
    // The maps are compared whole, so a missing file, an extra one, and a wrong mode or owner each
    // fail. A new file in the package needs a line here.
    std::map<QString, QString> expected = {
        {"./usr/bin/zelvo", "-rwxr-xr-x root/root"},
        {"./usr/lib/systemd/system/zelvo.service", file},
        {"./etc/default/zelvo", file},
        {"./usr/share/applications/zelvo.desktop", file},
        {"./usr/share/icons/hicolor/scalable/apps/zelvo.svg", file},
        {"./usr/share/icons/hicolor/256x256/apps/zelvo.png", file},
        {"./usr/share/man/man1/zelvo.1.gz", file},
        {"./usr/share/doc/zelvo/copyright", file},
        {"./usr/share/doc/zelvo/changelog.gz", file},
    };
    // The metainfo is named by the AppStream id, which follows the project's domain.
    const QString metainfo = single_file(in_root(QStringLiteral("/usr/share/metainfo")),
                                         QStringLiteral("*.metainfo.xml"));
    ASSERT_FALSE(metainfo.isEmpty());
    expected[QStringLiteral("./usr/share/metainfo/") + QFileInfo(metainfo).fileName()] = file;
    EXPECT_EQ(files, expected) << listing.output.toStdString();

    // The manual page is the app's own --help.
    const Tool man = run_tool(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), in_root(QStringLiteral("/usr/share/man/man1/zelvo.1.gz"))});
    // Searched for as it stands in the page's source: the option in bold with its hyphens escaped,
    // then its parameter P in the normal face.
    EXPECT_TRUE(man.output.contains(QStringLiteral("\\fB\\-\\-udp\\-port\\fR P")))
        << man.output.toStdString();
    EXPECT_TRUE(man.output.contains(QStringLiteral(".SH FILES"))) << man.output.toStdString();
}

TEST_F(Package, BinaryIsStrippedAndItsSymbolsAreApart) {
    const QString binary = in_root(QStringLiteral("/usr/bin/zelvo"));
    const Tool sections = run_tool(QStringLiteral("readelf"), {QStringLiteral("-S"), binary});
    ASSERT_EQ(sections.exit_code, 0) << sections.output.toStdString();
    // Neither debug information nor the full symbol table may be left. The debug link that must be
    // there is the section that names the separate symbols file.
    EXPECT_FALSE(sections.output.contains(QStringLiteral(".debug_info")));
    EXPECT_FALSE(sections.output.contains(QStringLiteral(".symtab")));
    EXPECT_TRUE(sections.output.contains(QStringLiteral(".gnu_debuglink")));

    const Tool notes = run_tool(QStringLiteral("readelf"), {QStringLiteral("-n"), binary});
    // The id is caught in two parts because debug files are sorted into folders by its first two
    // digits: abcdef01 is found as ab/cdef01.debug. The package field holds the id whole, hence
    // the joining below.
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))
            .match(notes.output);
    ASSERT_TRUE(id.hasMatch()) << notes.output.toStdString();
    EXPECT_EQ(field(ddeb, "Build-Ids"), id.captured(1) + id.captured(2));

    // The symbols file, where gdb looks for it by build id, holds the debug information.
    const QTemporaryDir symbols;
    ASSERT_EQ(run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), ddeb, symbols.path()})
                  .exit_code,
              0);
    const QString debug =
        symbols.path() +
        QStringLiteral("/usr/lib/debug/.build-id/%1/%2.debug").arg(id.captured(1), id.captured(2));
    const Tool debug_sections = run_tool(QStringLiteral("readelf"), {QStringLiteral("-S"), debug});
    ASSERT_EQ(debug_sections.exit_code, 0) << debug_sections.output.toStdString();
    EXPECT_TRUE(debug_sections.output.contains(QStringLiteral(".debug_info")));
}

// Debian's own judge: no error-level tag (the package ships no overrides).
TEST_F(Package, LintianFindsNoError) {
    const Tool lintian = run_tool(QStringLiteral("lintian"), {QStringLiteral("--fail-on"),
                                                              QStringLiteral("error"), deb, ddeb});
    EXPECT_EQ(lintian.exit_code, 0) << lintian.output.toStdString();
    // Looks for the error lines themselves, besides the exit code. Without the multiline option ^
    // matches only at the start of the text, so the line break is spelled out as the other choice.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\n)E: ")).match(lintian.output).hasMatch())
        << lintian.output.toStdString();
}

// The bridge is a package of its own: its program, unit, example and page, its unit naming the
// packaged program, and no error-level tag.
TEST_F(Package, TheBridgeIsItsOwnPackage) {
    // Looked up here and not in the suite's setup, so a missing bridge package fails this test
    // alone.
    const QString bridge = single_file(kPackageDir, QStringLiteral("zelvo-bridge_*.deb"));
    ASSERT_FALSE(bridge.isEmpty())
        << "no single zelvo-bridge_*.deb in " << kPackageDir.toStdString();
    const Tool listing = run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), bridge});
    ASSERT_EQ(listing.exit_code, 0) << listing.output.toStdString();
    QStringList files;
    for (const QString& line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        if (!columns[0].startsWith(QLatin1Char('d')))
            files << columns[5];
    }
    // Sorted, so that the order inside the archive does not matter. The expected list has to be
    // kept in sorted order as well. Only paths are compared here, without modes and owners.
    files.sort();
    const QStringList expected = {
        QStringLiteral("./usr/bin/zelvo-bridge"),
        QStringLiteral("./usr/lib/systemd/system/zelvo-bridge.service"),
        QStringLiteral("./usr/share/doc/zelvo-bridge/bridge.example.json"),
        QStringLiteral("./usr/share/doc/zelvo-bridge/changelog.gz"),
        QStringLiteral("./usr/share/doc/zelvo-bridge/copyright"),
        QStringLiteral("./usr/share/man/man1/zelvo-bridge.1.gz"),
    };
    EXPECT_EQ(files, expected) << listing.output.toStdString();
    EXPECT_TRUE(field(bridge, "Depends").contains(QStringLiteral("libssl3"))); // TLS to the broker

    const QTemporaryDir unpacked_bridge;
    ASSERT_EQ(
        run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), bridge, unpacked_bridge.path()})
            .exit_code,
        0);
    const QString unit = read_text(unpacked_bridge.path() +
                                   QStringLiteral("/usr/lib/systemd/system/zelvo-bridge.service"));
    // The line break in front ties the match to the start of a line, and the space at the end asks
    // for an argument after the program.
    EXPECT_TRUE(unit.contains(QStringLiteral("\nExecStart=/usr/bin/zelvo-bridge ")))
        << unit.toStdString();
    EXPECT_TRUE(unit.contains(QStringLiteral("/usr/share/doc/zelvo-bridge/bridge.example.json")))
        << unit.toStdString();

    const Tool lintian = run_tool(QStringLiteral("lintian"),
                                  {QStringLiteral("--fail-on"), QStringLiteral("error"), bridge});
    EXPECT_EQ(lintian.exit_code, 0) << lintian.output.toStdString();
}

// The validators of the menu entry, the AppStream metainfo and the unit (with the packaged
// binary).
TEST_F(Package, ValidatorsPass) {
    // Holds the rewritten unit, so it has to live until the last validator has run.
    const QTemporaryDir dir;
    const QString unit = unit_for_root(dir);
    ASSERT_FALSE(unit.isEmpty());
    const QString metainfo = single_file(in_root(QStringLiteral("/usr/share/metainfo")),
                                         QStringLiteral("*.metainfo.xml"));
    // The name of a check is both its label in a failure and what the loop compares to find the
    // one with the extra rule.
    const struct {
        const char* check;
        QString program;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate",
         QStringLiteral("desktop-file-validate"),
         {in_root(QStringLiteral("/usr/share/applications/zelvo.desktop"))}},
        // No network in tests: the screenshot's address is not fetched.
        {"appstreamcli",
         QStringLiteral("appstreamcli"),
         {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
          metainfo}},
        {"systemd-analyze verify",
         QStringLiteral("systemd-analyze"),
         {QStringLiteral("verify"), unit}},
    };
    // The unit's Documentation= (man:zelvo(1)) is looked up among the packaged manual pages.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three validators get this environment, a copy of the test's own with the manual path
    // replaced, so the test process itself is not changed.
    env.insert(QStringLiteral("MANPATH"), in_root(QStringLiteral("/usr/share/man")));
    for (const auto& c : checks) {
        SCOPED_TRACE(c.check);
        const Tool result = run_tool(c.program, c.arguments, env);
        EXPECT_EQ(result.exit_code, 0) << result.output.toStdString();
        // For the unit, silence is required as well as success, so a warning printed along with
        // exit code 0 still fails.
        if (QLatin1String(c.check) == QLatin1String("systemd-analyze verify")) {
            EXPECT_EQ(result.output.trimmed(), QString()) << result.output.toStdString();
        }
    }
}

TEST_F(Package, UnitIsRatedOkAndRunsTheKioskAsItsUser) {
    const QString unit = in_root(QStringLiteral("/usr/lib/systemd/system/zelvo.service"));
    // Of a key that repeats only the last line is kept, so the comparison below judges that one.
    const std::map<QString, QString> lines = unit_lines(read_text(unit));
    const std::pair<const char*, const char*> wanted[] = {
        {"ExecStart", "/usr/bin/zelvo --fullscreen"},
        {"EnvironmentFile", "-/etc/default/zelvo"},
        {"User", "zelvo"},
        {"ReadWritePaths", "/var/lib/zelvo"},
        {"ProtectHome", "yes"},
        {"ProtectSystem", "strict"},
        {"NoNewPrivileges", "yes"},
        {"MemoryDenyWriteExecute", "yes"},
        {"RestrictAddressFamilies", "AF_UNIX AF_INET AF_INET6 AF_NETLINK"},
        {"SystemCallFilter", "@system-service"},
        {"WantedBy", "multi-user.target"},
    };
    for (const auto& [key, value] : wanted) {
        const auto line = lines.find(QLatin1String(key));
        // Has to stop the test: the next line reads through the iterator, which must not be the
        // end.
        ASSERT_NE(line, lines.end()) << key;
        EXPECT_EQ(line->second, QLatin1String(value)) << key;
    }

    // Offline, the unit file itself is rated, so neither a running systemd nor an installed
    // service is needed.
    const Tool security =
        run_tool(QStringLiteral("systemd-analyze"),
                 {QStringLiteral("security"), QStringLiteral("--offline=yes"), unit});
    const QRegularExpressionMatch level =
        QRegularExpression(
            QStringLiteral("Overall exposure level for zelvo.service: ([0-9.]+) (\\w+)"))
            .match(security.output);
    ASSERT_TRUE(level.hasMatch()) << security.output.toStdString();
    // A lower figure means less exposure, so this is an upper limit and 4.5 itself still passes.
    // The word beside the figure is checked on its own.
    EXPECT_LE(level.captured(1).toDouble(), 4.5) << security.output.toStdString();
    EXPECT_EQ(level.captured(2), QStringLiteral("OK"));
}

// `cmake --install --prefix P` puts the unit among P's system units and points it at P's
// binary; /usr gives the package's unit, byte for byte, and the default stays /usr/local.
TEST_F(Package, InstallPrefixDecidesTheUnitsPaths) {
    // With /usr the settings file goes to /etc, outside the prefix. In the other two cases it
    // stays below the prefix: /opt/zelvo gives /opt/zelvo/etc/default/zelvo.
    const struct {
        const char* prefix; // none: the tree's default
        const char* unit;
        const char* binary;
        const char* environment;
    } cases[] = {
        {"/usr", "/usr/lib/systemd/system/zelvo.service", "/usr/bin/zelvo", "/etc/default/zelvo"},
        {nullptr, "/usr/local/lib/systemd/system/zelvo.service", "/usr/local/bin/zelvo",
         "/usr/local/etc/default/zelvo"},
        {"/opt/zelvo", "/opt/zelvo/lib/systemd/system/zelvo.service", "/opt/zelvo/bin/zelvo",
         "/opt/zelvo/etc/default/zelvo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix ? c.prefix : "default prefix");
        const QTemporaryDir destdir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of the places files are written to, but must not appear inside
        // the unit. So files are looked for below destdir, while the paths in the unit are
        // compared without it.
        env.insert(QStringLiteral("DESTDIR"), destdir.path());
        QStringList arguments = {QStringLiteral("--install"), QStringLiteral(ZELVO_BINARY_DIR),
                                 QStringLiteral("--component"), QStringLiteral("zelvo")};
        // With no prefix the option is left out altogether, which lets the build tree's own
        // default apply.
        if (c.prefix)
            arguments << QStringLiteral("--prefix") << QLatin1String(c.prefix);
        const Tool install = run_tool(QStringLiteral("cmake"), arguments, env);
        ASSERT_EQ(install.exit_code, 0) << install.output.toStdString();

        const QString text = read_text(destdir.path() + QLatin1String(c.unit));
        const std::map<QString, QString> lines = unit_lines(text);
        // Asserted first, because at() throws on a missing key. An unreadable unit gives no lines
        // and stops here too.
        ASSERT_TRUE(lines.count(QStringLiteral("ExecStart"))) << install.output.toStdString();
        EXPECT_EQ(lines.at(QStringLiteral("ExecStart")),
                  QLatin1String(c.binary) + QStringLiteral(" --fullscreen"));
        // The dash in front tells systemd to carry on when the file does not exist.
        EXPECT_EQ(lines.at(QStringLiteral("EnvironmentFile")),
                  QLatin1Char('-') + QLatin1String(c.environment));
        EXPECT_TRUE(QFileInfo(destdir.path() + QLatin1String(c.binary)).isExecutable());
        EXPECT_TRUE(QFileInfo::exists(destdir.path() + QLatin1String(c.environment)));
        if (c.prefix && QLatin1String(c.prefix) == QLatin1String("/usr")) {
            EXPECT_EQ(text, read_text(in_root(QLatin1String(c.unit))));
        }
    }
}

// Binding to port 0 lets the system choose a free one. The probe socket closes on return, which
// releases the port for the app to bind, and 0 means that the bind failed.
quint16 free_udp_port() {
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

// The restrictions of the unit that a process can put on itself: no new privileges, and no
// memory both writable and executable (the kernel's own form of MemoryDenyWriteExecute).
void as_the_unit_restricts() {
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(kSetMdwe, kMdweRefuseExecGain, 0, 0, 0);
}

// The packaged binary from the throw-away root, offscreen, with the unit's environment and a
// data folder in a temporary home: one reading in, and it is in the state file after SIGTERM.
TEST_F(Package, PackagedAppReceivesAReadingAndSavesIt) {
    // The call gives -1 where the kernel does not know it, and the current setting, zero or more,
    // where it does.
    const bool can_deny_write_execute = ::prctl(kGetMdwe, 0, 0, 0, 0) >= 0;
    const struct {
        const char* name;
        bool restricted;
    } runs[] = {{"as packaged", false}, {"under the unit's memory and privilege rules", true}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        // Goes on with the loop instead of skipping the test, since the first run has already been
        // checked and should count.
        if (r.restricted && !can_deny_write_execute) {
            std::printf(
                "This kernel has no PR_SET_MDWE (Linux 6.3): the restricted run is left out\n");
            continue;
        }
        const quint16 port = free_udp_port();
        ASSERT_NE(port, 0);
        // As the unit sets it.
        qputenv("QV4_FORCE_INTERPRETER", "1");
        // QML code is interpreted here because compiling it at run time needs memory that becomes
        // executable, which the restricted run forbids.
        AppRun::Options packaged;
        packaged.program = in_root(QStringLiteral("/usr/bin/zelvo"));
        // Both settings bind the process that makes them and cannot be taken back, so they are
        // handed over for the child. Called here, they would bind the test process for the rest of
        // its life.
        if (r.restricted)
            packaged.in_child = as_the_unit_restricts;
        AppRun run({QStringLiteral("--udp-port"), QString::number(port)}, QString(), packaged);
        // Set only around the start of the app, so that the variable does not reach other tests or
        // the tools they run.
        qunsetenv("QV4_FORCE_INTERPRETER");
        ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
        // A datagram sent before the app has bound its port would simply be lost, so the log line
        // is waited for first.
        ASSERT_TRUE(run.wait_for("UDP server listening")) << run.output.toStdString();

        UdpPeer sensor;
        // The same sensor and value that probe_values() looks up in the saved file further down.
        ASSERT_TRUE(sensor.send("t,1,package-probe,21.5\n", port));
        ASSERT_TRUE(sensor.wait_for(1)) << run.output.toStdString();
        EXPECT_EQ(sensor.received().front().data, QByteArray("ACK\n"));
        // Lets the start finish before the signal is sent, so that it ends a running app and not
        // one still opening its scene.
        ASSERT_TRUE(run.wait_for("Opened the start scene")) << run.output.toStdString();

        ::kill(pid_t(run.app.processId()), SIGTERM);
        ASSERT_TRUE(run.app.waitForFinished(kAppWait)) << run.output.toStdString();
        // Takes in what the app wrote while shutting down, so that the messages of the checks
        // below include it.
        run.read_output();
        EXPECT_EQ(run.app.exitStatus(), QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.app.exitCode(), 0) << run.output.toStdString();

        // Read after the process has ended. Exactly one value is expected, so a reading saved
        // twice fails as well.
        EXPECT_EQ(probe_values(run.data_dir() + QStringLiteral("/sensordata.json")),
                  QJsonArray({21.5}))
            << run.output.toStdString();
    }
}

// The unit's own hardening applied by systemd, where systemd is the service manager.
TEST_F(Package, PackagedAppRunsUnderTheUnitsHardening) {
    // This folder exists only where systemd was booted as the service manager; having its tools
    // installed does not create it.
    if (!QFileInfo(QStringLiteral("/run/systemd/system")).isDir()) {
        const QString init = read_text(QStringLiteral("/proc/1/comm")).trimmed();
        GTEST_SKIP() << "systemd is not PID 1 here (PID 1 is " << init.toStdString()
                     << "), so no unit can be started; the unit's rating is checked offline";
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a system service needs root";
    // Every hardening line of the packaged unit, as properties of a transient service that runs
    // the package unpacked, with a home of its own; both lie in the build tree, since the
    // service sees no /tmp of ours.
    const QTemporaryDir service_root(QStringLiteral(ZELVO_BINARY_DIR "/package-root-XXXXXX"));
    const QTemporaryDir home(QStringLiteral(ZELVO_BINARY_DIR "/package-home-XXXXXX"));
    ASSERT_TRUE(service_root.isValid() && home.isValid());
    // Unpacked a second time because the suite's root lies in the system's temporary folder.
    const Tool unpack =
        run_tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, service_root.path()});
    ASSERT_EQ(unpack.exit_code, 0) << unpack.output.toStdString();
    const QString text =
        read_text(service_root.path() + QStringLiteral("/usr/lib/systemd/system/zelvo.service"));
    const quint16 port = free_udp_port();
    ASSERT_NE(port, 0);
    // The process id keeps two test runs on one machine from asking for the same unit name.
    const QString name =
        QStringLiteral("zelvo-package-test-%1").arg(QCoreApplication::applicationPid());
    // With --collect the unit is unloaded even after it failed, so its name does not linger. The
    // home is made writable by name because the strict ProtectSystem taken over from the unit
    // leaves the rest read-only.
    QStringList arguments = {QStringLiteral("--unit=") + name, QStringLiteral("--collect"),
                             QStringLiteral("--property=ReadWritePaths=") + home.path()};
    // What names the installed kiosk (its user, binary, environment, home and runtime folder)
    // is the test's own here.
    const QStringList not_here = {QStringLiteral("User"),
                                  QStringLiteral("ExecStart"),
                                  QStringLiteral("Environment"),
                                  QStringLiteral("EnvironmentFile"),
                                  QStringLiteral("ReadWritePaths"),
                                  QStringLiteral("Restart"),
                                  QStringLiteral("RestartSec"),
                                  QStringLiteral("RuntimeDirectory"),
                                  QStringLiteral("RuntimeDirectoryMode")};
    // A build tree in a home stays in view, as a kiosk user's home in /home does.
    const bool tree_in_home = QStringLiteral(ZELVO_BINARY_DIR)
                                  .contains(QRegularExpression(QStringLiteral("^/(home|root)/")));
    bool in_service = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Each heading sets the flag anew, so it falls again at the section after [Service]. The
        // heading itself has no equals sign and is dropped by the check below.
        if (line.startsWith(QLatin1Char('[')))
            in_service = line == QStringLiteral("[Service]");
        const QString key = line.section(QLatin1Char('='), 0, 0);
        if (!in_service || !line.contains(QLatin1Char('=')) || line.startsWith(QLatin1Char('#')) ||
            not_here.contains(key))
            continue;
        // The unit's own value would hide the program and the test's home along with the rest.
        // With tmpfs the homes appear empty instead, and the bind puts only the build tree back in
        // view.
        if (key == QStringLiteral("ProtectHome") && tree_in_home)
            arguments << QStringLiteral("--property=ProtectHome=tmpfs")
                      << QStringLiteral("--property=BindPaths=") + QStringLiteral(ZELVO_BINARY_DIR);
        else
            arguments << QStringLiteral("--property=") + line;
    }
    // A transient service does not inherit the test's environment, so what it needs is passed one
    // by one. The data folder set here is where the log and the saved readings are looked for
    // below.
    for (const QString& variable :
         {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("QT_QUICK_BACKEND=software"),
          QStringLiteral("QV4_FORCE_INTERPRETER=1"), QStringLiteral("ASAN_OPTIONS=detect_leaks=0"),
          QStringLiteral("XDG_DATA_HOME=") + home.path() + QStringLiteral("/data"),
          QStringLiteral("XDG_CONFIG_HOME=") + home.path() + QStringLiteral("/config"),
          QStringLiteral("XDG_RUNTIME_DIR=") + home.path(), QStringLiteral("HOME=") + home.path()})
        arguments << QStringLiteral("--setenv=") + variable;
    // The command comes last, since systemd-run takes what follows the program's name as the
    // program's arguments.
    arguments << service_root.path() + QStringLiteral("/usr/bin/zelvo")
              << QStringLiteral("--udp-port") << QString::number(port);
    // Success here means the service was started, not that the app is ready, hence the wait for
    // its log below.
    const Tool started = run_tool(QStringLiteral("systemd-run"), arguments);
    ASSERT_EQ(started.exit_code, 0) << started.output.toStdString();
    // The service belongs to systemd and not to this process, so it does not end with the test.
    // That is why it is stopped before the checks that could leave the test early on a missing log
    // line or answer.
    const auto stop = [&name] {
        return run_tool(QStringLiteral("systemctl"), {QStringLiteral("stop"), name});
    };

    const QString log = home.path() + QStringLiteral("/data/zelvo/logs/zelvo.log");
    // Until the log exists read_text() gives an empty string, so polling can begin at once.
    const bool listening = QTest::qWaitFor(
        [&] { return read_text(log).contains(QStringLiteral("UDP server listening")); }, kAppWait);
    if (!listening)
        stop();
    ASSERT_TRUE(listening) << read_text(log).toStdString();
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,package-probe,21.5\n", port));
    // Kept for later: the service is stopped first, and only then does a missing answer fail the
    // test.
    const bool answered = sensor.wait_for(1);
    // The command returns once the service has ended, so the saved readings can be read straight
    // after it.
    const Tool stopped = stop();
    ASSERT_TRUE(answered) << read_text(log).toStdString();
    EXPECT_EQ(stopped.exit_code, 0) << stopped.output.toStdString();
    EXPECT_EQ(probe_values(home.path() + QStringLiteral("/data/zelvo/sensordata.json")),
              QJsonArray({21.5}))
        << read_text(log).toStdString();
}

} // namespace
