import QtQuick

Item {
    objectName: "appSettingsScreen"
}
