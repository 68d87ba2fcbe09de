import QtQuick

// Keeps a QML timer and an animation going, to see them stop when the screen is replaced.
Item {
    id: root
    objectName: "ticking"
    property int ticks: 0
    Timer {
        objectName: "tickTimer"
        interval: 5
        repeat: true
        running: true
        onTriggered: root.ticks += 1
    }
    Rectangle {
        width: 10
        height: 10
        NumberAnimation on x {
            objectName: "slide"
            from: 0
            to: 100
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
