import QtQuick
import Zelvo

// A thin bar beside a page that scrolls: where the page stands and how much more there is.
// Shown whenever the page is taller than its view, not only while it moves, so a household
// sees there is more below.
Rectangle {
    id: hint

    required property Flickable flickable
    property real u: 1

    readonly property bool needed: flickable.contentHeight > flickable.height + 1
    visible: needed
    x: flickable.x + flickable.width + (Theme.spacing * u - width) / 2
    y: flickable.y + flickable.visibleArea.yPosition * flickable.height
    width: Theme.scrollHintWidth * u
    height: Math.max(2 * width, flickable.visibleArea.heightRatio * flickable.height)
    radius: width / 2
    color: Theme.scrollHint
    opacity: flickable.moving ? 1.0 : 0.75
}
