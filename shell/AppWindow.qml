import QtQuick
import QtQuick.Window
import Zelvo

// The app's one window. Screens are laid out for 800x480 on `stage`, which scales to the
// window (up to 1280x800 and beyond) and keeps its proportions.
Window {
    id: appWindow
    width: 800
    height: 480
    minimumWidth: 400
    minimumHeight: 240
    visible: true
    color: Theme.windowBackground
    title: qsTr("Zelvo")

    Item {
        id: stage
        objectName: "stage"
        width: 800
        height: 480
        anchors.centerIn: parent
        // The content item follows the window's size.
        scale: Math.min(parent.width / width, parent.height / height)
        clip: true
        Component.onCompleted: Navigation.container = stage
    }

    // Shown only when no screen could be opened: the app still listens and saves.
    Text {
        objectName: "fallbackText"
        anchors.centerIn: parent
        visible: Navigation.current_scene === ""
        text: qsTr("Zelvo is listening to the home's sensors")
        font.pixelSize: Theme.fontTitle
        color: Theme.ink
    }
}
