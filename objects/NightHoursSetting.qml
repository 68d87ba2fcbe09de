import QtQuick
import Zelvo

// When the monitor dims for the night: from one local hour until another (equal hours: never by
// the clock; a dark, empty room and the sleeping mascot still dim it). Each hour steps with a
// large − and +, round the clock.
Rectangle {
    id: setting

    property real u: 1

    implicitHeight: column.implicitHeight + 2 * padding
    readonly property real padding: Theme.margin * u
    radius: Theme.radius * u
    color: Theme.cardSolid
    border.color: Theme.cardEdge
    border.width: Math.max(1, Theme.edge * u)

    NightHours {
        id: hours
        objectName: "NightHours"
        data_store: DataStore
        frame_loop: FrameLoop
    }

    // A large − or + for a finger.
    component Step: Rectangle {
        id: step
        required property real u
        required property string sign
        required property string name
        signal pressed()
        width: Theme.touchTarget * u
        height: width
        radius: Theme.radiusSmall * u
        color: touch.pressed ? Theme.actionPressed : Theme.action
        Accessible.role: Accessible.Button
        Accessible.name: name
        Accessible.onPressAction: step.pressed()
        Text {
            anchors.centerIn: parent
            text: step.sign
            font.pixelSize: Theme.fontTitle * step.u
            font.bold: true
            color: Theme.inkOnDark
        }
        MouseArea {
            id: touch
            anchors.fill: parent
            onClicked: step.pressed()
        }
    }

    // One hour: its caption, − , the hour as a clock reads it, +.
    component HourStepper: Item {
        id: stepper
        required property real u
        required property string caption
        required property int hour
        signal chosen(int hour)

        width: parent ? parent.width : 0
        height: Math.max(Theme.touchTarget * u, captionText.implicitHeight)
        // For a screen reader: the hour as a value 0..23, stepped round the clock like − and +.
        property real value: hour
        readonly property real minimumValue: 0
        readonly property real maximumValue: 23
        readonly property real stepSize: 1
        // Only a value written from outside once all is built is a choice; the bindings settling
        // while the screen is made are none.
        property bool built: false
        Component.onCompleted: built = true
        onValueChanged: {
            if (!built || value === hour)
                return
            const wanted = Math.round(value)
            stepper.value = Qt.binding(() => stepper.hour)
            if (wanted >= 0 && wanted <= 23 && wanted !== hour)
                stepper.chosen(wanted)
        }
        activeFocusOnTab: true
        Accessible.role: Accessible.SpinBox
        Accessible.name: caption
        Accessible.description: valueText.text
        Accessible.onIncreaseAction: stepper.chosen((stepper.hour + 1) % 24)
        Accessible.onDecreaseAction: stepper.chosen((stepper.hour + 23) % 24)

        Text {
            id: captionText
            anchors.left: parent.left
            anchors.right: minus.left
            anchors.rightMargin: Theme.spacing * stepper.u
            anchors.verticalCenter: parent.verticalCenter
            text: stepper.caption
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.fontBody * stepper.u
            color: Theme.ink
        }
        Step {
            id: minus
            objectName: stepper.objectName + "Earlier"
            u: stepper.u
            sign: "\u2212"
            name: qsTr("%1: an hour earlier").arg(stepper.caption)
            anchors.right: valueText.left
            anchors.verticalCenter: parent.verticalCenter
            onPressed: stepper.chosen((stepper.hour + 23) % 24)
        }
        Text {
            id: valueText
            objectName: stepper.objectName + "Value"
            anchors.right: plus.left
            anchors.verticalCenter: parent.verticalCenter
            width: valueMetrics.advanceWidth + 2 * Theme.spacing * stepper.u
            horizontalAlignment: Text.AlignHCenter
            text: Numbers.clock_time(new Date(2000, 0, 1, stepper.hour, 0))
            font.pixelSize: Theme.fontHeading * stepper.u
            font.bold: true
            color: Theme.ink
            TextMetrics {
                id: valueMetrics
                font: valueText.font
                text: "00:00"
            }
        }
        Step {
            id: plus
            objectName: stepper.objectName + "Later"
            u: stepper.u
            sign: "+"
            name: qsTr("%1: an hour later").arg(stepper.caption)
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            onPressed: stepper.chosen((stepper.hour + 1) % 24)
        }
    }

    Column {
        id: column
        x: setting.padding
        y: setting.padding
        width: setting.width - 2 * setting.padding
        spacing: Theme.spacing * setting.u

        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Night on the home screen")
            font.pixelSize: Theme.fontHeading * setting.u
            font.bold: true
            color: Theme.ink
        }
        HourStepper {
            objectName: "NightFrom"
            u: setting.u
            caption: qsTr("Dim from")
            hour: hours.from_hour
            onChosen: (hour) => hours.from_hour = hour
        }
        HourStepper {
            objectName: "NightUntil"
            u: setting.u
            caption: qsTr("Light again at")
            hour: hours.until_hour
            onChosen: (hour) => hours.until_hour = hour
        }
        Text {
            objectName: "NightHoursNote"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            wrapMode: Text.WordWrap
            text: hours.from_hour === hours.until_hour
                  ? qsTr("Never by the clock; a dark room nobody is near still dims it.")
                  : qsTr("A dark room nobody is near dims it too. A touch lights it for a minute.")
            font.pixelSize: Theme.fontCaption * setting.u
            color: Theme.inkSoft
        }
    }
}
