#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <QHash>

#include <string>
#include <vector>

class QQmlEngine;

// Shows exactly one screen at a time. A screen is a QML definition loaded by name from the
// scenes folder; it fills the container item and replaces the whole previous screen. On failure
// the current screen stays.
//
// The previous screen may be the one asking for the switch (a button's handler), so it cannot
// be deleted at once: it is hidden and disabled, its logic components leave it right away
// (LogicComponent::leave_screen: their frames, timers and the QML timers and animations
// registered with them stop), and it is deleted once control is back in the event loop.
class SceneSwitcher : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DEFAULT_BASE_URL = "qrc:/qt/qml/Zelvo/scenes/";
    static constexpr const char* MODULE_IMPORT_PATH = "qrc:/qt/qml";

    // Where the go-back request leads from a screen, and the error line when that fails.
    struct GoBackRoute {
        QString to;
        std::string failure_line;
    };
    using GoBackRoutes = QHash<QString, GoBackRoute>;

    explicit SceneSwitcher(QQmlEngine& engine, QQuickItem* container = nullptr,
                           QObject* parent = nullptr);
    ~SceneSwitcher() override;

    // Where the definitions are looked up; tests point this at a folder of their own.
    void set_base_url(const QUrl& base_url) { m_base_url = base_url; }
    QUrl base_url() const { return m_base_url; }
    QUrl scene_url(const QString& name) const;
    // The definition's path as the logs name it.
    static QString scene_path(const QString& name);
    // The app's screens hand their routes over; a screen without one has no way back.
    void set_go_back_routes(GoBackRoutes routes) { m_routes = std::move(routes); }
    // The screen the go-back request leads to from `from`; empty for none.
    QString go_back_target(const QString& from) const;

    // Screens never reach the switcher: they ask the navigation, which logs and saves.
    bool change_scene(const QString& name);
    // Only through the navigation's go-back, which saves first.
    void go_back();
    // True while a screen is being created: a switch asked for then is refused.
    bool is_switching() const { return m_switching; }

    QString current_scene() const { return m_current_name; }
    QQuickItem* current_screen() const;
    QQuickItem* container() const { return m_container; }
    void set_container(QQuickItem* container);

signals:
    void scene_changed();
    void container_changed();

private:
    void retire(QQuickItem* screen);
    void fit_to_container();

    QQmlEngine& m_engine;
    QPointer<QQuickItem> m_container;
    QUrl m_base_url{QString::fromLatin1(DEFAULT_BASE_URL)};
    QPointer<QQuickItem> m_screen;
    std::vector<QPointer<QQuickItem>> m_retired;
    QString m_current_name;
    GoBackRoutes m_routes;
    bool m_switching = false;
};
