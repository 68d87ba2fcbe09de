import QtQuick
import Zelvo

// App settings: household size, the thresholds the mascot judges by, the power of lamps, the
// upload options and an upload at once, and what an upload sends. Every change goes straight
// into the settings record; leaving the screen saves both state files.
Rectangle {
    id: screen
    objectName: "AppSettings"
    width: 800
    height: 480
    color: "#2b2724"

    readonly property real u: height / 480
    readonly property real margin: 12 * u
    readonly property string assets: "qrc:/qt/qml/Zelvo/assets/"

    AppSettingsRoot {
        id: root
        objectName: "AppSettingsRoot"
        data_store: DataStore
        frame_loop: FrameLoop
        scene_switcher: SceneSwitcher
        uploader: ResearchUploader
        window: screen.Window.window
        threshold_panel_controls: screen.spinBoxNames(thresholdColumn)
    }

    // Why the last upload failed, in words; whole sentences, so each language can phrase them.
    function problemWords(problem) {
        const refused = {
            "settings": qsTr("The study's server refused the settings file (%1)"),
            "data": qsTr("The study's server refused the data file (%1)"),
            "logs": qsTr("The study's server refused the log file (%1)")
        }
        const tooLarge = {
            "settings": qsTr("The study's server refused the settings file: too large (413)"),
            "data": qsTr("The study's server refused the data file: too large (413)"),
            "logs": qsTr("The study's server refused the log file: too large (413)")
        }
        switch (problem.kind) {
        case "rejected":
            return problem.status === 413 ? tooLarge[problem.target]
                                          : refused[problem.target].arg(problem.status)
        case "no_connection": return qsTr("The study's server could not be reached")
        case "not_sent": return qsTr("The upload could not be started")
        case "no_answer": return qsTr("The study's server did not answer in time")
        case "no_log_file": return qsTr("There was no log file to send")
        case "no_log_entries": return qsTr("The log file had no lines to send")
        }
        return ""
    }

    // Each file an upload would send: its name and size in bold, then its first lines.
    function describeFiles(files) {
        const escape = (t) => String(t).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        let text = ""
        for (let i = 0; i < files.length; ++i) {
            const file = files[i]
            text += "<b><font color=\"#ffffff\">" + escape(qsTr("%1 (%2 kB)").arg(file.file_name)
                    .arg((file.size / 1024).toFixed(1))) + "</font></b><br><tt>"
                    + escape(file.first_lines).replace(/\n/g, "<br>") + "</tt><br>"
        }
        return text
    }

    // The names of the spin boxes directly inside a panel.
    function spinBoxNames(panel) {
        const names = []
        for (let i = 0; i < panel.children.length; ++i) {
            const child = panel.children[i]
            if (child.isRealSpinBox === true)
                names.push(child.objectName)
        }
        return names
    }

    // A titled card on the screen.
    component Card: Rectangle {
        id: card
        required property real u
        property alias title: titleText.text
        default property alias content: body.data
        width: parent ? parent.width : 0
        height: titleText.height + body.implicitHeight + 36 * u
        radius: 16 * u
        color: "#3b3531"
        border.color: "#524a44"
        border.width: Math.max(1, u)
        Text {
            id: titleText
            x: 16 * card.u
            y: 12 * card.u
            font.pixelSize: 22 * card.u
            font.bold: true
            color: "#ffd9a8"
        }
        Column {
            id: body
            x: 16 * card.u
            anchors.top: titleText.bottom
            anchors.topMargin: 8 * card.u
            width: card.width - 32 * card.u
            spacing: 6 * card.u
        }
    }

    // ---- Header: back, title, the sensor settings.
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
            text: qsTr("Settings")
            font.pixelSize: 30 * screen.u
            font.bold: true
            color: "#ffffff"
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8 * screen.u
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Sensors")
                font.pixelSize: 20 * screen.u
                color: "#dddddd"
            }
            SceneButton {
                objectName: "SensorSettingsButton"
                width: 64 * screen.u
                height: width
                icon_size: 44 * screen.u
                target: "SensorSettings"
                icon: screen.assets + "icons/sensors.png"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Sensor settings")
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: width / 2
                    color: "#3b3531"
                }
            }
        }
    }

    // ---- Two columns that scroll together.
    Flickable {
        id: page
        objectName: "SettingsPage"
        anchors.top: header.bottom
        anchors.topMargin: screen.margin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: screen.margin
        anchors.rightMargin: screen.margin
        contentWidth: width
        contentHeight: Math.max(leftColumn.height, rightColumn.height) + screen.margin
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        readonly property real columnWidth: (width - screen.margin) / 2
        readonly property real captionWidth: columnWidth - 3 * 56 * screen.u - 104 * screen.u

        Column {
            id: leftColumn
            width: page.columnWidth
            spacing: screen.margin

            Card {
                u: screen.u
                title: qsTr("Household")
                RealSpinBox {
                    objectName: "HouseholdSpinBox"
                    u: screen.u
                    captionWidth: page.captionWidth
                    caption: qsTr("People living here")
                    from: 1; to: 20; stepSize: 1; decimals: 0
                    value: root.values[objectName] ?? 1
                    onEdited: (v) => root._on_config_value_changed(v, objectName)
                }
            }

            Card {
                u: screen.u
                title: qsTr("Research data")
                TouchCheckBox {
                    objectName: "UploadEveryDayCheckBox"
                    u: screen.u
                    text: qsTr("Send the data every day")
                    checked: root.upload_daily
                    onToggled: (on) => root._on_UploadEveryDayCheckBox_toggled(on)
                }
                TouchCheckBox {
                    objectName: "UploadLogsCheckBox"
                    u: screen.u
                    text: qsTr("Include the app's log")
                    checked: root.upload_logs
                    onToggled: (on) => root._on_UploadLogsCheckBox_toggled(on)
                }
                TouchButton {
                    objectName: "UploadDataButton"
                    u: screen.u
                    text: qsTr("Send the data now")
                    enabled: !root.uploading
                    onClicked: root._on_UploadDataButton_pressed()
                }
                Text {
                    objectName: "UploadStatusLine"
                    width: parent.width
                    text: root.last_upload_success > 0
                          ? qsTr("Last sent: %1").arg(new Date(root.last_upload_success * 1000)
                                                      .toLocaleString(Qt.locale(), Locale.ShortFormat))
                          : qsTr("Not sent since the app started")
                    color: "#dddddd"
                    font.pixelSize: 16 * screen.u
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "UploadProblemLine"
                    width: parent.width
                    visible: root.has_upload_problem
                    text: visible ? qsTr("Last error: %1").arg(screen.problemWords(root.upload_problem)) : ""
                    color: "#f0b0a0"
                    font.pixelSize: 16 * screen.u
                    wrapMode: Text.WordWrap
                }
                TouchButton {
                    objectName: "WhatIsSentButton"
                    u: screen.u
                    baseColor: "#5a5552"
                    text: whatIsSent.visible ? qsTr("Hide what is sent") : qsTr("What is sent?")
                    onClicked: {
                        if (!whatIsSent.visible)
                            root.refresh_files_to_send()
                        whatIsSent.visible = !whatIsSent.visible
                    }
                }
                Column {
                    id: whatIsSent
                    objectName: "WhatIsSent"
                    visible: false
                    width: parent.width
                    spacing: 6 * screen.u
                    Text {
                        objectName: "FilesPreparing"
                        width: parent.width
                        visible: root.files_preparing
                        text: qsTr("Preparing the files…")
                        color: "#dddddd"
                        font.pixelSize: 16 * screen.u
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        width: parent.width
                        visible: !root.files_preparing && root.files_to_send.length === 0
                        text: qsTr("The upload service is not available.")
                        color: "#dddddd"
                        font.pixelSize: 16 * screen.u
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "FilesToSend"
                        width: parent.width
                        visible: !root.files_preparing
                        textFormat: Text.StyledText
                        wrapMode: Text.WrapAnywhere
                        color: "#bdb5ae"
                        font.pixelSize: 14 * screen.u
                        text: screen.describeFiles(root.files_to_send)
                    }
                }
            }

            Card {
                u: screen.u
                title: qsTr("About")
                Text {
                    objectName: "About"
                    width: parent.width
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    color: "#dddddd"
                    linkColor: "#9fd3ff"
                    font.pixelSize: 17 * screen.u
                    text: qsTr("Zelvo keeps your household company and shows how it is doing. "
                               + "It is part of a research project on home energy use: "
                               + "<a href=\"https://zelvo.example/research\">read about the research</a> "
                               + "or <a href=\"https://zelvo.example/contact\">contact us</a>.")
                    onLinkActivated: (link) => root._on_About_link_activated(link)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("About the app")
                }
                PrivacyPolicyLinkButton {
                    objectName: "PrivacyPolicyLinkButton"
                    u: screen.u
                    url: "https://zelvo.example/privacy"
                }
            }
        }

        Column {
            id: rightColumn
            x: page.columnWidth + screen.margin
            width: page.columnWidth
            spacing: screen.margin

            Card {
                id: thresholdCard
                u: screen.u
                title: qsTr("When the mascot reacts")
                Column {
                    id: thresholdColumn
                    objectName: "ThresholdSettingsPanel"
                    width: parent.width
                    spacing: 4 * screen.u

                    // An inline component sees no ids of the screen: the logic comes in.
                    component Threshold: RealSpinBox {
                        id: threshold
                        required property AppSettingsRoot logic
                        value: threshold.logic.values[objectName] ?? 0
                        onEdited: (v) => threshold.logic._on_config_value_changed(v, objectName)
                    }

                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "ColdSpinBox"; caption: qsTr("Cold below"); unit: qsTr("°C"); from: 0; to: 30; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "HotSpinBox"; caption: qsTr("Hot above"); unit: qsTr("°C"); from: 10; to: 40; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "HighEnergySpinBox"; caption: qsTr("High power use"); unit: qsTr("W"); from: 0; to: 5000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "VHighEnergySpinBox"; caption: qsTr("Very high power"); unit: qsTr("W"); from: 0; to: 10000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "SomeWaterSpinBox"; caption: qsTr("High water use"); unit: qsTr("l/h"); from: 0; to: 100; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "PlentyWaterSpinBox"; caption: qsTr("Very high water use"); unit: qsTr("l/h"); from: 0; to: 100; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "SomeTrashSpinBox"; caption: qsTr("Much trash"); unit: qsTr("per day"); from: 0; to: 20; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "PlentyTrashSpinBox"; caption: qsTr("Very much trash"); unit: qsTr("per day"); from: 0; to: 20; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "LightsOnSpinBox"; caption: qsTr("Lights on above"); unit: qsTr("lx"); from: 0; to: 2000; stepSize: 5 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "FullLightsSpinBox"; caption: qsTr("All lights on above"); unit: qsTr("lx"); from: 0; to: 5000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "LightsOnPowerSpinBox"; caption: qsTr("Power of a lamp"); unit: qsTr("W"); from: 0; to: 1000; stepSize: 5 }
                    Threshold { logic: root; u: screen.u; captionWidth: page.captionWidth; objectName: "FullLightsPowerSpinBox"; caption: qsTr("Power, all lamps"); unit: qsTr("W"); from: 0; to: 2000; stepSize: 5 }
                }
            }

            // When the home screen dims for the night.
            NightHoursSetting {
                objectName: "NightHoursSetting"
                width: parent.width
                u: screen.u
            }
        }
    }

    // ---- The upload's overlay and its failure message.
    UploadProgressRoot {
        id: progress
        u: screen.u
        // All input to the window is off while the upload runs.
        abortable: false
        shown: root.uploading
    }

    MessageBox {
        id: failureDialog
        objectName: "UploadFailedDialog"
        u: screen.u
        title: qsTr("Virhe")
        text: qsTr("Lähettäminen epäonnistui. Kokeile myöhemmin uudelleen.")
        onConfirmed: root._on_failure_dialog_closed()
    }
    Connections {
        target: root
        function onFailure_shownChanged() {
            if (root.failure_shown)
                failureDialog.open()
        }
    }
}
