import QtQuick

// A spin box for reals, for fingers: caption, a large − and + button and the value with its
// unit. It shows `value` (held by its owner) at the nearest end of its range when outside it,
// and reports a step by the user with edited(newValue); it never reports what it was given.
// While not `editable` it takes no edits and its caption dims.
Item {
    id: box

    property real u: 1
    property real value: 0
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property int decimals: 0
    property string caption
    property string unit
    property bool editable: true
    property real captionWidth: 170 * u
    readonly property bool isRealSpinBox: true
    readonly property real shownValue: Math.min(to, Math.max(from, value))
    // Set while a step by the user waits for the owner to take it.
    property real pendingValue: NaN
    readonly property real displayValue: isNaN(pendingValue) ? shownValue : pendingValue
    signal edited(real value)

    onValueChanged: pendingValue = NaN

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(48, 60 * u)

    Accessible.role: Accessible.SpinBox
    Accessible.name: caption
    Accessible.description: valueText.text

    function stepBy(steps) {
        if (!editable)
            return
        const scale = Math.pow(10, decimals)
        const next = Math.round((displayValue + steps * stepSize) * scale) / scale
        const clamped = Math.min(to, Math.max(from, next))
        if (clamped === displayValue)
            return
        pendingValue = clamped
        edited(clamped)
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8 * box.u

        Text {
            objectName: "caption"
            width: box.captionWidth
            anchors.verticalCenter: parent.verticalCenter
            text: box.caption
            wrapMode: Text.WordWrap
            font.pixelSize: 18 * box.u
            color: box.editable ? "#dddddd" : "#878787"
        }
        StepButton {
            objectName: "minus"
            u: box.u
            editable: box.editable
            label: "−"
            accessibleName: qsTr("Decrease %1").arg(box.caption)
            onStep: box.stepBy(-1)
        }
        Text {
            id: valueText
            objectName: "value"
            width: 104 * box.u
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Number(box.displayValue).toFixed(box.decimals) + (box.unit !== "" ? " " + box.unit : "")
            font.pixelSize: 22 * box.u
            font.bold: true
            color: box.editable ? "#ffffff" : "#878787"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
        }
        StepButton {
            objectName: "plus"
            u: box.u
            editable: box.editable
            label: "+"
            accessibleName: qsTr("Increase %1").arg(box.caption)
            onStep: box.stepBy(1)
        }
    }

    component StepButton: Rectangle {
        id: stepButton
        required property real u
        required property bool editable
        property string label
        property string accessibleName
        signal step()
        width: Math.max(48, 56 * stepButton.u)
        height: width
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        radius: width / 2
        color: !stepButton.editable ? "#4a4543" : touch.pressed ? "#2f6b3b" : "#4f8a5b"
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        Accessible.onPressAction: stepButton.step()
        Text {
            anchors.centerIn: parent
            text: stepButton.label
            font.pixelSize: 30 * stepButton.u
            font.bold: true
            color: stepButton.editable ? "#ffffff" : "#878787"
        }
        MouseArea {
            id: touch
            anchors.fill: parent
            enabled: stepButton.editable
            onClicked: stepButton.step()
            // Held down, the value keeps stepping.
            onPressAndHold: repeat.start()
            onReleased: repeat.stop()
            onCanceled: repeat.stop()
        }
        Timer {
            id: repeat
            interval: 120
            repeat: true
            onTriggered: stepButton.step()
        }
    }
}
