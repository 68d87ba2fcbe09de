import QtQuick
import QtQuick.Shapes

// The play-time lock drawn over a button's icon: a translucent pie that shrinks as the lock
// fills. `points` is a SwitchScene's lock_polygon, in this item's coordinates. A dark shade
// rather than a pale one, so the part still to fill reads as "not yet" and not as "disabled".
Shape {
    id: pie
    property var points: []
    property color color: Qt.rgba(0.18, 0.2, 0.26, 0.55)

    visible: points.length > 2
    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: pie.color
        PathPolyline { path: pie.points }
    }
}
