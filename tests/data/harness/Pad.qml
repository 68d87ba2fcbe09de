import QtQuick

// A screen for the harness's own test: it shows what the mouse did to it.
Item {
    objectName: "padScreen"
    property int clicks: 0
    property bool held: false

    MouseArea {
        objectName: "Pad"
        x: 100
        y: 100
        width: 200
        height: 100
        onClicked: clicks += 1
        onPressed: held = true
        onReleased: held = false
    }

    Rectangle {
        objectName: "Knob"
        x: 400
        y: 200
        width: 60
        height: 60
        color: "steelblue"
        MouseArea {
            anchors.fill: parent
            drag.target: parent
            drag.threshold: 0
            drag.smoothed: false
        }
    }

}
