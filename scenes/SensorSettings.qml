import QtQuick
import Zelvo

// Sensor settings: every known sensor by the name the household gave it, with its health, its
// room and what it measures; the selected one's latest readings and settings; configure it, or
// remove it with all its data.
Item {
    id: screen
    objectName: "SensorSettings"
    width: 800
    height: 480
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Sensors")

    // Everything is sized from the height once, so 800x480 and 1280x800 look alike.
    readonly property real u: height / Theme.baseHeight
    readonly property real margin: Theme.margin * u
    readonly property string selectedTitle: root.selected_name !== "" ? root.selected_name
                                            : root.selected_uuid !== "" ? root.selected_uuid
                                            : qsTr("(no name)")

    SensorSettingsRoot {
        id: root
        objectName: "SensorSettingsRoot"
        sensor_manager: SensorManager
        data_store: DataStore
        frame_loop: FrameLoop
        clock: Clock
        panel_controls: screen.spinBoxNames(panelColumn)
    }

    function spinBoxNames(panel) {
        const names = []
        for (let i = 0; i < panel.children.length; ++i) {
            const child = panel.children[i]
            if (child.isRealSpinBox === true)
                names.push(child.objectName)
        }
        return names
    }
    function isDisabled(name) {
        return root.controls_disabled || root.invalid_controls[name] === true
    }

    Image {
        anchors.fill: parent
        source: Theme.assets + "static/background.png"
        fillMode: Image.PreserveAspectCrop
        cache: false
    }

    // ---- Header.
    Item {
        id: header
        x: screen.margin
        y: screen.margin
        width: screen.width - 2 * screen.margin
        height: 64 * screen.u
        BackButton {
            id: backButton
            u: screen.u
        }
        Text {
            anchors.left: backButton.right
            anchors.leftMargin: Theme.radius * screen.u
            anchors.right: headerButtons.left
            anchors.rightMargin: screen.margin
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Sensors")
            elide: Text.ElideRight
            font.pixelSize: Theme.fontTitle * screen.u
            font.bold: true
            color: Theme.ink
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing * screen.u
            TouchButton {
                objectName: "AddSensorButton"
                u: screen.u
                text: qsTr("Add a sensor")
                kind: "plain"
                onClicked: addInfo.open()
            }
            TouchButton {
                objectName: "RemoveSensorButton"
                u: screen.u
                text: qsTr("Remove")
                Accessible.name: qsTr("Remove the sensor")
                kind: "danger"
                enabled: !root.controls_disabled
                onClicked: removeDialog.open()
            }
        }
    }

    // ---- Left: the sensors.
    Rectangle {
        id: listCard
        x: screen.margin
        anchors.top: header.bottom
        anchors.topMargin: screen.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        width: 300 * screen.u
        radius: Theme.radius * screen.u
        color: Theme.card
        border.color: Theme.cardEdge
        border.width: Math.max(1, Theme.edge * screen.u / 2)

        ListView {
            id: sensorList
            objectName: "SensorList"
            anchors.fill: parent
            anchors.margins: Theme.spacing * screen.u
            anchors.rightMargin: 2 * Theme.spacing * screen.u
            model: root.sensor_model
            currentIndex: -1
            clip: true
            spacing: Theme.spacing * screen.u / 2
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Sensors")
            onCurrentIndexChanged: {
                if (currentIndex === root.selected)
                    return
                if (currentIndex >= 0)
                    root.select_sensor(currentIndex)
                else
                    root.clear_selection()
            }
            delegate: Rectangle {
                id: item
                required property int index
                required property string text
                required property string name
                required property url icon
                required property string details
                required property string age
                readonly property string shownName: name !== "" ? name : text !== "" ? text : qsTr("(no name)")
                // The screen's unit, which a delegate cannot name: the screen fills the window.
                readonly property real u: Window.height / Theme.baseHeight
                objectName: "SensorItem_" + index
                width: ListView.view.width
                height: Math.max(Theme.touchTarget * item.u, itemColumn.height + Theme.margin * item.u)
                radius: Theme.radiusSmall * item.u
                color: ListView.isCurrentItem ? Theme.selected : "transparent"
                border.color: ListView.isCurrentItem ? Theme.selectedEdge : "transparent"
                border.width: Math.max(1, Theme.edge * item.u / 2)
                Accessible.role: Accessible.ListItem
                Accessible.name: shownName
                Accessible.selectable: true
                Accessible.selected: ListView.isCurrentItem
                Accessible.description: (name !== "" ? text + ", " : "") + (age !== "" ? age + ", " : "") + details
                Accessible.onPressAction: item.ListView.view.currentIndex = item.index
                Image {
                    id: stateIcon
                    objectName: "icon"
                    x: Theme.spacing * item.u
                    y: Theme.spacing * item.u
                    width: Theme.stateIcon * item.u
                    height: width
                    source: item.icon
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Column {
                    id: itemColumn
                    anchors.left: stateIcon.right
                    anchors.leftMargin: Theme.spacing * item.u
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacing * item.u
                    y: Theme.spacing * item.u / 2
                    Text {
                        objectName: "name"
                        width: parent.width
                        text: item.shownName
                        color: Theme.ink
                        font.pixelSize: Theme.fontBody * item.u
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "uuid"
                        width: parent.width
                        visible: item.name !== ""
                        text: item.text
                        color: Theme.inkSoft
                        font.pixelSize: Theme.fontCaption * item.u
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "details"
                        width: parent.width
                        text: item.age !== "" ? item.age + " · " + item.details : item.details
                        color: Theme.inkSoft
                        font.pixelSize: Theme.fontCaption * item.u
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: item.ListView.view.currentIndex = item.index
                }
            }
            // A tap below the sensors selects none.
            footer: Item {
                objectName: "SensorListEmptyArea"
                width: ListView.view.width
                // Tall enough to tap beside a short list; a long one scrolls it into view.
                height: Math.max(Theme.touchTarget * (Window.height / Theme.baseHeight), ListView.view.height / 2)
                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.ListView.view.currentIndex = -1
                }
                Text {
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    visible: parent.ListView.view.count === 0
                    text: qsTr("No sensors yet")
                    wrapMode: Text.WordWrap
                    color: Theme.inkSoft
                    font.pixelSize: Theme.fontBody * (Window.height / Theme.baseHeight)
                }
            }
        }
        ScrollHint {
            flickable: sensorList
            u: screen.u
        }
        Connections {
            target: root
            function onSelection_changed() { sensorList.currentIndex = root.selected }
        }
    }

    // ---- Right: the selected sensor's name, latest readings and settings.
    Rectangle {
        id: panelCard
        anchors.left: listCard.right
        anchors.leftMargin: screen.margin
        anchors.right: parent.right
        anchors.rightMargin: screen.margin
        anchors.top: header.bottom
        anchors.topMargin: screen.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        radius: Theme.radius * screen.u
        color: Theme.card
        border.color: Theme.cardEdge
        border.width: Math.max(1, Theme.edge * screen.u / 2)

        Flickable {
            id: panelPage
            objectName: "SensorPanelPage"
            anchors.fill: parent
            anchors.margins: Theme.margin * screen.u
            anchors.rightMargin: Theme.margin * screen.u + Theme.spacing * screen.u
            contentWidth: width
            contentHeight: panelColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: panelColumn
                objectName: "SensorSettingsPanel"
                width: panelPage.width
                spacing: Theme.spacing * screen.u

                // The spin boxes of the panel: each tells the logic its range and its edits.
                component Setting: RealSpinBox {
                    id: setting
                    required property SensorSettingsRoot logic
                    required property bool disabled
                    width: parent ? parent.width : implicitWidth
                    editable: !disabled
                    value: setting.logic.values[objectName] ?? from
                    onEdited: (v) => setting.logic.edit_control(objectName, v)
                    Component.onCompleted: setting.logic.set_control_range(objectName, from, to)
                    onFromChanged: if (setting.logic) setting.logic.set_control_range(objectName, from, to)
                    onToChanged: if (setting.logic) setting.logic.set_control_range(objectName, from, to)
                }
                component Heading: Text {
                    required property real u
                    width: parent ? parent.width : implicitWidth
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.fontHeading * u
                    font.bold: true
                    color: Theme.ink
                }

                Heading {
                    objectName: "PanelTitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    u: screen.u
                    text: root.selected_uuid !== "" || root.selected >= 0 ? screen.selectedTitle
                                                                          : qsTr("Choose a sensor from the list")
                    color: root.controls_disabled ? Theme.inkFaint : Theme.ink
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "PanelUuid"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    visible: root.selected_name !== ""
                    text: qsTr("Sensor id %1").arg(root.selected_uuid)
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontCaption * screen.u
                    color: Theme.inkSoft
                }

                // The name the household calls it; the uuid stands in while it has none.
                Text {
                    width: parent.width
                    text: qsTr("Name")
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.fontBody * screen.u
                    color: root.controls_disabled ? Theme.inkFaint : Theme.ink
                }
                Rectangle {
                    id: nameField
                    objectName: "SensorNameField"
                    width: parent.width
                    height: Math.max(48, Theme.touchTarget * screen.u)
                    radius: Theme.radiusSmall * screen.u
                    color: root.controls_disabled ? Theme.well : Theme.field
                    border.color: nameInput.activeFocus ? Theme.selectedEdge : Theme.cardEdge
                    border.width: Math.max(1, Theme.edge * screen.u)
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Name of the sensor")
                    Accessible.description: nameInput.text
                    TextInput {
                        id: nameInput
                        objectName: "SensorNameInput"
                        anchors.fill: parent
                        anchors.leftMargin: Theme.margin * screen.u
                        anchors.rightMargin: Theme.margin * screen.u
                        verticalAlignment: TextInput.AlignVCenter
                        readOnly: root.controls_disabled
                        maximumLength: 40
                        clip: true
                        text: root.selected_name
                        font.pixelSize: Theme.fontBody * screen.u
                        color: Theme.ink
                        onEditingFinished: if (text !== root.selected_name) root.rename_selected(text)
                        Accessible.name: nameField.Accessible.name
                    }
                    Text {
                        anchors.fill: nameInput
                        verticalAlignment: Text.AlignVCenter
                        visible: nameInput.text === "" && !nameInput.activeFocus
                        text: root.controls_disabled ? "" : qsTr("For example: Kitchen")
                        elide: Text.ElideRight
                        font.pixelSize: Theme.fontBody * screen.u
                        color: Theme.inkFaint
                    }
                }

                Heading { u: screen.u; text: qsTr("Latest readings") }
                Repeater {
                    id: recentList
                    objectName: "RecentValuesList"
                    model: root.recent_readings
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "Reading_" + index
                        width: parent ? parent.width : 0
                        text: modelData
                        wrapMode: Text.WordWrap
                        color: Theme.ink
                        font.pixelSize: Theme.fontBody * Window.height / Theme.baseHeight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData
                    }
                }
                Text {
                    width: parent.width
                    visible: recentList.count === 0
                    text: root.selected >= 0 ? qsTr("No readings yet") : ""
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: Text.WordWrap
                    color: Theme.inkSoft
                    font.pixelSize: Theme.fontCaption * screen.u
                }

                Heading { u: screen.u; text: qsTr("Settings") }
                Setting { logic: root; u: screen.u; disabled: screen.isDisabled(objectName)
                          objectName: "IntervalSpinBox"; caption: qsTr("Report interval"); unit: qsTr("s")
                          from: 0; to: root.interval_maximum; stepSize: 10 }
                Setting { logic: root; u: screen.u; disabled: screen.isDisabled(objectName)
                          objectName: "TempCorrectionSpinBox"; caption: qsTr("Temperature correction"); unit: qsTr("°C")
                          from: -10; to: 10; stepSize: 0.1; decimals: 1 }
                Setting { logic: root; u: screen.u; disabled: screen.isDisabled(objectName)
                          objectName: "EnergyPulseSpinBox"; caption: qsTr("Energy per pulse"); unit: qsTr("Wh")
                          from: 0.01; to: 100; stepSize: 0.01; decimals: 2 }
                Setting { logic: root; u: screen.u; disabled: screen.isDisabled(objectName)
                          objectName: "WaterPulseSpinBox"; caption: qsTr("Water per pulse"); unit: qsTr("l")
                          from: 0.001; to: 10; stepSize: 0.001; decimals: 3 }
                Setting { logic: root; u: screen.u; disabled: screen.isDisabled(objectName)
                          objectName: "FlushSpinBox"; caption: qsTr("Water per flush"); unit: qsTr("l")
                          from: 0.5; to: 20; stepSize: 0.5; decimals: 1 }

                Text {
                    width: parent.width
                    text: qsTr("Window of the room")
                    wrapMode: Text.WordWrap
                    color: screen.isDisabled("WindowDirectionOptions") ? Theme.inkFaint : Theme.ink
                    font.pixelSize: Theme.fontBody * screen.u
                }
                // The window-direction options, ids 0 to 9 in this order.
                Grid {
                    id: directionOptions
                    objectName: "WindowDirectionOptions"
                    columns: 3
                    spacing: Theme.spacing * screen.u
                    readonly property bool disabled: screen.isDisabled(objectName)
                    readonly property real chipWidth: (panelColumn.width - (columns - 1) * spacing) / columns
                    Accessible.role: Accessible.Grouping
                    Accessible.name: qsTr("Window of the room")

                    component Direction: Rectangle {
                        id: chip
                        required property SensorSettingsRoot logic
                        required property int position
                        required property string label
                        required property bool disabled
                        required property real u
                        objectName: "Direction_" + position
                        height: Math.max(48, Theme.touchTarget * u, chipText.height + Theme.spacing * u)
                        radius: Theme.radiusSmall * u
                        readonly property bool selected: chip.logic.direction_position === chip.position
                        color: chip.selected ? (chip.disabled ? Theme.disabled : Theme.selected)
                                             : (chip.disabled ? Theme.well : Theme.field)
                        border.color: chip.selected && !chip.disabled ? Theme.selectedEdge : Theme.cardEdge
                        border.width: Math.max(1, (chip.selected ? Theme.edge : Theme.edge / 2) * u)
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: chip.label
                        Accessible.checkable: true
                        Accessible.checked: chip.selected
                        Accessible.onPressAction: if (!chip.disabled) chip.logic.select_direction(chip.position)
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            width: parent.width - Theme.spacing * chip.u
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: chip.label
                            color: chip.disabled ? Theme.inkFaint : Theme.ink
                            font.pixelSize: Theme.fontCaption * chip.u
                            font.bold: chip.selected
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !chip.disabled
                            onClicked: chip.logic.select_direction(chip.position)
                        }
                    }

                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 0; label: qsTr("Several or unknown") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 1; label: qsTr("No window") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 2; label: qsTr("North") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 3; label: qsTr("Northeast") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 4; label: qsTr("East") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 5; label: qsTr("Southeast") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 6; label: qsTr("South") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 7; label: qsTr("Southwest") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 8; label: qsTr("West") }
                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 9; label: qsTr("Northwest") }
                }

                Text {
                    width: parent.width
                    text: qsTr("What the sensor measures")
                    wrapMode: Text.WordWrap
                    color: root.controls_disabled ? Theme.inkFaint : Theme.ink
                    font.pixelSize: Theme.fontBody * screen.u
                }
                Grid {
                    id: flagGrid
                    columns: 2
                    columnSpacing: Theme.margin * screen.u
                    readonly property real cellWidth: (panelColumn.width - columnSpacing) / 2
                    component Flag: TouchCheckBox {
                        id: flagBox
                        required property SensorSettingsRoot logic
                        required property int flag
                        enabled: !flagBox.logic.controls_disabled
                        checked: (flagBox.logic.pressed_flags & flagBox.flag) !== 0
                        onToggled: (on) => flagBox.logic.set_toggle(objectName, on)
                    }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 1; objectName: "TempCheckButton"; text: qsTr("Temperature") }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 2; objectName: "BrightnessCheckButton"; text: qsTr("Brightness") }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 512; objectName: "EntryCheckButton"; text: qsTr("Door opening") }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 16; objectName: "FlushCheckButton"; text: qsTr("Toilet flush") }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 64; objectName: "EnergyUseCheckButton"; text: qsTr("Electricity pulses") }
                    Flag { logic: root; u: screen.u; width: flagGrid.cellWidth; flag: 256; objectName: "WaterUseCheckButton"; text: qsTr("Water pulses") }
                }

                TouchButton {
                    objectName: "ConfigureSensorButton"
                    u: screen.u
                    width: parent.width
                    text: qsTr("Save the sensor's settings")
                    enabled: !root.controls_disabled
                    onClicked: {
                        if (nameInput.text !== root.selected_name)
                            root.rename_selected(nameInput.text)
                        root._on_ConfigureSensorButton_pressed()
                    }
                }
            }
        }
        ScrollHint {
            objectName: "SensorPanelScrollHint"
            flickable: panelPage
            u: screen.u
        }
    }

    MessageBox {
        id: removeDialog
        objectName: "RemoveSensorDialog"
        u: screen.u
        title: qsTr("Remove the sensor?")
        text: qsTr("The sensor %1 and all its readings will be deleted.").arg(screen.selectedTitle)
        confirmText: qsTr("Remove")
        confirmKind: "danger"
        cancelText: qsTr("Cancel")
        onConfirmed: root._on_RemoveSensorButton_pressed()
    }
    MessageBox {
        id: addInfo
        objectName: "AddSensorInfo"
        u: screen.u
        title: qsTr("Adding a sensor")
        text: qsTr("Switch the new sensor on near the device: it appears in the list by itself when it sends its first reading.")
    }
}
