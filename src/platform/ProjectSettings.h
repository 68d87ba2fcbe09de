#pragma once

#include <QString>
#include <QStringList>

// How this installation is deployed: read once at start from the bundled project.json, then
// overlaid member by member by a project.json in the per-user config directory. Never written
// by the app, and not part of the household's settings record.
struct ProjectSettings {
    bool file_logging = true;
    // Kiosk mode: the window covers the screen and the pointer is hidden.
    bool fullscreen = false;
#ifdef ZELVO_DEBUG_BUILD
    bool debug = true;
#else
    bool debug = false;
#endif
    QString questionnaire_primary_host;
    QString questionnaire_secondary_host;
    QString research_host;
    QString extra_ca_file;

    // For soaks and crash tests; from the command line only (usage() explains them).
    // The app's clock runs this many times as fast as real time.
    double time_scale = 1.0;
    // Seconds between periodic saves of both state files; 0: the settings' save_interval_s.
    double save_interval = 0.0;
    // Seconds between the daily upload's checks; 0: the store's own (300).
    double upload_check_interval = 0.0;
    // The sensor port; 0: the receiver's own.
    quint16 udp_port = 0;
    // One log line of figures per day of the app's clock.
    bool day_report = false;
    // --help: print usage() and start nothing.
    bool help = false;

    static QString bundled_path();

    // Problems (unreadable or malformed files, wrong member kinds) are collected in `problems`
    // for the caller to log once logging is set up; defaults stay in force for those members.
    static ProjectSettings load(const QString& bundled_file, const QString& override_file,
                                QStringList* problems = nullptr);

    // The command line (without the program name) over the files; an unknown option or a bad
    // value is refused with a message for the user.
    bool apply_arguments(const QStringList& arguments, QString* error = nullptr);
    // What --help prints.
    static QString usage();
};
