import QtQuick
import Zelvo

Item {
    id: root
    objectName: "playScreen"
    // Switches away, keeps using its own screen, then switches once more from the same handler.
    MouseArea {
        objectName: "selfSwitch"
        x: 0
        y: 200
        width: 200
        height: 100
        onClicked: {
            Navigation.open("Monitor")
            width = width + 1
            root.visible = false
            Navigation.open("AppSettings")
        }
    }
}
