#pragma once

#include "platform/LogicComponent.h"
#include "singletons/DataStore.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A logic component that reads or writes the household's records: the store is one more
// service it cannot start without.
class StoreComponent : public LogicComponent {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(
        DataStore* data_store READ data_store WRITE set_data_store NOTIFY services_changed REQUIRED)
public:
    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store) {
        if (store == m_store)
            return;
        m_store = store;
        emit services_changed();
    }

protected:
    StoreComponent(const char* name, Frames frames, QObject* parent)
        : LogicComponent(name, frames, parent) {}

    void list_missing(std::vector<const char*>& missing) const override {
        LogicComponent::list_missing(missing);
        if (!m_store)
            missing.push_back("data store");
    }

    QPointer<DataStore> m_store;
};
