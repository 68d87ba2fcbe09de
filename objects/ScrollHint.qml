import QtQuick
import Zelvo

// A thin bar beside a page that scrolls: where the page stands and how much more there is.
// Shown whenever the page is taller than its view, not only while it moves, so a household
// sees there is more below. What takes the focus on the page is scrolled into sight.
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

    // The page scrolls to whatever takes the focus on it (a screen reader's focus, Tab), so a
    // control below the fold comes into sight, and so into a screen reader's reach.
    function reveal(item) {
        const page = hint.flickable
        if (!item || item === page)
            return
        let inside = false
        for (let at = item.parent; at && !inside; at = at.parent)
            inside = at === page.contentItem
        if (!inside)
            return
        const top = item.mapToItem(page.contentItem, 0, 0).y
        if (top >= page.contentY && top + item.height <= page.contentY + page.height)
            return
        const most = Math.max(0, page.contentHeight - page.height)
        page.contentY = Math.min(most, Math.max(0, top - page.height / 3))
    }
    Connections {
        target: hint.Window.window
        function onActiveFocusItemChanged() { hint.reveal(hint.Window.activeFocusItem) }
    }
}
