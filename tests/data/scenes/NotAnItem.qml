import QtQuick

QtObject {
    objectName: "notAnItem"
}
