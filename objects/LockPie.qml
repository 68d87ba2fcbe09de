import QtQuick
import QtQuick.Shapes

// The play-time lock drawn over a button's icon: a translucent grey pie that shrinks as the
// lock fills. `points` is a SwitchScene's lock_polygon, in this item's coordinates.
Shape {
    id: pie
    property var points: []

    visible: points.length > 2
    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: Qt.rgba(0.8, 0.8, 0.8, 0.5)
        PathPolyline { path: pie.points }
    }
}
