import QtQuick
import Zelvo

// The picture of one ball of the bounce game, following its body. It is made for every throw
// above the screen (outside it) and goes when its body goes.
Item {
    id: ball
    objectName: "Ball"
    required property BallBody body
    property url source

    readonly property real size: body ? body.width : 0
    x: body ? body.x - size / 2 : 0
    y: body ? body.y - size / 2 : 0
    width: size
    height: size
    rotation: body ? body.rotation : 0
    visible: body !== null
    z: 100

    Image {
        anchors.fill: parent
        source: ball.source
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
    }

    Connections {
        target: ball.body
        function onRemoved() {
            ball.visible = false // at once; the item itself goes when the event loop next runs
            ball.destroy()
        }
    }
}
