/*
 * Assembles the project settings in layers, each overriding the one before: the defaults of
 * ProjectSettings, the bundled file, the optional override file, then the command line. load()
 * does the file layers through overlay() and always returns settings, reporting trouble as texts
 * in `problems`. apply_arguments() works on the object load() returned, so it must run after it,
 * and it is strict where the files are lenient: the first bad option ends it with false.
 */
#include "platform/ProjectSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Writes only the settings that the file names with the right type and leaves the others as the
// earlier layer set them. If the bundled file turns debug on and the override holds just
// "fullscreen", debug stays on. A file that cannot be used changes nothing.
void overlay(ProjectSettings& settings, const QString& path, bool must_exist,
             QStringList* problems) {
    auto note = [&](const QString& text) {
        if (problems)
            problems->append(text);
    };
    QFile file(path);
    // A missing file is a problem only for the bundled layer; the override may be absent without a
    // note.
    if (!file.exists()) {
        if (must_exist)
            note(QStringLiteral("Project settings file %1 is missing").arg(path));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        note(QStringLiteral("Project settings file %1 cannot be read").arg(path));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // An empty file fails as a parse error, and valid JSON such as an array is refused by
    // isObject().
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        note(QStringLiteral("Project settings file %1 is not a JSON object").arg(path));
        return;
    }
    const QJsonObject object = doc.object();
    auto read_bool = [&](const char* key, bool& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        // An absent key is no problem, but a JSON null is not undefined: it falls through to the
        // type check and is noted.
        if (value.isUndefined())
            return;
        // There is no conversion: 1 or "true" is noted as a problem and the earlier value stays.
        if (value.isBool())
            target = value.toBool();
        else
            note(QStringLiteral("Project setting %1 in %2 must be true or false")
                     .arg(QLatin1String(key), path));
    };
    auto read_text = [&](const char* key, QString& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        if (value.isString())
            target = value.toString();
        else
            note(QStringLiteral("Project setting %1 in %2 must be a text")
                     .arg(QLatin1String(key), path));
    };
    // Keys not listed here are ignored without a note, so a misspelled key in a file goes
    // unreported.
    read_bool("file_logging", settings.file_logging);
    read_bool("debug", settings.debug);
    read_bool("fullscreen", settings.fullscreen);
    read_text("questionnaire_primary_host", settings.questionnaire_primary_host);
    read_text("questionnaire_secondary_host", settings.questionnaire_secondary_host);
    read_text("research_host", settings.research_host);
    read_text("extra_ca_file", settings.extra_ca_file);
}

// A number option's value: finite, above 0 and at most `max`.
bool positive_number(const QString& text, double max, double& out) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The comparisons are negated so that NaN, for which both are false, is refused too; infinity
    // fails the upper bound. With a max of 86400, "86400" passes while "0" and "86400.5" do not,
    // and `out` keeps its old value on refusal.
    if (!ok || !(value > 0.0) || !(value <= max))
        return false;
    out = value;
    return true;
}

} // namespace

QString ProjectSettings::bundled_path() {
    return QStringLiteral(":/qt/qml/Zelvo/project.json");
}

ProjectSettings ProjectSettings::load(const QString& bundled_file, const QString& override_file,
                                      QStringList* problems) {
    ProjectSettings settings;
    // The order decides who wins: the override is read second, so its values replace the bundled
    // ones.
    overlay(settings, bundled_file, true, problems);
    if (!override_file.isEmpty())
        overlay(settings, override_file, false, problems);
    return settings;
}

// Expects the arguments without the program name, since the first entry is already read as an
// option. Options before a bad one stay applied: "--fullscreen --udp-port 0" returns false with
// fullscreen set. When an option is repeated, the last value wins.
bool ProjectSettings::apply_arguments(const QStringList& arguments, QString* error) {
    // Returns false itself, so a caller can store the text and leave in one statement.
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The options without a value must match exactly, so "--fullscreen=1" falls through to the
        // name check below and is refused as unknown.
        if (argument == QLatin1String("--fullscreen")) {
            fullscreen = true;
            continue;
        }
        if (argument == QLatin1String("--day-report")) {
            day_report = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Parsing goes on after this, so a bad option later in the list still makes the call
            // fail.
            help = true;
            continue;
        }
        // The options with a value: "--name value" or "--name=value".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Splits at the first equals sign: "--udp-port=9085" has it at index 10, giving the name
        // "--udp-port" and the value "9085".
        const QString name = equals < 0 ? argument : argument.left(equals);
        // Checked before a value is looked for, so a misspelled option is reported as unknown and
        // not as lacking a value. A new option with a value needs its name here and its own branch
        // below; otherwise the last branch would read it as a port.
        if (name != QLatin1String("--time-scale") && name != QLatin1String("--save-interval") &&
            name != QLatin1String("--upload-check-interval") && name != QLatin1String("--udp-port"))
            return refuse(
                QStringLiteral("Unknown option %1; zelvo --help lists the options").arg(argument));
        // Without an equals sign the next argument is taken whatever it looks like, and ++i keeps
        // the loop from reading it again as an option. "--udp-port --help" therefore tries
        // "--help" as the port and refuses it. "--udp-port=" gives an empty value, which the
        // number checks refuse.
        QString value;
        if (equals >= 0)
            value = argument.mid(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return refuse(QStringLiteral("Option %1 needs a value").arg(name));
        if (name == QLatin1String("--time-scale")) {
            // The limit appears in this call, in the message and in usage(), so a change must
            // reach all three.
            if (!positive_number(value, 100000.0, time_scale))
                return refuse(QStringLiteral("Option --time-scale needs a number above 0 and at "
                                             "most 100000, not %1")
                                  .arg(value));
        } else if (name == QLatin1String("--save-interval")) {
            if (!positive_number(value, 86400.0, save_interval))
                return refuse(QStringLiteral("Option --save-interval needs seconds above 0 and at "
                                             "most 86400, not %1")
                                  .arg(value));
        } else if (name == QLatin1String("--upload-check-interval")) {
            if (!positive_number(value, 86400.0, upload_check_interval))
                return refuse(QStringLiteral("Option --upload-check-interval needs seconds above 0 "
                                             "and at most 86400, not %1")
                                  .arg(value));
        } else {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // toUInt() already refuses "-1" and "80.5". The upper bound keeps the cast to quint16
            // exact: 65536 would wrap to 0.
            if (!ok || port == 0 || port > 65535)
                return refuse(
                    QStringLiteral("Option --udp-port needs a port from 1 to 65535, not %1")
                        .arg(value));
            udp_port = quint16(port);
        }
    }
    return true;
}

// The option names and ranges in this text are written by hand, so they must be kept in step with
// apply_arguments().
QString ProjectSettings::usage() {
    return QStringLiteral(
        "Usage: zelvo [options]\n"
        "\n"
        "  --fullscreen         cover the screen and hide the pointer (kiosk mode)\n"
        "  -h, --help           print this text and start nothing\n"
        "\n"
        "For soaks and tests (scripts/soak, tests/app):\n"
        "  --time-scale N       run the app's clock N times as fast as real time, from the\n"
        "                       start (0 < N <= 100000). Readings are stamped with it, and\n"
        "                       silences, sensor intervals, the daily upload check and the\n"
        "                       time of day on screen follow it. Frames, animations, game\n"
        "                       physics and the app's timers (silence refresh, mood checks,\n"
        "                       play-time lock, the upload check's period, --save-interval)\n"
        "                       keep real time; waits measured by the clock's ticks (the\n"
        "                       receiver's 250 ms for a line's rest, network time budgets)\n"
        "                       pass N times sooner.\n"
        "  --save-interval S    save both state files every S seconds of real time instead of\n"
        "                       the settings' save_interval_s (300 by default), off the\n"
        "                       frame loop as a go-back request does (0 < S <= 86400)\n"
        "  --upload-check-interval S\n"
        "                       look whether the daily upload is due every S seconds of real\n"
        "                       time instead of every 300 (0 < S <= 86400)\n"
        "  --udp-port P         receive sensor datagrams on UDP port P instead of 9085\n"
        "  --day-report         log one line per day of the app's clock (counted from the\n"
        "                       start): resident memory, the sizes of the state files and of\n"
        "                       the log, and the longest real time between two frames since\n"
        "                       the line before, also of those that began or ended during a\n"
        "                       save\n");
}
