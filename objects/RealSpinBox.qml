import QtQuick
import Zelvo

// A spin box for reals, for fingers: caption, a large − and + button and the value with its
// unit. It shows `value` (held by its owner) at the nearest end of its range when outside it,
// and reports a step by the user with edited(newValue); it never reports what it was given.
// The unit stands under the number, so neither shrinks. While not `editable` it takes no edits
// and its caption dims. A screen reader steps it, or sets it to a value, as a finger would.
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
    // The caption takes what the buttons and the value leave of the width, wrapping its words.
    readonly property real stepWidth: Math.max(48, Theme.touchTarget * u)
    readonly property real valueWidth: 104 * u
    readonly property real captionWidth: Math.max(0, width - 2 * stepWidth - valueWidth - 3 * row.spacing)
    readonly property bool isRealSpinBox: true
    readonly property real shownValue: Math.min(to, Math.max(from, value))
    // Set while a step by the user waits for the owner to take it.
    property real pendingValue: NaN
    readonly property real displayValue: isNaN(pendingValue) ? shownValue : pendingValue
    // The number as a person reads it, in the interface's language ("19,5").
    readonly property string valueText: Numbers.decimal(displayValue, decimals)
    signal edited(real value)

    onValueChanged: pendingValue = NaN

    implicitWidth: 3 * valueWidth + 2 * stepWidth + 3 * row.spacing
    implicitHeight: Math.max(stepWidth + Theme.spacing * u, captionText.height, valueColumn.height)

    // A value the user chose: onto the steps counted from `from`, into the range.
    function choose(wanted) {
        if (!editable || !isFinite(wanted))
            return
        const scale = Math.pow(10, decimals)
        const steps = Math.round((wanted - from) / stepSize)
        const next = Math.round((from + steps * stepSize) * scale) / scale
        const clamped = Math.min(to, Math.max(from, next))
        if (clamped === displayValue)
            return
        pendingValue = clamped
        edited(clamped)
    }
    function stepBy(steps) {
        if (!editable)
            return
        const scale = Math.pow(10, decimals)
        choose(Math.round((displayValue + steps * stepSize) * scale) / scale)
    }
    // What a person typed, read in the interface's language ("19,5" in Finnish); false when it
    // is no number.
    function chooseText(text) {
        const wanted = TypedNumbers.number_from_text(text)
        if (isNaN(wanted))
            return false
        choose(wanted)
        return true
    }

    // What a screen reader meets: the real value, range and step. A value it sets comes back
    // through choose(), so it is rounded and reported as a touch is, and the shown value stays
    // the owner's.
    Item {
        id: access
        objectName: "access"
        anchors.fill: parent
        property real value: box.displayValue
        readonly property real minimumValue: box.from
        readonly property real maximumValue: box.to
        readonly property real stepSize: box.stepSize
        // Only a value written from outside once all is built is a choice; the bindings settling
        // while the screen is made are none.
        property bool built: false
        Component.onCompleted: built = true
        onValueChanged: {
            if (!built || value === box.displayValue)
                return
            const wanted = value
            access.value = Qt.binding(() => box.displayValue)
            box.choose(wanted)
        }
        // A screen reader's focus, or Tab, reaches it; the page scrolls it into sight.
        activeFocusOnTab: true
        Accessible.role: Accessible.SpinBox
        Accessible.name: box.caption
        Accessible.description: box.unit !== "" ? box.valueText + " " + box.unit : box.valueText
        Accessible.onIncreaseAction: box.stepBy(1)
        Accessible.onDecreaseAction: box.stepBy(-1)

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing * box.u

            Text {
                id: captionText
                objectName: "caption"
                width: box.captionWidth
                anchors.verticalCenter: parent.verticalCenter
                text: box.caption
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.fontBody * box.u
                color: box.editable ? Theme.ink : Theme.inkFaint
            }
            StepButton {
                objectName: "minus"
                u: box.u
                size: box.stepWidth
                editable: box.editable
                label: "−"
                accessibleName: qsTr("Decrease %1").arg(box.caption)
                onStep: box.stepBy(-1)
            }
            Column {
                id: valueColumn
                width: box.valueWidth
                anchors.verticalCenter: parent.verticalCenter
                // Typed into with a keyboard; a finger uses − and +.
                TextInput {
                    id: valueText
                    objectName: "value"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: box.valueText
                    readOnly: !box.editable
                    selectByMouse: false
                    font.pixelSize: Theme.fontHeading * box.u
                    font.bold: true
                    color: box.editable ? Theme.ink : Theme.inkFaint
                    onEditingFinished: {
                        const typed = text
                        text = Qt.binding(() => box.valueText)
                        box.chooseText(typed)
                    }
                }
                Text {
                    objectName: "unit"
                    width: parent.width
                    visible: box.unit !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: box.unit
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.fontCaption * box.u
                    color: box.editable ? Theme.inkSoft : Theme.inkFaint
                }
            }
            StepButton {
                objectName: "plus"
                u: box.u
                size: box.stepWidth
                editable: box.editable
                label: "+"
                accessibleName: qsTr("Increase %1").arg(box.caption)
                onStep: box.stepBy(1)
            }
        }
    }

    component StepButton: Rectangle {
        id: stepButton
        required property real u
        required property bool editable
        required property real size
        property string label
        property string accessibleName
        signal step()
        width: stepButton.size
        height: width
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        radius: width / 2
        color: !stepButton.editable ? Theme.disabled : touch.pressed ? Theme.actionPressed : Theme.action
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        Accessible.onPressAction: stepButton.step()
        Text {
            anchors.centerIn: parent
            text: stepButton.label
            font.pixelSize: Theme.fontStep * stepButton.u
            font.bold: true
            color: stepButton.editable ? Theme.inkOnDark : Theme.inkFaint
        }
        MouseArea {
            id: touch
            anchors.fill: parent
            enabled: stepButton.editable
            onClicked: stepButton.step()
            // Held down, the value keeps stepping.
            onPressAndHold: repeat.running = true
            onReleased: repeat.running = false
            onCanceled: repeat.running = false
        }
        ScreenTimer {
            id: repeat
            frame_loop: FrameLoop
            wait: 0.12
            repeat: true
            onTriggered: stepButton.step()
        }
    }
}
