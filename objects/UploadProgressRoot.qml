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
    color: "#aa000000"
    z: 50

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

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.6
        spacing: 16 * overlay.u
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Sending the data…")
            color: "#ffffff"
            font.pixelSize: 26 * overlay.u
            font.bold: true
        }
        Rectangle {
            objectName: "UploadProgressBar"
            width: parent.width
            height: 28 * overlay.u
            radius: height / 2
            color: "#3b3531"
            Accessible.role: Accessible.ProgressBar
            Accessible.name: qsTr("Upload progress")
            Rectangle {
                objectName: "UploadProgressFill"
                width: parent.width * logic.value / 100
                height: parent.height
                radius: height / 2
                color: "#7cc48a"
            }
        }
        Text {
            objectName: "UploadProgressPercent"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("%1 %").arg(Math.round(logic.value))
            color: "#dddddd"
            font.pixelSize: 18 * overlay.u
        }
        TouchButton {
            objectName: "UploadProgressHideButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: overlay.abortable
            u: overlay.u
            baseColor: "#5a5552"
            text: qsTr("Hide")
            onClicked: logic._on_abort()
        }
    }
}
