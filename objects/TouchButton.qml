import QtQuick

// A large text (and optional icon) button for fingers: at least 48 px high, dimmed when
// disabled. `clicked` fires on a tap that starts and ends on the button.
Rectangle {
    id: button

    property real u: 1
    property string text
    property url icon
    property color baseColor: "#4f8a5b"
    property color textColor: "#ffffff"
    property real fontSize: 20 * u
    signal clicked()

    implicitWidth: Math.max(48 * u, content.implicitWidth + 32 * u)
    implicitHeight: Math.max(48, 56 * u)
    radius: 12 * u
    color: !enabled ? "#5a5552" : touch.pressed ? Qt.darker(baseColor, 1.25) : baseColor
    border.color: Qt.darker(color, 1.3)
    border.width: Math.max(1, u)
    opacity: enabled ? 1.0 : 0.6

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (button.enabled) button.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8 * button.u
        Image {
            visible: String(button.icon) !== ""
            source: button.icon
            width: visible ? 32 * button.u : 0
            height: width
            sourceSize.width: width
            sourceSize.height: height
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            visible: text !== ""
            color: button.enabled ? button.textColor : "#b8b2ad"
            font.pixelSize: button.fontSize
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
