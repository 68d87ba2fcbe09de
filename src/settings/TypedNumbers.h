#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A number a person typed into a spin box, read in the interface's language ("19,5" in
// Finnish), a point accepted too, since a keyboard may offer only that; spaces and a unit
// after the number are ignored. NaN for anything else.
namespace TypedNumbers {
double number_from_text(const QString& text);
} // namespace TypedNumbers

class TypedNumbersQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TypedNumbers)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double number_from_text(const QString& text) const {
        return TypedNumbers::number_from_text(text);
    }
};
