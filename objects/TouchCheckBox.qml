import QtQuick
import Zelvo

// A check box for fingers: a box and its text, the whole row tappable. It shows `checked`
// (held by its owner) and reports a tap with toggled(newState). Its text wraps to the width
// it is given.
Item {
    id: check

    property real u: 1
    property bool checked: false
    property string text
    signal toggled(bool checked)

    implicitWidth: box.width + row.spacing + label.implicitWidth
    implicitHeight: Math.max(48, Theme.touchTarget * u, label.height)

    // A screen reader's focus, or Tab, reaches it; the page scrolls it into sight.
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (check.enabled) check.toggled(!check.checked)
    Accessible.onPressAction: if (check.enabled) check.toggled(!check.checked)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.margin * check.u
        Rectangle {
            id: box
            objectName: "box"
            anchors.verticalCenter: parent.verticalCenter
            width: 40 * check.u
            height: width
            radius: Theme.radiusSmall * check.u
            color: !check.enabled ? Theme.well : check.checked ? Theme.action : Theme.field
            border.color: check.checked && check.enabled ? Theme.actionPressed : Theme.inkSoft
            border.width: Math.max(2, Theme.edge * check.u)
            Text {
                anchors.centerIn: parent
                text: "✓"
                visible: check.checked
                color: check.enabled ? Theme.inkOnDark : Theme.inkFaint
                font.pixelSize: Theme.fontTitle * check.u
                font.bold: true
            }
        }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: check.width > 0 ? check.width - box.width - row.spacing : implicitWidth
            text: check.text
            wrapMode: Text.WordWrap
            color: check.enabled ? Theme.ink : Theme.inkFaint
            font.pixelSize: Theme.fontBody * check.u
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: check.enabled
        onClicked: check.toggled(!check.checked)
    }
}
