#include "navigation/ChartsRequest.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <algorithm>

ChartsRequest::ChartsRequest(QObject* parent) : QObject(parent) {}

void ChartsRequest::set(const QString& datatype, int dataspan_hours) {
    const QString type = datatype.isEmpty() ? QString::fromLatin1(DEFAULT_TYPE) : datatype;
    const int hours = std::max(dataspan_hours, 0);
    if (type == m_datatype && hours == m_dataspan_hours)
        return;
    m_datatype = type;
    m_dataspan_hours = hours;
    emit request_changed();
}

bool ChartsRequest::open(const QString& datatype, int dataspan_hours, SceneSwitcher* switcher) {
    set(datatype, dataspan_hours);
    const QString scene = QString::fromLatin1(SCENE);
    const std::string path = to_std(SceneSwitcher::scene_path(scene));
    if (switcher && switcher->change_scene(scene)) {
        Log::info("User changed to scene: " + path);
        return true;
    }
    Log::error("Could not open scene: " + path);
    take();
    return false;
}

ChartsRequest::Taken ChartsRequest::take() {
    Taken taken{m_datatype, m_dataspan_hours};
    set(QString(), 0);
    return taken;
}
