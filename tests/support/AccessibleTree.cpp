/*
 * Reads and operates another process's interface through libatspi. A walk from the application's
 * root turns each accessible into an Object, a snapshot of its strings, state and action names
 * plus a handle to the live accessible. Searches and waits repeat that walk, while the static
 * functions go back through the handle to act or to read values and text. The libatspi connection
 * must be set up before any of this is called.
 */
#include "support/AccessibleTree.h"

#include "support/Waits.h"

#include <QTest>

#include <atspi/atspi.h>

namespace {
// Takes over the reference the caller received, without adding one. The deleter tests for null
// because shared_ptr runs a custom deleter even on a null pointer, and g_object_unref does not
// accept null.
std::shared_ptr<_AtspiAccessible> own(AtspiAccessible* object) {
    return std::shared_ptr<_AtspiAccessible>(object, [](AtspiAccessible* o) {
        if (o)
            g_object_unref(o);
    });
}

// Copies a string that libatspi allocated and frees the original, so callers must not use the
// pointer afterwards. Null, as a failed call gives, becomes an empty string.
QString take(gchar* text) {
    const QString result = QString::fromUtf8(text ? text : "");
    g_free(text);
    return result;
}

// Each property is a separate query, and errors are dropped: a string that cannot be read stays
// empty, and without a state set the object counts as not showing.
AccessibleTree::Object describe(const std::shared_ptr<_AtspiAccessible>& handle) {
    AccessibleTree::Object object;
    object.handle = handle;
    AtspiAccessible* a = handle.get();
    object.role = take(atspi_accessible_get_role_name(a, nullptr));
    object.name = take(atspi_accessible_get_name(a, nullptr));
    object.description = take(atspi_accessible_get_description(a, nullptr));
    if (AtspiStateSet* states = atspi_accessible_get_state_set(a)) {
        object.showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        g_object_unref(states);
    }
    if (AtspiAction* action = atspi_accessible_get_action_iface(a)) {
        const gint count = atspi_action_get_n_actions(action, nullptr);
        // Names are appended in index order, empty ones included, because do_action() uses a
        // name's position in this list as its AT-SPI index.
        for (gint i = 0; i < count; ++i)
            object.actions << take(atspi_action_get_action_name(action, i, nullptr));
        g_object_unref(action);
    }
    return object;
}

// Adds a node's descendants but not the node itself, each parent ahead of its children: a panel
// holding a button, followed by a label, gives panel, button, label. A failed count is negative
// and simply ends the branch.
void visit(const std::shared_ptr<_AtspiAccessible>& node,
           std::vector<AccessibleTree::Object>& into) {
    const gint count = atspi_accessible_get_child_count(node.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
        auto child = own(atspi_accessible_get_child_at_index(node.get(), i, nullptr));
        // An object can vanish between the count and this fetch, so a null child is skipped and
        // its siblings are still read.
        if (!child)
            continue;
        into.push_back(describe(child));
        visit(child, into);
    }
}
} // namespace

std::optional<AccessibleTree> AccessibleTree::find_application(const QString& app_name) {
    std::shared_ptr<_AtspiAccessible> found;
    (void)QTest::qWaitFor(
        [&] {
            auto desktop = own(atspi_get_desktop(0));
            // The desktop's children are cached from the registry's events; ask it afresh, so
            // an event missed on a busy machine does not hide the app for good.
            atspi_accessible_clear_cache(desktop.get());
            const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
            // Stops at the first match, so if two applications share the name, the one listed
            // earlier is used.
            for (gint i = 0; i < count && !found; ++i) {
                auto app = own(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
                // An app serves its tree once its window is up: wait for that, not only its name.
                if (app && take(atspi_accessible_get_name(app.get(), nullptr)) == app_name &&
                    atspi_accessible_get_child_count(app.get(), nullptr) > 0)
                    found = app;
            }
            return bool(found);
        },
        kAppWait);
    if (!found)
        return std::nullopt;
    return AccessibleTree(found);
}

std::vector<AccessibleTree::Object> AccessibleTree::objects() const {
    // The app's tree changes with every screen; a cached child list would be the last screen's.
    atspi_accessible_clear_cache(m_app.get());
    std::vector<Object> all;
    visit(m_app, all);
    return all;
}

std::vector<AccessibleTree::Object> AccessibleTree::showing(const QStringList& roles) const {
    std::vector<Object> result;
    // objects() returns a fresh vector that lives until the loop ends, so its elements can be
    // moved out instead of copied.
    for (Object& object : objects())
        if (object.showing && roles.contains(object.role))
            result.push_back(std::move(object));
    return result;
}

std::optional<AccessibleTree::Object> AccessibleTree::find(const QString& role,
                                                           const QString& name) const {
    // Role and name must match exactly, including case. Hidden objects are passed over, and of
    // several matches the first in depth-first order wins.
    for (Object& object : objects())
        if (object.showing && object.role == role && object.name == name)
            return std::move(object);
    return std::nullopt;
}

std::optional<AccessibleTree::Object> AccessibleTree::wait_for(const QString& role,
                                                               const QString& name) const {
    std::optional<Object> found;
    (void)QTest::qWaitFor(
        [&] {
            // Each attempt walks the whole tree again and overwrites the last result, so a timeout
            // leaves this empty. The returned Object is a snapshot and does not follow later
            // changes.
            found = find(role, name);
            return found.has_value();
        },
        kAppWait);
    return found;
}

QStringList AccessibleTree::showing_texts() const {
    QStringList texts;
    for (const Object& object : objects()) {
        if (!object.showing)
            continue;
        if (object.role == QLatin1String("label") || object.role == QLatin1String("static"))
            texts << object.name;
        // Asked of every showing object whatever its role, so a label that also serves the text
        // interface contributes both its name and its text.
        const QString own_text = text(object);
        if (!own_text.isEmpty())
            texts << own_text;
    }
    return texts;
}

bool AccessibleTree::do_action(const Object& object, const QString& action) {
    // The position in the snapshot is the action's index: with the actions "SetFocus" and "Press",
    // "Press" gives 1. A name that is not listed gives -1 and no action is sent.
    const qsizetype index = object.actions.indexOf(action);
    AtspiAction* iface = atspi_accessible_get_action_iface(object.handle.get());
    if (index < 0 || !iface)
        return false;
    GError* error = nullptr;
    const gboolean done = atspi_action_do_action(iface, gint(index), &error);
    g_clear_error(&error);
    g_object_unref(iface);
    return done;
}

// Empty when the object has no value interface. The numbers are queried now through the handle, so
// they can be newer than the rest of the snapshot.
std::optional<AccessibleTree::Value> AccessibleTree::value(const Object& object) {
    AtspiValue* iface = atspi_accessible_get_value_iface(object.handle.get());
    if (!iface)
        return std::nullopt;
    Value v;
    v.minimum = atspi_value_get_minimum_value(iface, nullptr);
    v.maximum = atspi_value_get_maximum_value(iface, nullptr);
    v.current = atspi_value_get_current_value(iface, nullptr);
    v.step = atspi_value_get_minimum_increment(iface, nullptr);
    g_object_unref(iface);
    return v;
}

bool AccessibleTree::set_value(const Object& object, double value) {
    AtspiValue* iface = atspi_accessible_get_value_iface(object.handle.get());
    if (!iface)
        return false;
    GError* error = nullptr;
    // The result tells whether the call succeeded, not which value the app settled on; read
    // value() again to learn that.
    const gboolean done = atspi_value_set_current_value(iface, value, &error);
    g_clear_error(&error);
    g_object_unref(iface);
    return done;
}

QString AccessibleTree::text(const Object& object) {
    AtspiText* iface = atspi_accessible_get_text_iface(object.handle.get());
    if (!iface)
        return {};
    // From offset 0 to -1, which means the end, so the whole text is fetched.
    const QString result = take(atspi_text_get_text(iface, 0, -1, nullptr));
    g_object_unref(iface);
    return result;
}
