import QtQuick
import Zelvo

// App settings: household size, the thresholds the mascot judges by, the power of lamps, the
// upload options and an upload at once, and what an upload sends. Every change goes straight
// into the settings record; leaving the screen saves both state files.
Item {
    id: screen
    objectName: "AppSettings"
    width: 800
    height: 480

    // Everything is sized from the height once, so 800x480 and 1280x800 look alike.
    readonly property real u: height / Theme.baseHeight
    readonly property real margin: Theme.margin * u

    AppSettingsRoot {
        id: root
        objectName: "AppSettingsRoot"
        data_store: DataStore
        frame_loop: FrameLoop
        navigation: Navigation
        uploader: ResearchUploader
        window: screen.Window.window
        clock: Clock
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

    // A file's size as a person reads it, in the interface's language.
    function sizeWords(bytes) {
        if (bytes >= 1024 * 1024)
            return qsTr("%1 MB").arg(Numbers.decimal(bytes / (1024 * 1024), 1))
        return qsTr("%1 kB").arg(Numbers.decimal(bytes / 1024, 1))
    }
    // A moment as the clock on the wall reads it: "23.12. 17:08".
    function whenWords(date) {
        return Numbers.day_month(date) + " " + Numbers.clock_time(date)
    }
    function fileWords(target) {
        switch (target) {
        case "settings": return qsTr("Settings")
        case "data": return qsTr("Readings")
        case "logs": return qsTr("The app's log")
        }
        return target
    }
    function fileEntries(files) {
        const entries = []
        for (let i = 0; i < files.length; ++i)
            entries.push({
                file: files[i],
                title: qsTr("%1, %2").arg(fileWords(files[i].target)).arg(sizeWords(files[i].size)),
                showName: qsTr("Show the text of %1").arg(fileWords(files[i].target))
            })
        return entries
    }
    readonly property bool logsInFiles: {
        for (let i = 0; i < root.files_to_send.length; ++i)
            if (root.files_to_send[i].target === "logs")
                return true
        return false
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

    Image {
        anchors.fill: parent
        source: Theme.assets + "static/background.png"
        fillMode: Image.PreserveAspectCrop
        cache: false
    }

    // ---- Header: back, title, the sensor settings.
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
            anchors.right: sensorsRow.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Settings")
            elide: Text.ElideRight
            font.pixelSize: Theme.fontTitle * screen.u
            font.bold: true
            color: Theme.ink
        }
        Row {
            id: sensorsRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing * screen.u
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: sensorsLabel.implicitWidth + 2 * Theme.margin * screen.u
                height: sensorsLabel.implicitHeight + Theme.spacing * screen.u
                radius: height / 2
                color: Theme.card
                Text {
                    id: sensorsLabel
                    anchors.centerIn: parent
                    text: qsTr("Sensors")
                    font.pixelSize: Theme.fontBody * screen.u
                    color: Theme.ink
                }
            }
            SceneButton {
                objectName: "SensorSettingsButton"
                width: 64 * screen.u
                height: width
                icon_size: 44 * screen.u
                target: "SensorSettings"
                accessible_name: qsTr("Sensor settings")
                icon: Theme.assets + "icons/sensors.png"
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.card
                    border.color: Theme.cardEdge
                    border.width: Math.max(1, Theme.edge * screen.u)
                }
            }
        }
    }

    // ---- Two columns that scroll together: the thresholds wide, the rest beside them.
    Flickable {
        id: page
        objectName: "SettingsPage"
        anchors.top: header.bottom
        anchors.topMargin: screen.margin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: screen.margin
        anchors.rightMargin: screen.margin + Theme.spacing * screen.u
        contentWidth: width
        contentHeight: Math.max(leftColumn.height, rightColumn.height) + screen.margin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Pane
        Accessible.name: qsTr("Settings")

        readonly property real wideWidth: Math.round((width - screen.margin) * 0.58)

        Column {
            id: leftColumn
            width: page.wideWidth
            spacing: screen.margin

            SettingsCard {
                u: screen.u
                width: parent.width
                title: qsTr("Household")
                RealSpinBox {
                    objectName: "HouseholdSpinBox"
                    u: screen.u
                    width: parent.width
                    caption: qsTr("People living here")
                    from: 1; to: 20; stepSize: 1; decimals: 0
                    value: root.values[objectName] ?? 1
                    onEdited: (v) => root._on_config_value_changed(v, objectName)
                }
            }

            // When the home screen dims for the night.
            NightHoursSetting {
                objectName: "NightHoursSetting"
                width: parent.width
                u: screen.u
            }

            SettingsCard {
                id: thresholdCard
                u: screen.u
                width: parent.width
                title: qsTr("When the mascot reacts")
                Column {
                    id: thresholdColumn
                    objectName: "ThresholdSettingsPanel"
                    width: parent.width
                    spacing: Theme.spacing * screen.u / 2

                    // An inline component sees no ids of the screen: the logic comes in.
                    component Threshold: RealSpinBox {
                        id: threshold
                        required property AppSettingsRoot logic
                        width: parent ? parent.width : implicitWidth
                        value: threshold.logic.values[objectName] ?? 0
                        onEdited: (v) => threshold.logic._on_config_value_changed(v, objectName)
                    }

                    Threshold { logic: root; u: screen.u; objectName: "ColdSpinBox"; caption: qsTr("Cold below"); unit: qsTr("°C"); from: 0; to: 30; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "HotSpinBox"; caption: qsTr("Hot above"); unit: qsTr("°C"); from: 10; to: 40; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "HighEnergySpinBox"; caption: qsTr("High power use"); unit: qsTr("W"); from: 0; to: 5000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; objectName: "VHighEnergySpinBox"; caption: qsTr("Very high power"); unit: qsTr("W"); from: 0; to: 10000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; objectName: "SomeWaterSpinBox"; caption: qsTr("High water use"); unit: qsTr("l/h"); from: 0; to: 100; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "PlentyWaterSpinBox"; caption: qsTr("Very high water use"); unit: qsTr("l/h"); from: 0; to: 100; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "SomeTrashSpinBox"; caption: qsTr("Much trash"); unit: qsTr("per day"); from: 0; to: 20; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "PlentyTrashSpinBox"; caption: qsTr("Very much trash"); unit: qsTr("per day"); from: 0; to: 20; stepSize: 0.5; decimals: 1 }
                    Threshold { logic: root; u: screen.u; objectName: "LightsOnSpinBox"; caption: qsTr("Lights on above"); unit: qsTr("lx"); from: 0; to: 2000; stepSize: 5 }
                    Threshold { logic: root; u: screen.u; objectName: "FullLightsSpinBox"; caption: qsTr("All lights on above"); unit: qsTr("lx"); from: 0; to: 5000; stepSize: 10 }
                    Threshold { logic: root; u: screen.u; objectName: "LightsOnPowerSpinBox"; caption: qsTr("Power of a lamp"); unit: qsTr("W"); from: 0; to: 1000; stepSize: 5 }
                    Threshold { logic: root; u: screen.u; objectName: "FullLightsPowerSpinBox"; caption: qsTr("Power, all lamps"); unit: qsTr("W"); from: 0; to: 2000; stepSize: 5 }
                }
            }
        }

        Column {
            id: rightColumn
            x: page.wideWidth + screen.margin
            width: page.width - x
            spacing: screen.margin

            SettingsCard {
                u: screen.u
                width: parent.width
                title: qsTr("Research data")
                TouchCheckBox {
                    objectName: "UploadEveryDayCheckBox"
                    u: screen.u
                    width: parent.width
                    text: qsTr("Send the data every day")
                    checked: root.upload_daily
                    onToggled: (on) => root._on_UploadEveryDayCheckBox_toggled(on)
                }
                TouchCheckBox {
                    objectName: "UploadLogsCheckBox"
                    u: screen.u
                    width: parent.width
                    text: qsTr("Include the app's log")
                    checked: root.upload_logs
                    onToggled: (on) => root._on_UploadLogsCheckBox_toggled(on)
                }
                TouchButton {
                    objectName: "UploadDataButton"
                    u: screen.u
                    width: parent.width
                    text: qsTr("Send the data now")
                    enabled: !root.uploading
                    onClicked: root._on_UploadDataButton_pressed()
                }
                Text {
                    objectName: "UploadStatusLine"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    text: root.last_upload_success > 0
                          ? qsTr("Last sent: %1").arg(screen.whenWords(new Date(root.last_upload_success * 1000)))
                          : qsTr("Not sent since the app started")
                    color: Theme.inkSoft
                    font.pixelSize: Theme.fontCaption * screen.u
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "UploadProblemLine"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    visible: root.has_upload_problem
                    text: visible ? qsTr("Last error: %1").arg(screen.problemWords(root.upload_problem)) : ""
                    color: Theme.danger
                    font.pixelSize: Theme.fontCaption * screen.u
                    wrapMode: Text.WordWrap
                }
                TouchButton {
                    objectName: "WhatIsSentButton"
                    u: screen.u
                    width: parent.width
                    kind: "plain"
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
                    spacing: Theme.spacing * screen.u
                    Text {
                        objectName: "FilesPreparing"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        visible: root.files_preparing
                        text: qsTr("Preparing the files…")
                        color: Theme.inkSoft
                        font.pixelSize: Theme.fontCaption * screen.u
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        width: parent.width
                        visible: !root.files_preparing && root.files_to_send.length === 0
                        text: qsTr("The upload service is not available.")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.inkSoft
                        font.pixelSize: Theme.fontCaption * screen.u
                        wrapMode: Text.WordWrap
                    }
                    Repeater {
                        objectName: "FilesToSend"
                        // Words are made here, in the screen's scope; a delegate sees its entry only.
                        model: root.files_preparing ? [] : screen.fileEntries(root.files_to_send)
                        onItemAdded: (index, item) => item.showRaw.connect(rawView.show)
                        delegate: Rectangle {
                            id: fileCard
                            required property var modelData
                            readonly property real u: Window.height / Theme.baseHeight
                            signal showRaw(var file)
                            objectName: "File_" + modelData.file.target
                            width: parent ? parent.width : 0
                            height: fileColumn.height + 2 * Theme.spacing * u
                            radius: Theme.radiusSmall * u
                            color: Theme.well
                            Column {
                                id: fileColumn
                                x: Theme.spacing * fileCard.u
                                y: Theme.spacing * fileCard.u
                                width: parent.width - 2 * Theme.spacing * fileCard.u
                                spacing: Theme.spacing * fileCard.u / 2
                                Text {
                                    objectName: "title"
                                    width: parent.width
                                    text: fileCard.modelData.title
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    wrapMode: Text.WordWrap
                                    font.pixelSize: Theme.fontBody * fileCard.u
                                    font.bold: true
                                    color: Theme.ink
                                }
                                Text {
                                    objectName: "summary"
                                    width: parent.width
                                    text: fileCard.modelData.file.summary
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    wrapMode: Text.WordWrap
                                    font.pixelSize: Theme.fontCaption * fileCard.u
                                    color: Theme.ink
                                }
                                TouchButton {
                                    objectName: "ShowRawButton_" + fileCard.modelData.file.target
                                    u: fileCard.u
                                    kind: "plain"
                                    width: parent.width
                                    text: qsTr("Show the text")
                                    Accessible.name: fileCard.modelData.showName
                                    onClicked: fileCard.showRaw(fileCard.modelData.file)
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "LogsNote"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        visible: !root.files_preparing && root.files_to_send.length > 0
                        text: !root.upload_logs ? qsTr("The app's log is not included.")
                              : screen.logsInFiles ? qsTr("The app's log is included.")
                              : qsTr("The app's log would be included, but there is none to send yet.")
                        color: Theme.inkSoft
                        font.pixelSize: Theme.fontCaption * screen.u
                        wrapMode: Text.WordWrap
                    }
                }
            }

            SettingsCard {
                u: screen.u
                width: parent.width
                title: qsTr("About")
                Text {
                    objectName: "About"
                    width: parent.width
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    color: Theme.ink
                    linkColor: Theme.link
                    font.pixelSize: Theme.fontCaption * screen.u
                    text: qsTr("Zelvo keeps your household company and shows how it is doing. "
                               + "It is part of a research project on home energy use: "
                               + "<a href=\"https://zelvo.example/research\">read about the research</a> "
                               + "or <a href=\"https://zelvo.example/contact\">contact us</a>.")
                    onLinkActivated: (link) => root._on_About_link_activated(link)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("About the app")
                    Accessible.description: qsTr("Zelvo keeps your household company and shows how it is doing. "
                                                 + "It is part of a research project on home energy use.")

                    // The text's two links, each one a screen reader can follow; a finger taps
                    // them in the text.
                    component AboutLink: Item {
                        id: aboutLink
                        required property string url
                        required property string name
                        signal follow(string url)
                        anchors.fill: parent
                        Accessible.role: Accessible.Link
                        Accessible.name: aboutLink.name
                        Accessible.onPressAction: aboutLink.follow(aboutLink.url)
                    }
                    AboutLink {
                        url: "https://zelvo.example/research"
                        name: qsTr("Read about the research")
                        onFollow: (url) => root._on_About_link_activated(url)
                    }
                    AboutLink {
                        url: "https://zelvo.example/contact"
                        name: qsTr("Contact us")
                        onFollow: (url) => root._on_About_link_activated(url)
                    }
                }
                PrivacyPolicyLinkButton {
                    objectName: "PrivacyPolicyLinkButton"
                    u: screen.u
                    url: "https://zelvo.example/privacy"
                }
            }
        }
    }
    ScrollHint {
        objectName: "SettingsPageScrollHint"
        flickable: page
        u: screen.u
    }

    // ---- The raw text of one file, for the curious: monospaced, broken between JSON tokens.
    Item {
        id: rawView
        objectName: "RawFileView"
        anchors.fill: parent
        visible: false
        z: 60
        property var file: ({})
        // In a screen reader's tree only while shown.
        Accessible.role: Accessible.Dialog
        Accessible.name: rawTitle.text
        Accessible.ignored: !visible
        function show(file) {
            rawView.file = file
            rawPage.contentY = 0
            rawView.visible = true
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.scrim
            MouseArea { anchors.fill: parent }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: screen.margin
            radius: Theme.radius * screen.u
            color: Theme.cardSolid
            border.color: Theme.cardEdge
            border.width: Math.max(1, Theme.edge * screen.u)

            Text {
                id: rawTitle
                objectName: "title"
                x: Theme.radius * screen.u
                anchors.verticalCenter: rawClose.verticalCenter
                width: rawClose.x - x - Theme.margin * screen.u
                text: rawView.file.file_name ?? ""
                elide: Text.ElideMiddle
                font.pixelSize: Theme.fontBody * screen.u
                font.bold: true
                color: Theme.ink
            }
            TouchButton {
                id: rawClose
                objectName: "RawFileCloseButton"
                u: screen.u
                kind: "plain"
                anchors.right: parent.right
                anchors.rightMargin: Theme.margin * screen.u
                y: Theme.margin * screen.u
                text: qsTr("Close")
                Accessible.ignored: !rawView.visible
                onClicked: rawView.visible = false
            }
            Flickable {
                id: rawPage
                objectName: "RawFilePage"
                anchors.top: rawClose.bottom
                anchors.topMargin: Theme.margin * screen.u
                anchors.left: parent.left
                anchors.leftMargin: Theme.radius * screen.u
                anchors.right: parent.right
                anchors.rightMargin: Theme.radius * screen.u
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.margin * screen.u
                contentWidth: width
                contentHeight: rawText.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Text {
                    id: rawText
                    objectName: "RawFileText"
                    width: rawPage.width
                    text: rawView.file.raw ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontMono
                    font.pixelSize: Theme.fontCaption * screen.u
                    color: Theme.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: rawTitle.text
                    Accessible.ignored: !rawView.visible
                }
            }
            ScrollHint {
                flickable: rawPage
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
