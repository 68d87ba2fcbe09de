import QtQuick
import Zelvo

// The round back button of a screen's header: the same saving go-back as the Back key.
Rectangle {
    id: back

    property real u: 1

    objectName: "BackButton"
    width: 64 * u
    height: width
    radius: width / 2
    color: touch.pressed ? Theme.cardPressed : Theme.card
    border.color: Theme.cardEdge
    border.width: Math.max(1, Theme.edge * u)
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Back")
    Accessible.onPressAction: Navigation.go_back()

    Image {
        anchors.centerIn: parent
        width: 40 * back.u
        height: width
        source: Theme.assets + "icons/back.png"
        sourceSize.width: width
        sourceSize.height: height
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: Navigation.go_back()
    }
}
