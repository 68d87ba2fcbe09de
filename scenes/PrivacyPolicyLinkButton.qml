import QtQuick
import Zelvo

// A link-styled button that opens `url` in the system's browser; the outcome is not examined.
Item {
    id: link

    property url url
    property string text: qsTr("Privacy policy")
    property real u: 1

    implicitWidth: label.implicitWidth + 16 * u
    implicitHeight: Math.max(48, 52 * u)

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.open()

    function open() {
        if (String(url) !== "")
            Qt.openUrlExternally(url)
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: link.text
        color: touch.pressed ? Theme.linkPressed : Theme.link
        font.pixelSize: Theme.fontBody * link.u
        font.underline: true
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: link.open()
    }
}
