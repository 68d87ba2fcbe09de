import QtQuick

// A check box for fingers: a 40 px box and its text, the whole row tappable. It shows
// `checked` (held by its owner) and reports a tap with toggled(newState).
Item {
    id: check

    property real u: 1
    property bool checked: false
    property string text
    property color textColor: "#dddddd"
    signal toggled(bool checked)

    implicitWidth: row.implicitWidth + 8 * u
    implicitHeight: Math.max(48, 56 * u)
    opacity: enabled ? 1.0 : 0.55

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (check.enabled) check.toggled(!check.checked)
    Accessible.onPressAction: if (check.enabled) check.toggled(!check.checked)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12 * check.u
        Rectangle {
            objectName: "box"
            width: 40 * check.u
            height: width
            radius: 8 * check.u
            color: check.checked ? "#4f8a5b" : "#2a2623"
            border.color: check.checked ? "#8fd19e" : "#8a837d"
            border.width: Math.max(2, 2 * check.u)
            Text {
                anchors.centerIn: parent
                text: "✓"
                visible: check.checked
                color: "#ffffff"
                font.pixelSize: 28 * check.u
                font.bold: true
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: check.text
            color: check.enabled ? check.textColor : "#878787"
            font.pixelSize: 19 * check.u
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: check.enabled
        onClicked: check.toggled(!check.checked)
    }
}
