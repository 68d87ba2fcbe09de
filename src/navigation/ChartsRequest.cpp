/*
 * Holds one pending request: set fills in defaults and signals only when something changed, and
 * take copies the values before resetting them, so a second take yields just the defaults.
 */
#include "navigation/ChartsRequest.h"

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

ChartsRequest::Taken ChartsRequest::take() {
    Taken taken{m_datatype, m_dataspan_hours};
    set(QString(), 0);
    return taken;
}
