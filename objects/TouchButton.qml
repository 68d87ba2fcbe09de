import QtQuick
import Zelvo

// A large text (and optional icon) button for fingers: at least 48 px high, dimmed when
// disabled. `kind` says what a press does: "action" confirms or starts, "danger" removes or
// harms (red), "plain" neither. `clicked` fires on a tap that starts and ends on the button.
Rectangle {
    id: button

    property real u: 1
    property string text
    property url icon
    property string kind: "action"
    readonly property color baseColor: kind === "danger" ? Theme.danger
                                     : kind === "plain" ? Theme.plain : Theme.action
    readonly property color pressedColor: kind === "danger" ? Theme.dangerPressed
                                        : kind === "plain" ? Theme.plainPressed : Theme.actionPressed
    readonly property color textColor: kind === "plain" ? Theme.ink : Theme.inkOnDark
    property real fontSize: Theme.fontBody * u
    signal clicked()

    implicitWidth: Math.max(Theme.touchTarget * u, content.implicitWidth + 2 * Theme.radius * u)
    implicitHeight: Math.max(48, Theme.touchTarget * u)
    radius: Theme.radiusSmall * u
    color: !enabled ? Theme.disabled : touch.pressed ? pressedColor : baseColor
    border.color: kind === "plain" ? Theme.cardEdge : color
    border.width: Math.max(1, Theme.edge * u / 2)

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (button.enabled) button.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: Theme.spacing * button.u
        Image {
            visible: String(button.icon) !== ""
            source: button.icon
            width: visible ? Theme.stateIcon * button.u : 0
            height: width
            sourceSize.width: width
            sourceSize.height: height
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "label"
            text: button.text
            visible: text !== ""
            color: button.enabled ? button.textColor : Theme.inkFaint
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
