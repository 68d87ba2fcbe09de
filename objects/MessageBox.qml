import QtQuick

// A modal message over the whole screen, centred: a title, a text and one or two buttons.
// Nothing under it takes a touch while it is open.
Item {
    id: message

    property real u: 1
    property string title
    property string text
    property string confirmText: qsTr("OK")
    property string cancelText
    signal confirmed()
    signal cancelled()

    anchors.fill: parent
    visible: false
    z: 100

    function open() { visible = true }
    function close() { visible = false }

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40 * message.u, 560 * message.u)
        height: column.implicitHeight + 48 * message.u
        radius: 18 * message.u
        color: "#3b3531"
        border.color: "#6b625b"
        border.width: Math.max(1, 2 * message.u)

        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.title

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
                color: "#ffffff"
                font.pixelSize: 26 * message.u
                font.bold: true
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "text"
                width: parent.width
                text: message.text
                color: "#dddddd"
                font.pixelSize: 20 * message.u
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
                    baseColor: "#5a5552"
                    onClicked: { message.close(); message.cancelled() }
                }
                TouchButton {
                    objectName: "confirmButton"
                    u: message.u
                    text: message.confirmText
                    onClicked: { message.close(); message.confirmed() }
                }
            }
        }
    }
}
