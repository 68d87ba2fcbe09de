import QtQuick
import Zelvo

// Keeps a QML timer and an animation going, listed with the screen's logic, to see them stop
// when the screen is replaced.
Item {
    id: root
    objectName: "ticking"
    property int ticks: 0
    DataBar {
        data_store: DataStore
        frame_loop: FrameLoop
        datastore_type: "temperature"
        label_text: "0 °C"
        stops_with_screen: [tickTimer, slide]
    }
    Timer {
        id: tickTimer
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
            id: slide
            objectName: "slide"
            from: 0
            to: 100
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
