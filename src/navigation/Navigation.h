#pragma once

#include "navigation/ChartsRequest.h"
#include "platform/SceneSwitcher.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DataStore;

// How a screen opens another screen and goes back. Screens ask here by name (the history
// screen with its chart type and span); they never hold the switcher. An opening leaves the
// user's line in the log; going back saves both state files first, whoever asked (the Back or
// Escape key, an on-screen back control), then follows the switcher's routes.
class Navigation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString current_scene READ current_scene NOTIFY scene_changed)
    // Where the screens are placed: the shell's stage.
    Q_PROPERTY(QQuickItem* container READ container WRITE set_container NOTIFY container_changed)
    // What the history screen was opened for; the screen takes it once when it starts.
    Q_PROPERTY(ChartsRequest* charts_request READ charts_request CONSTANT)
public:
    static constexpr const char* CHARTS_SCENE = "Charts";

    Navigation(SceneSwitcher& switcher, DataStore& store, QObject* parent = nullptr);

    // Opens the screen; false (with an error line) when it did not open.
    Q_INVOKABLE bool open(const QString& name);
    // Opens the history of `datatype` (empty: the default) over `dataspan_hours` (0: the screen
    // waits for the first choice). A failed opening withdraws the request.
    Q_INVOKABLE bool open_charts(const QString& datatype, int dataspan_hours);
    // Saves, then leads to the screen above the current one; stays, with an error line, when
    // that screen does not open.
    Q_INVOKABLE void go_back();

    // The line an opening asked for by the user leaves.
    static void log_opening(const QString& name, bool opened);

    QString current_scene() const { return m_switcher.current_scene(); }
    QQuickItem* container() const { return m_switcher.container(); }
    void set_container(QQuickItem* container) { m_switcher.set_container(container); }
    ChartsRequest* charts_request() { return &m_charts_request; }
    // True while a screen is being created (its components start then).
    bool is_switching() const { return m_switcher.is_switching(); }

signals:
    void scene_changed();
    void container_changed();

private:
    SceneSwitcher& m_switcher;
    QPointer<DataStore> m_store;
    ChartsRequest m_charts_request;
};
