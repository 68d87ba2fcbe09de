#include "platform/SceneSwitcher.h"

#include "platform/Log.h"
#include "platform/LogicComponent.h"
#include "platform/Text.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

SceneSwitcher::SceneSwitcher(QQmlEngine& engine, QQuickItem* container, QObject* parent)
    : QObject(parent), m_engine(engine) {
    // The screens import the app's module from the resources; Qt 6.4 does not look there
    // by itself.
    m_engine.addImportPath(QString::fromLatin1(MODULE_IMPORT_PATH));
    set_container(container);
}

SceneSwitcher::~SceneSwitcher() {
    for (const QPointer<QQuickItem>& screen : m_retired)
        delete screen.data();
    delete m_screen.data();
}

QUrl SceneSwitcher::scene_url(const QString& name) const {
    return m_base_url.resolved(QUrl(name + QStringLiteral(".qml")));
}

QString SceneSwitcher::scene_path(const QString& name) {
    return QString::fromLatin1(DEFAULT_BASE_URL) + name + QStringLiteral(".qml");
}

QString SceneSwitcher::go_back_target(const QString& from) const {
    const auto route = m_routes.constFind(from);
    return route == m_routes.constEnd() ? QString() : route->to;
}

QQuickItem* SceneSwitcher::current_screen() const {
    return m_screen.data();
}

void SceneSwitcher::set_container(QQuickItem* container) {
    if (m_container == container)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    if (container) {
        connect(container, &QQuickItem::widthChanged, this, &SceneSwitcher::fit_to_container);
        connect(container, &QQuickItem::heightChanged, this, &SceneSwitcher::fit_to_container);
        if (m_screen)
            m_screen->setParentItem(container);
        fit_to_container();
    }
    emit container_changed();
}

void SceneSwitcher::fit_to_container() {
    if (m_screen && m_container) {
        m_screen->setPosition(QPointF(0, 0));
        m_screen->setSize(m_container->size());
    }
}

bool SceneSwitcher::change_scene(const QString& name) {
    if (m_switching) {
        // A screen that switches while it is being created would leave two screens shown.
        Log::warning(
            sformat("Scene %s asked for while another scene was opening", to_std(name).c_str()));
        return false;
    }
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        Log::warning(sformat("Not a scene name: '%s'", to_std(name).c_str()));
        return false;
    }
    const QUrl url = scene_url(name);
    m_switching = true;
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    QObject* object = component.isReady() ? component.beginCreate(m_engine.rootContext()) : nullptr;
    auto* screen = qobject_cast<QQuickItem*>(object);
    if (screen) {
        QQmlEngine::setObjectOwnership(screen, QQmlEngine::CppOwnership);
        // Parent first, so that the definition's bindings see the screen's real size.
        screen->setParentItem(m_container);
        if (m_container)
            screen->setSize(m_container->size());
        component.completeCreate();
    } else if (object) {
        component.completeCreate();
        delete object;
        Log::warning(sformat("Scene %s is not a visual item", to_std(url.toString()).c_str()));
    }
    m_switching = false;

    if (!screen || component.isError()) {
        for (const QQmlError& error : component.errors())
            Log::warning(to_std(error.toString()));
        if (component.status() == QQmlComponent::Loading)
            Log::warning(sformat("Scene %s did not load at once", to_std(url.toString()).c_str()));
        if (screen)
            retire(screen);
        return false;
    }

    if (m_screen)
        retire(m_screen.data());
    m_screen = screen;
    fit_to_container();
    m_current_name = name;
    emit scene_changed();
    return true;
}

void SceneSwitcher::go_back() {
    const auto route = m_routes.constFind(m_current_name);
    if (route == m_routes.constEnd())
        return;
    if (!change_scene(route->to))
        Log::error(route->failure_line);
}

namespace {

// Every logic component of a screen: its objects, and the items a Repeater or a view made, which
// are no QObject children of the screen.
void leave(QObject* object) {
    if (auto* component = qobject_cast<LogicComponent*>(object))
        component->leave_screen();
    for (QObject* child : object->children())
        leave(child);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != object)
                leave(child);
}

} // namespace

void SceneSwitcher::retire(QQuickItem* screen) {
    screen->setVisible(false);
    // Also ends a press on it: a control held down (a stepping spin box) lets go.
    screen->setEnabled(false);
    // Stop the screen at once: the rest of this frame and every frame until the deferred
    // delete must not run its components.
    leave(screen);
    std::erase_if(m_retired, [](const QPointer<QQuickItem>& item) { return item.isNull(); });
    m_retired.emplace_back(screen);
    screen->deleteLater();
}
