import QtQuick
import QtQuick.Shapes
import Zelvo

// The play-time lock drawn over a button's icon: a translucent pie that shrinks as the lock
// fills. `points` is a SwitchScene's lock_polygon, in this item's coordinates. A dark shade
// rather than a pale one, so the part still to fill reads as "not yet" and not as "disabled".
Shape {
    id: pie
    property var points: []
    property color color: Theme.lockShade

    visible: points.length > 2
    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: pie.color
        PathPolyline { path: pie.points }
    }
}
