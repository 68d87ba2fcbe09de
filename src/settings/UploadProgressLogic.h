#pragma once

#include "singletons/StoreComponent.h"

#include <QtQml/qqmlregistration.h>

// The logic of the upload's progress overlay (objects/UploadProgressRoot.qml): while shown, the
// bar estimates from the progress record how far the current file has got, at the speed the
// last successful upload measured.
class UploadProgressLogic : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown WRITE set_shown NOTIFY shown_changed)
    Q_PROPERTY(double value READ value NOTIFY value_changed)
public:
    explicit UploadProgressLogic(QObject* parent = nullptr);

    void process(double delta) override;
    // Only hides the overlay; the upload goes on.
    Q_INVOKABLE void _on_abort() { set_shown(false); }

    bool shown() const { return m_shown; }
    void set_shown(bool shown);
    // The bar, 0 to 100; 0 each time the overlay is shown.
    double value() const { return m_value; }

signals:
    void shown_changed();
    void value_changed();

private:
    void on_start() override {}
    void list_missing(std::vector<const char*>& missing) const override;
    void set_value(double value);

    bool m_shown = false;
    double m_value = 0.0;
};
