#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The environment of the app run as a process by a test or a bench: this one's, with the
// offscreen platform, the software renderer and the XDG directories under `home`.
inline QProcessEnvironment app_environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

// Adds or replaces variables given as "NAME=value".
inline void insert_variables(QProcessEnvironment& env, const QStringList& variables) {
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        env.insert(variable.left(equals), variable.mid(equals + 1));
    }
}
