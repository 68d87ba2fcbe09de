import QtQuick
import Zelvo

// A modal message over the whole screen, centred: a title, a text and one or two buttons.
// Nothing under it takes a touch while it is open. `confirmKind` is "danger" where confirming
// removes something, so that button is red and the way out is not.
// A screen reader meets it only while it is open: it takes the focus, reads its message, and
// hands the focus back to where it was when it closes.
Item {
    id: message

    property real u: 1
    property string title
    property string text
    property string confirmText: qsTr("OK")
    property string cancelText
    property string confirmKind: "action"
    signal confirmed()
    signal cancelled()

    anchors.fill: parent
    visible: false
    z: 100
    Accessible.ignored: !visible

    property Item focusBefore: null
    function open() {
        focusBefore = Window.activeFocusItem
        visible = true
        confirmButton.forceActiveFocus()
    }
    function close() {
        visible = false
        if (focusBefore)
            focusBefore.forceActiveFocus()
        focusBefore = null
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40 * message.u, 560 * message.u)
        height: column.implicitHeight + 48 * message.u
        radius: Theme.radius * message.u
        color: Theme.cardSolid
        border.color: Theme.cardEdge
        border.width: Math.max(1, Theme.edge * message.u)

        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.title
        Accessible.description: message.text

        Column {
            id: column
            x: 24 * message.u
            y: 24 * message.u
            width: parent.width - 48 * message.u
            spacing: 18 * message.u
            Text {
                objectName: "title"
                width: parent.width
                text: message.title
                color: Theme.ink
                font.pixelSize: Theme.fontTitle * message.u
                font.bold: true
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "text"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                text: message.text
                color: Theme.ink
                font.pixelSize: Theme.fontBody * message.u
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.right: parent.right
                spacing: 12 * message.u
                TouchButton {
                    objectName: "cancelButton"
                    u: message.u
                    visible: message.cancelText !== ""
                    text: message.cancelText
                    kind: "plain"
                    onClicked: { message.close(); message.cancelled() }
                }
                TouchButton {
                    id: confirmButton
                    objectName: "confirmButton"
                    u: message.u
                    text: message.confirmText
                    kind: message.confirmKind
                    onClicked: { message.close(); message.confirmed() }
                }
            }
        }
    }
}
