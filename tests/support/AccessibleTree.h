#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct _AtspiAccessible;

// What a screen reader reads of an app: its accessible objects as the accessibility bus serves
// them. Every read asks the app again, so a tree read after a screen change is the new screen's.
class AccessibleTree {
public:
    struct Object {
        std::shared_ptr<_AtspiAccessible> handle;
        QString role;
        QString name;
        QString description;
        bool showing = false;
        QStringList actions;
    };

    // The app registered on the bus under `app_name`, once it is there (bounded by kAppWait).
    static std::optional<AccessibleTree> find_application(const QString& app_name);

    // Every object below the app, depth first.
    std::vector<Object> objects() const;
    // The showing objects whose role is one of `roles` (AT-SPI role names: "push button"…).
    std::vector<Object> showing(const QStringList& roles) const;
    // The first showing object with this role and name.
    std::optional<Object> find(const QString& role, const QString& name) const;
    // Waits (bounded by kAppWait) until an object with this role and name shows.
    std::optional<Object> wait_for(const QString& role, const QString& name) const;

    // The texts a person reads: the names of showing labels and the text of showing text objects.
    QStringList showing_texts() const;

    static bool do_action(const Object& object, const QString& action);
    struct Value {
        double minimum = 0;
        double maximum = 0;
        double current = 0;
        double step = 0;
    };
    static std::optional<Value> value(const Object& object);
    static bool set_value(const Object& object, double value);
    static QString text(const Object& object);

private:
    explicit AccessibleTree(std::shared_ptr<_AtspiAccessible> app) : m_app(std::move(app)) {}
    std::shared_ptr<_AtspiAccessible> m_app;
};
