import QtQuick

Item {
    objectName: "sensorSettingsScreen"
}
