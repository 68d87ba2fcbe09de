import QtQuick
import Zelvo

// Asks for another screen while it is itself being created.
Item {
    objectName: "switchesWhileOpening"
    property bool answer: true
    Component.onCompleted: answer = Navigation.open("Play")
}
