#include "platform/ProjectSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void overlay(ProjectSettings& settings, const QString& path, bool must_exist,
             QStringList* problems) {
    auto note = [&](const QString& text) {
        if (problems)
            problems->append(text);
    };
    QFile file(path);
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
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        note(QStringLiteral("Project settings file %1 is not a JSON object").arg(path));
        return;
    }
    const QJsonObject object = doc.object();
    auto read_bool = [&](const char* key, bool& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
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
    read_bool("file_logging", settings.file_logging);
    read_bool("debug", settings.debug);
    read_bool("fullscreen", settings.fullscreen);
    read_text("questionnaire_primary_host", settings.questionnaire_primary_host);
    read_text("questionnaire_secondary_host", settings.questionnaire_secondary_host);
    read_text("research_host", settings.research_host);
    read_text("extra_ca_file", settings.extra_ca_file);
}

} // namespace

QString ProjectSettings::bundled_path() {
    return QStringLiteral(":/qt/qml/Zelvo/project.json");
}

ProjectSettings ProjectSettings::load(const QString& bundled_file, const QString& override_file,
                                      QStringList* problems) {
    ProjectSettings settings;
    overlay(settings, bundled_file, true, problems);
    if (!override_file.isEmpty())
        overlay(settings, override_file, false, problems);
    return settings;
}

bool ProjectSettings::apply_arguments(const QStringList& arguments, QString* error) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--fullscreen")) {
            fullscreen = true;
            continue;
        }
        if (error)
            *error =
                QStringLiteral("Unknown option %1; the only option is --fullscreen").arg(argument);
        return false;
    }
    return true;
}
