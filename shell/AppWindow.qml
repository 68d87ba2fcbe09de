import QtQuick
import QtQuick.Window

Window {
    id: window
    width: 800
    height: 480
    visible: true
    color: "#fdf6ec"
    title: qsTr("Zelvo")

    Text {
        anchors.centerIn: parent
        text: qsTr("Zelvo is listening to the home's sensors")
        font.pixelSize: 28
        color: "#4a3b2c"
    }
}
