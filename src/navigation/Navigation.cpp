/*
 * Passes screen changes on to the switcher, relays its signals and logs how each opening by name
 * ended. A chart opening stores its request before the switch, because the new screen may take it
 * while it is being created.
 */
#include "navigation/Navigation.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/DataStore.h"

Navigation::Navigation(SceneSwitcher& switcher, DataStore& store, QObject* parent)
    : QObject(parent), m_switcher(switcher), m_store(&store) {
    connect(&switcher, &SceneSwitcher::scene_changed, this, &Navigation::scene_changed);
    connect(&switcher, &SceneSwitcher::container_changed, this, &Navigation::container_changed);
}

void Navigation::log_opening(const QString& name, bool opened) {
    const std::string path = to_std(SceneSwitcher::scene_path(name));
    if (opened)
        Log::info("User changed to scene: " + path);
    else
        Log::error("Could not open scene: " + path);
}

bool Navigation::open(const QString& name) {
    // The switcher keeps the asking screen alive until control is back in the event loop.
    const bool opened = m_switcher.change_scene(name);
    log_opening(name, opened);
    return opened;
}

bool Navigation::open_charts(const QString& datatype, int dataspan_hours) {
    m_charts_request.set(datatype, dataspan_hours);
    if (open(QString::fromLatin1(CHARTS_SCENE)))
        return true;
    // Taking the request and dropping the result puts back the default type and 0 hours, so a
    // later opening by name does not inherit the failed one.
    m_charts_request.take();
    return false;
}

void Navigation::go_back() {
    // The screen being left may hold changes.
    if (m_store)
        m_store->save_state_to_files();
    m_switcher.go_back();
}
