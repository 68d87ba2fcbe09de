import QtQuick
import Zelvo

// A titled card of a settings page: light on the backdrop, its content in a column.
Rectangle {
    id: card

    property real u: 1
    property alias title: titleText.text
    default property alias content: body.data
    readonly property real contentWidth: body.width

    height: (titleText.text !== "" ? titleText.height + Theme.spacing * u : 0)
            + body.implicitHeight + 2 * Theme.margin * u + Theme.spacing * u
    radius: Theme.radius * u
    color: Theme.card
    border.color: Theme.cardEdge
    border.width: Math.max(1, Theme.edge * u / 2)

    Text {
        id: titleText
        objectName: "cardTitle"
        x: Theme.radius * card.u
        y: Theme.margin * card.u
        width: card.width - 2 * Theme.radius * card.u
        visible: text !== ""
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.fontHeading * card.u
        font.bold: true
        color: Theme.ink
    }
    Column {
        id: body
        x: Theme.radius * card.u
        y: titleText.visible ? titleText.y + titleText.height + Theme.spacing * card.u
                             : Theme.margin * card.u
        width: card.width - 2 * Theme.radius * card.u
        spacing: Theme.spacing * card.u
    }
}
