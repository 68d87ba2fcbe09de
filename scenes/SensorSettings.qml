import QtQuick
import Zelvo

// Sensor settings: every known sensor with its health, the selected one's settings and latest
// readings; configure it, or remove it with all its data.
Rectangle {
    id: screen
    objectName: "SensorSettings"
    width: 800
    height: 480
    color: "#2b2724"

    readonly property real u: height / 480
    readonly property real margin: 12 * u
    readonly property string assets: "qrc:/qt/qml/Zelvo/assets/"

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

    // ---- Header.
    Item {
        id: header
        x: screen.margin
        y: screen.margin
        width: screen.width - 2 * screen.margin
        height: 64 * screen.u
        Rectangle {
            id: backButton
            objectName: "BackButton"
            width: 64 * screen.u
            height: width
            radius: width / 2
            color: backTouch.pressed ? "#524a44" : "#3b3531"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: PlatformEvents.request_go_back()
            Image {
                anchors.centerIn: parent
                width: 40 * screen.u
                height: width
                source: screen.assets + "icons/back.png"
                sourceSize.width: width
                sourceSize.height: height
            }
            MouseArea {
                id: backTouch
                anchors.fill: parent
                onClicked: PlatformEvents.request_go_back()
            }
        }
        Text {
            anchors.left: backButton.right
            anchors.leftMargin: 16 * screen.u
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Sensors")
            font.pixelSize: 30 * screen.u
            font.bold: true
            color: "#ffffff"
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * screen.u
            TouchButton {
                objectName: "AddSensorButton"
                u: screen.u
                text: qsTr("Add a sensor")
                baseColor: "#5a5552"
                onClicked: addInfo.open()
            }
            TouchButton {
                objectName: "RemoveSensorButton"
                u: screen.u
                text: qsTr("Remove")
                baseColor: "#a4493d"
                enabled: !root.controls_disabled
                onClicked: removeDialog.open()
            }
        }
    }

    // ---- Left: the sensors and the selected one's latest readings.
    Rectangle {
        id: listCard
        x: screen.margin
        anchors.top: header.bottom
        anchors.topMargin: screen.margin
        width: 300 * screen.u
        height: screen.height - y - screen.margin - recentCard.height - screen.margin
        radius: 16 * screen.u
        color: "#3b3531"
        clip: true

        ListView {
            id: sensorList
            objectName: "SensorList"
            anchors.fill: parent
            anchors.margins: 6 * screen.u
            model: root.sensor_model
            currentIndex: -1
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
                required property url icon
                required property string details
                objectName: "SensorItem_" + index
                width: ListView.view.width
                height: Math.max(48, 64 * Window.height / 480)
                radius: 10
                color: ListView.isCurrentItem ? "#4f6b55" : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: text
                Accessible.description: details
                Image {
                    id: stateIcon
                    objectName: "icon"
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.height * 0.62
                    height: width
                    source: item.icon
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Column {
                    anchors.left: stateIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: item.text === "" ? qsTr("(no name)") : item.text
                        color: "#ffffff"
                        font.pixelSize: Math.max(12, 19 * Window.height / 480)
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: item.details
                        color: "#bdb5ae"
                        font.pixelSize: Math.max(10, 14 * Window.height / 480)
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
                height: Math.max(64, ListView.view.height - ListView.view.count * Math.max(48, 64 * Window.height / 480))
                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.ListView.view.currentIndex = -1
                }
                Text {
                    anchors.centerIn: parent
                    visible: parent.ListView.view.count === 0
                    text: qsTr("No sensors yet")
                    color: "#878787"
                    font.pixelSize: Math.max(12, 18 * Window.height / 480)
                }
            }
        }
        Connections {
            target: root
            function onSelection_changed() { sensorList.currentIndex = root.selected }
        }
    }

    Rectangle {
        id: recentCard
        x: screen.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        width: listCard.width
        height: 132 * screen.u
        radius: 16 * screen.u
        color: "#3b3531"
        clip: true
        Text {
            id: recentTitle
            x: 12 * screen.u
            y: 8 * screen.u
            text: qsTr("Latest readings")
            color: "#ffd9a8"
            font.pixelSize: 17 * screen.u
            font.bold: true
        }
        ListView {
            id: recentList
            objectName: "RecentValuesList"
            anchors.top: recentTitle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8 * screen.u
            model: root.recent_values
            interactive: false
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Latest readings")
            delegate: Text {
                required property string modelData
                text: modelData
                color: "#dddddd"
                font.pixelSize: Math.max(11, 16 * Window.height / 480)
                font.family: "monospace"
            }
        }
    }

    // ---- Right: the selected sensor's settings.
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
        radius: 16 * screen.u
        color: "#3b3531"
        clip: true

        Flickable {
            id: panelPage
            anchors.fill: parent
            anchors.margins: 12 * screen.u
            contentWidth: width
            contentHeight: panelColumn.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: panelColumn
                objectName: "SensorSettingsPanel"
                width: panelPage.width
                spacing: 4 * screen.u
                readonly property real captionWidth: width - 3 * 56 * screen.u - 104 * screen.u - 30 * screen.u

                // The spin boxes of the panel: each tells the logic its range and its edits.
                component Setting: RealSpinBox {
                    id: setting
                    required property SensorSettingsRoot logic
                    required property bool disabled
                    editable: !disabled
                    value: setting.logic.values[objectName] ?? from
                    onEdited: (v) => setting.logic.edit_control(objectName, v)
                    Component.onCompleted: setting.logic.set_control_range(objectName, from, to)
                    onFromChanged: if (setting.logic) setting.logic.set_control_range(objectName, from, to)
                    onToChanged: if (setting.logic) setting.logic.set_control_range(objectName, from, to)
                }

                Text {
                    text: root.selected_uuid !== "" ? qsTr("Sensor %1").arg(root.selected_uuid)
                                                    : qsTr("Choose a sensor from the list")
                    color: root.controls_disabled ? "#878787" : "#dddddd"
                    font.pixelSize: 20 * screen.u
                    font.bold: true
                    width: parent.width
                    elide: Text.ElideRight
                }
                Setting { logic: root; u: screen.u; captionWidth: panelColumn.captionWidth; disabled: screen.isDisabled(objectName)
                          objectName: "IntervalSpinBox"; caption: qsTr("Report interval"); unit: qsTr("s")
                          from: 0; to: root.interval_maximum; stepSize: 10 }
                Setting { logic: root; u: screen.u; captionWidth: panelColumn.captionWidth; disabled: screen.isDisabled(objectName)
                          objectName: "TempCorrectionSpinBox"; caption: qsTr("Temperature correction"); unit: qsTr("°C")
                          from: -10; to: 10; stepSize: 0.1; decimals: 1 }
                Setting { logic: root; u: screen.u; captionWidth: panelColumn.captionWidth; disabled: screen.isDisabled(objectName)
                          objectName: "EnergyPulseSpinBox"; caption: qsTr("Energy per pulse"); unit: qsTr("Wh")
                          from: 0.01; to: 100; stepSize: 0.01; decimals: 2 }
                Setting { logic: root; u: screen.u; captionWidth: panelColumn.captionWidth; disabled: screen.isDisabled(objectName)
                          objectName: "WaterPulseSpinBox"; caption: qsTr("Water per pulse"); unit: qsTr("l")
                          from: 0.001; to: 10; stepSize: 0.001; decimals: 3 }
                Setting { logic: root; u: screen.u; captionWidth: panelColumn.captionWidth; disabled: screen.isDisabled(objectName)
                          objectName: "FlushSpinBox"; caption: qsTr("Water per flush"); unit: qsTr("l")
                          from: 0.5; to: 20; stepSize: 0.5; decimals: 1 }

                Text {
                    text: qsTr("Window of the room")
                    color: screen.isDisabled("WindowDirectionOptions") ? "#878787" : "#dddddd"
                    font.pixelSize: 18 * screen.u
                }
                // The window-direction options, ids 0 to 9 in this order.
                Grid {
                    id: directionOptions
                    objectName: "WindowDirectionOptions"
                    columns: 5
                    spacing: 6 * screen.u
                    readonly property bool disabled: screen.isDisabled(objectName)
                    readonly property real chipWidth: (panelColumn.width - 4 * spacing) / 5
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: qsTr("Window of the room")

                    component Direction: Rectangle {
                        id: chip
                        required property SensorSettingsRoot logic
                        required property int position
                        required property string label
                        required property bool disabled
                        required property real u
                        objectName: "Direction_" + position
                        height: Math.max(48, 52 * u)
                        radius: 10 * u
                        readonly property bool selected: chip.logic.direction_position === chip.position
                        color: chip.selected ? (chip.disabled ? "#55665a" : "#4f8a5b") : "#2a2623"
                        border.color: chip.disabled ? "#5a5552" : "#8a837d"
                        border.width: Math.max(1, 1.5 * u)
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: chip.label
                        Accessible.checked: chip.selected
                        Accessible.onPressAction: if (!chip.disabled) chip.logic.select_direction(chip.position)
                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 6
                            horizontalAlignment: Text.AlignHCenter
                            text: chip.label
                            color: chip.disabled ? "#878787" : "#dddddd"
                            font.pixelSize: 16 * chip.u
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !chip.disabled
                            onClicked: chip.logic.select_direction(chip.position)
                        }
                    }

                    Direction { logic: root; u: screen.u; disabled: directionOptions.disabled; width: directionOptions.chipWidth; position: 0; label: qsTr("Unknown") }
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
                    text: qsTr("What the sensor measures")
                    color: root.controls_disabled ? "#878787" : "#dddddd"
                    font.pixelSize: 18 * screen.u
                }
                Grid {
                    id: flagGrid
                    columns: 2
                    columnSpacing: 12 * screen.u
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
                    text: qsTr("Save the sensor's settings")
                    enabled: !root.controls_disabled
                    onClicked: root._on_ConfigureSensorButton_pressed()
                }
            }
        }
    }

    MessageBox {
        id: removeDialog
        objectName: "RemoveSensorDialog"
        u: screen.u
        title: qsTr("Remove the sensor?")
        text: qsTr("The sensor %1 and all its readings will be deleted.").arg(root.selected_uuid)
        confirmText: qsTr("Remove")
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
