import QtQuick
import Zelvo

// The upload's progress overlay: covers its parent while shown, with a bar from 0 to 100 that
// its logic moves every frame, and a button that only hides it (the upload goes on).
Rectangle {
    id: overlay
    objectName: "UploadProgressOverlay"

    property real u: 1
    // Where input to the window is switched off during the upload, the button would be dead.
    property bool abortable: true
    property alias shown: logic.shown
    readonly property alias value: logic.value

    anchors.fill: parent
    visible: logic.shown
    color: Theme.scrim
    z: 50
    // In a screen reader's tree only while shown, so exploring finds no dead controls.
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text
    Accessible.ignored: !visible

    UploadProgressLogic {
        id: logic
        objectName: "UploadProgressRoot"
        data_store: DataStore
        frame_loop: FrameLoop
        clock: Clock
    }

    // Touches do not reach the screen beneath.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        objectName: "UploadProgressCard"
        anchors.centerIn: parent
        width: parent.width * 0.6 + 2 * Theme.radius * overlay.u
        height: progressColumn.height + 2 * Theme.radius * overlay.u
        radius: Theme.radius * overlay.u
        color: Theme.cardSolid
        border.color: Theme.cardEdge
        border.width: Math.max(1, Theme.edge * overlay.u)
    }

    Column {
        id: progressColumn
        anchors.centerIn: parent
        width: parent.width * 0.6
        spacing: Theme.margin * overlay.u
        Text {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Sending the data…")
            wrapMode: Text.WordWrap
            color: Theme.ink
            font.pixelSize: Theme.fontTitle * overlay.u
            font.bold: true
        }
        Rectangle {
            objectName: "UploadProgressBar"
            width: parent.width
            height: 28 * overlay.u
            radius: height / 2
            color: Theme.well
            border.color: Theme.cardEdge
            border.width: Math.max(1, Theme.edge * overlay.u / 2)
            Accessible.role: Accessible.ProgressBar
            Accessible.ignored: !overlay.visible
            Accessible.name: qsTr("Upload progress")
            Accessible.description: percent.text
            // What a screen reader reads of the bar: how far, out of a hundred.
            readonly property real value: logic.value
            readonly property real minimumValue: 0
            readonly property real maximumValue: 100
            Rectangle {
                objectName: "UploadProgressFill"
                width: parent.width * logic.value / 100
                height: parent.height
                radius: height / 2
                color: Theme.action
            }
        }
        Text {
            id: percent
            objectName: "UploadProgressPercent"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("%1 %").arg(Numbers.decimal(logic.value, 0))
            color: Theme.inkSoft
            font.pixelSize: Theme.fontBody * overlay.u
        }
        TouchButton {
            objectName: "UploadProgressHideButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.abortable
            u: overlay.u
            kind: "plain"
            text: qsTr("Hide")
            Accessible.ignored: !overlay.visible
            onClicked: logic._on_abort()
        }
    }
}
