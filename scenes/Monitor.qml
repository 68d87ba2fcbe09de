import QtQuick
import QtMultimedia
import Zelvo

// The hub: the mascot in its mood, water rising with water use, one bar per measurement,
// the lights and sensor warnings, the clock, and the doors to the other screens.
Item {
    id: monitor
    objectName: "Monitor"
    width: 800
    height: 480
    Accessible.role: Accessible.Pane
    Accessible.name: "Zelvo"

    // Everything is sized from the height, so 800x480 and 1280x800 look alike.
    readonly property real u: height / 480
    readonly property real margin: 12 * u
    readonly property color ink: Theme.ink

    // "20 min ago": how old a reading is, from a count and its unit (see ReadingAgeText).
    function ageWords(count, unit) {
        switch (unit) {
        case "seconds": return qsTr("%n s ago", "", count)
        case "minutes": return qsTr("%n min ago", "", count)
        case "hours": return qsTr("%n h ago", "", count)
        case "days": return qsTr("%n days ago", "", count)
        }
        return ""
    }

    // The mascot's mood as a screen reader says it.
    function moodWords(mood) {
        switch (mood) {
        case "fine": return qsTr("The mascot feels fine")
        case "happy": return qsTr("The mascot is happy")
        case "angry": return qsTr("The mascot is angry")
        case "cold": return qsTr("The mascot is cold")
        case "hot": return qsTr("The mascot is hot")
        case "sad": return qsTr("The mascot is sad")
        case "exhausted": return qsTr("The mascot is exhausted")
        case "sleepy": return qsTr("The mascot is sleepy")
        case "sleeping": return qsTr("The mascot is asleep")
        case "suffocating": return qsTr("The mascot is suffocating")
        case "wondering": return qsTr("The mascot is wondering")
        }
        return ""
    }

    EmotionStateMachine {
        id: stateMachine
        objectName: "StateMachine"
        data_store: DataStore
        frame_loop: FrameLoop
    }

    Image {
        id: backdrop
        anchors.fill: parent
        source: Theme.assets + "static/background.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
        cache: false
    }

    // ---- The mascot, in frame units of 400 px scaled to the screen.
    Item {
        id: mascotFrame
        readonly property real frameScale: Math.round(0.8 * monitor.height) / 400
        Accessible.role: Accessible.StaticText
        Accessible.name: moodCard.said
        width: 400 * frameScale
        height: width
        anchors.horizontalCenter: parent.horizontalCenter
        // Feet (y 384 of the frame) stand a little above the bottom edge.
        y: monitor.height * 0.975 - 384 * frameScale

        AnimatedMascot {
            id: mascotLogic
            objectName: "AnimatedMascot"
            state_machine: stateMachine
            data_store: DataStore
            frame_loop: FrameLoop
            clock: Clock
            random: Random
            play_button: playButton.lock
            frame_height: 400
            vertical_scale: 1.0
            anim_timer_first_wait: 3.0
            stops_with_screen: [frameAnimation, waveAnimation]
        }

        // The mood's strip, one 400 px frame at a time. Each play runs once and rests on the
        // last frame, the calm pose of the mood.
        Item {
            id: mascot
            objectName: "mascot"
            readonly property string animation: mascotLogic.animation
            readonly property var animations: mascotLogic.animations
            readonly property var info: animations[animation] || animations.fine
            readonly property url source: animation ? Theme.assets + "static/mascot/" + animation + ".png" : ""
            readonly property int frameCount: info.frames
            readonly property bool running: frameAnimation.running
            property int currentFrame: 0
            anchors.fill: parent
            clip: true

            // Every mood's strip is decoded once, off the GUI thread, the first time its mood comes,
            // and kept: a change of mood shows another strip, and the one shown stays up until the
            // next is ready. (A strip is larger than the image cache keeps, so one image changing
            // its source would decode again on the GUI thread at every change: a stutter.)
            property string shown: ""
            Repeater {
                model: Object.keys(mascotLogic.animations).map(name => ({
                    name: name,
                    url: Theme.assets + "static/mascot/" + name + ".png",
                    frames: mascotLogic.animations[name].frames
                }))
                Image {
                    required property var modelData
                    readonly property var view: parent
                    readonly property bool wanted: view !== null && view.animation === modelData.name
                    // A start decodes no strip: on a small board the eleven at once took its quota.
                    property bool kept: false
                    x: view ? -view.currentFrame * view.width : 0
                    width: view ? view.width * modelData.frames : 0
                    height: view ? view.height : 0
                    source: kept || wanted ? modelData.url : ""
                    // Scaled once on loading; each frame is then a plain copy.
                    sourceSize.width: width
                    sourceSize.height: height
                    asynchronous: true
                    smooth: true
                    visible: view !== null && view.shown === modelData.name
                    function showIfWanted() {
                        if (wanted)
                            kept = true
                        if (wanted && status === Image.Ready)
                            view.shown = modelData.name
                    }
                    onStatusChanged: showIfWanted()
                    onWantedChanged: showIfWanted()
                    Component.onCompleted: showIfWanted()
                }
            }

            NumberAnimation {
                id: frameAnimation
                target: mascot
                property: "currentFrame"
                to: mascot.frameCount - 1
            }

            function replay() {
                frameAnimation.stop()
                // At night the mood shows its calm last frame and does not play.
                if (nightDimmer.dimmed) {
                    currentFrame = frameCount - 1
                    return
                }
                currentFrame = Math.min(mascotLogic.start_frame, frameCount - 1)
                frameAnimation.from = currentFrame
                frameAnimation.to = frameCount - 1
                frameAnimation.duration = (frameCount - 1 - currentFrame + 0.999) * info.frame_ms
                frameAnimation.start()
            }
            Component.onCompleted: replay()
        }

        Connections {
            target: mascotLogic
            function onRestart_countChanged() { mascot.replay() }
        }
    }

    // ---- Water: tiles of the wave strip scrolling sideways, raised and lowered by the mascot.
    Item {
        id: waves
        objectName: "Waves"
        readonly property real s: mascotFrame.frameScale
        readonly property real tileWidth: 800 * s
        // The strip is centred on the mascot's frame and moved down by the wave offset.
        readonly property real offset: mascotLogic.wave_offset * s
        visible: mascotLogic.waves_visible
        // The art is opaque and the water is drawn at one opacity, so the mascot's face stays
        // readable under the highest water. The strip and the body below it meet on a whole
        // pixel and do not overlap: no row is drawn twice or left out, so no seam.
        opacity: 0.55
        x: 0
        y: Math.round(mascotFrame.y + mascotFrame.height / 2 + offset - 200 * s)
        width: monitor.width
        height: Math.max(0, monitor.height - y)
        clip: true

        // The strip's last row is left out: scaled, it blends with the transparency past the
        // image's edge and would draw a light line where the body starts.
        readonly property int stripHeight: Math.round(400 * s)
        Item {
            id: stripClip
            width: parent.width
            height: waves.stripHeight - 1
            clip: true

            // One tile more than fits, so the row still covers the width while it scrolls a tile.
            Image {
                id: waveRow
                width: waves.tileWidth * (Math.ceil(waves.width / waves.tileWidth) + 1)
                height: waves.stripHeight
                source: Theme.assets + "static/waves.png"
                sourceSize.width: waves.tileWidth
                sourceSize.height: height
                fillMode: Image.TileHorizontally
            }
        }
        // Below the strip the water goes on to the bottom edge in the colour of its last row.
        Rectangle {
            objectName: "WaterBody"
            y: stripClip.height
            width: parent.width
            height: Math.max(0, waves.height - y)
            visible: height > 0
            color: Theme.waterBody
        }

        NumberAnimation {
            id: waveAnimation
            objectName: "WaveAnimation"
            target: waveRow
            property: "x"
            from: 0
            to: -waves.tileWidth
            duration: 7000
            loops: Animation.Infinite
            // At night the water rests: nothing moves but the hint's slow breath.
            running: mascotLogic.wave_animation_running && !nightDimmer.dimmed
        }
    }

    // A press on the mascot's body counts as somebody being close.
    MouseArea {
        id: touchArea
        objectName: "MascotTouchArea"
        x: mascotFrame.x + 60 * mascotFrame.frameScale
        y: mascotFrame.y + 110 * mascotFrame.frameScale
        width: 280 * mascotFrame.frameScale
        height: 280 * mascotFrame.frameScale
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Pet the mascot")
        Accessible.onPressAction: pet()
        function pet() {
            mascotLogic._on_touch_pressed()
            touchSound.play()
        }
        onPressed: pet()
    }

    SoundEffect {
        id: touchSound
        source: Theme.assets + "sounds/touch.wav"
        volume: 0.6
    }

    // ---- Clock, top centre.
    Rectangle {
        id: clockPill
        visible: mascotLogic.clock_visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: monitor.margin
        z: 2
        width: clockText.implicitWidth + 32 * monitor.u
        height: 62 * monitor.u
        radius: height / 2
        color: Theme.card
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * monitor.u)

        Text {
            id: clockText
            objectName: "Clock"
            anchors.centerIn: parent
            text: mascotLogic.clock_text
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("The time is %1").arg(text)
            // Readable from across the room: 48 px on the 800x480 panel.
            font.pixelSize: Theme.fontHuge * monitor.u
            font.bold: true
            font.letterSpacing: 1 * monitor.u
            color: monitor.ink
        }
    }

    // ---- Bars, left. Each bar: what it measures, its value large, the fill under it.
    component MonitorBar: Item {
        id: bar
        // An inline component cannot see the screen's ids: its scale comes in.
        required property real u
        required property color ink
        // The screen, for its words.
        required property var screen
        property alias type: logic.datastore_type
        property alias minimum: logic.minimum
        property alias maximum: logic.maximum
        property alias step: logic.step
        property alias baseColor: logic.base_color
        property alias unitText: logic.label_text
        property string caption
        // The history button's name: "Temperature history".
        property string historyName
        readonly property alias logic: logic
        // A value the sensors stopped confirming is drawn faint: it may no longer be true.
        readonly property real freshOpacity: logic.stale ? 0.4 : 1.0

        width: parent.width
        height: valueText.y + Math.max(valueText.height, ageText.visible ? ageText.height : 0)
                + 4 * bar.u + track.height
        Accessible.role: Accessible.StaticText
        Accessible.name: bar.caption + " " + logic.label_text
                         + (ageText.visible ? " " + ageText.text : "")

        DataBar {
            id: logic
            data_store: DataStore
            frame_loop: FrameLoop
            clock: Clock
        }

        Text {
            id: captionText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            text: bar.caption
            elide: Text.ElideRight
            font.pixelSize: Theme.fontCaption * bar.u
            font.weight: Font.DemiBold
            color: Theme.inkSoft
        }
        Text {
            id: valueText
            objectName: "ValueLabel_" + logic.datastore_type
            anchors.left: parent.left
            y: captionText.height
            // Beside a stale value its age takes the rest of the line.
            width: ageText.visible ? Math.min(Math.ceil(valueMetrics.advanceWidth) + 1,
                                              parent.width * 0.62)
                                   : parent.width
            text: logic.label_text
            // 32 px on the 800x480 panel; shrinks to no less than 28 px for a long unit.
            font.pixelSize: Theme.fontValue * bar.u
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.fontValueMin * bar.u
            font.bold: true
            color: bar.ink
            opacity: bar.freshOpacity
        }
        TextMetrics {
            id: valueMetrics
            font.pixelSize: valueText.font.pixelSize
            font.bold: true
            text: logic.label_text
        }
        // A silent sensor's last value says how old it is: never a value nobody measured.
        Text {
            id: ageText
            objectName: "ValueAge_" + logic.datastore_type
            visible: logic.stale && logic.reported
            anchors.left: valueText.right
            anchors.leftMargin: Theme.spacing * bar.u
            anchors.right: parent.right
            anchors.verticalCenter: valueText.verticalCenter
            text: "\u00b7 " + bar.screen.ageWords(logic.age_count, logic.age_unit)
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.fontCaption * bar.u
            color: Theme.inkSoft
        }
        Rectangle {
            id: track
            objectName: "Bar_" + logic.datastore_type
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 12 * bar.u
            radius: height / 2
            color: Theme.well
            border.color: Theme.cardPressed
            border.width: Math.max(1, bar.u)
            opacity: bar.freshOpacity

            Rectangle {
                objectName: "Fill_" + logic.datastore_type
                readonly property color fill: logic.fill_color
                x: track.border.width
                y: track.border.width
                height: track.height - 2 * track.border.width
                width: Math.max(height, (track.width - 2 * track.border.width) * logic.fraction)
                radius: height / 2
                color: fill
                // A placeholder value has no fill: nothing was measured.
                visible: logic.fraction > 0 && logic.reported
            }
        }

        // A press on the bar opens its history over a day.
        MouseArea {
            objectName: "ChartsPress_" + logic.datastore_type
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: bar.historyName
            Accessible.onPressAction: Navigation.open_charts(logic.datastore_type, 24)
            onPressed: Navigation.open_charts(logic.datastore_type, 24)
        }
    }

    Rectangle {
        id: barsCard
        objectName: "Bars"
        x: monitor.margin
        y: monitor.margin
        width: Math.min(250 * monitor.u, monitor.width * 0.3)
        height: barsColumn.implicitHeight + 2 * padding
        readonly property real padding: 12 * monitor.u
        radius: 18 * monitor.u
        color: Theme.cardPlate
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * monitor.u)

        Column {
            id: barsColumn
            x: barsCard.padding
            y: barsCard.padding
            width: barsCard.width - 2 * barsCard.padding
            spacing: 9 * monitor.u

            MonitorBar {
                u: monitor.u
                ink: monitor.ink
                screen: monitor
                caption: qsTr("Indoors now")
                historyName: qsTr("Temperature history")
                type: "temperature"
                minimum: 10; maximum: 30; step: 0.1
                baseColor: Theme.temperature
                unitText: qsTr("0 °C")
            }
            MonitorBar {
                u: monitor.u
                ink: monitor.ink
                screen: monitor
                caption: qsTr("Electricity now")
                historyName: qsTr("Electricity history")
                type: "energy"
                minimum: 0; maximum: 1000; step: 1
                baseColor: Theme.energy
                unitText: qsTr("0 W")
            }
            MonitorBar {
                u: monitor.u
                ink: monitor.ink
                screen: monitor
                caption: qsTr("Water now")
                historyName: qsTr("Water history")
                type: "water"
                minimum: 0; maximum: 12; step: 0.1
                baseColor: Theme.water
                unitText: qsTr("0 l/h")
            }
            MonitorBar {
                u: monitor.u
                ink: monitor.ink
                screen: monitor
                caption: qsTr("Trash per day")
                historyName: qsTr("Trash history")
                type: "trash"
                minimum: 0; maximum: 4; step: 0.1
                baseColor: Theme.trash
                unitText: qsTr("0 kg")
            }
            MonitorBar {
                u: monitor.u
                ink: monitor.ink
                screen: monitor
                caption: qsTr("Light now")
                historyName: qsTr("Light history")
                type: "brightness"
                minimum: 0; maximum: 500; step: 1
                baseColor: Theme.brightness
                unitText: qsTr("0 lux")
            }
        }
    }

    // Said for as long as the receiver cannot bind its port: no sensor reaches the app then.
    ListeningNotice {
        id: listeningNotice
        sensor_manager: SensorManager
        frame_loop: FrameLoop
    }
    Rectangle {
        id: noticeCard
        objectName: "ListeningNotice"
        visible: listeningNotice.shown
        z: 3
        // Under the clock, between the bars and the buttons, above the mascot's head: clear of
        // everything a household reads or touches.
        readonly property real startX: barsCard.x + barsCard.width + monitor.margin
        // Below the top buttons the band reaches the status icons.
        readonly property real room: statusIcons.x - startX - monitor.margin
        x: startX + Math.max(0, (room - width) / 2)
        y: Math.max(clockPill.visible ? clockPill.y + clockPill.height : 0,
                    topButtons.y + topButtons.height) + monitor.margin
        width: Math.min(noticeText.implicitWidth + 2 * padding, room)
        height: noticeText.height + 2 * padding
        readonly property real padding: Theme.spacing * monitor.u
        radius: Theme.radiusSmall * monitor.u
        color: Theme.danger
        border.color: Theme.inkOnDark
        border.width: Math.max(1, Theme.edge * monitor.u)

        Text {
            id: noticeText
            objectName: "ListeningNoticeText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: noticeCard.padding
            y: noticeCard.padding
            width: noticeCard.width - 2 * noticeCard.padding
            wrapMode: Text.WordWrap
            text: qsTr("Not listening for sensors: port %1 is in use").arg(listeningNotice.port)
            font.pixelSize: Theme.fontCaption * monitor.u
            font.bold: true
            color: Theme.inkOnDark
        }
    }

    // ---- Why the mascot feels so, in household words, under the clock and any notice.
    MoodReasons {
        id: moodReasons
        objectName: "MoodReasons"
        data_store: DataStore
        frame_loop: FrameLoop
        clock: Clock
        state_machine: stateMachine
    }
    function reasonText(r) {
        switch (r.kind) {
        case "energy_very_high":
        case "energy_high":
            return qsTr("Electricity %1 W, above %2 W").arg(Numbers.decimal(r.value, 0)).arg(Numbers.decimal(r.limit, 0))
        case "energy_assumed": return qsTr("No meter reports: %1 W is assumed").arg(Numbers.decimal(r.value, 0))
        case "lamps":
            return qsTr("Lamps seem on in %n room(s) (about %1 W, estimated from light)", "", r.count)
                .arg(Numbers.decimal(r.value, 0))
        case "sleeping": return qsTr("Asleep: the lights are off after much electricity")
        case "trash_very_high":
        case "trash_high":
            return qsTr("Trash %1 kg a day, above %2 kg").arg(Numbers.decimal(r.value, 1)).arg(Numbers.decimal(r.limit, 1))
        case "water_very_high":
        case "water_high":
            return qsTr("Water %1 l/h, above %2 l/h").arg(Numbers.decimal(r.value, 1)).arg(Numbers.decimal(r.limit, 1))
        case "cold": return qsTr("Indoors %1 °C, below %2 °C").arg(Numbers.decimal(r.value, 1)).arg(Numbers.decimal(r.limit, 1))
        case "hot": return qsTr("Indoors %1 °C, above %2 °C").arg(Numbers.decimal(r.value, 1)).arg(Numbers.decimal(r.limit, 1))
        case "not_measured":
            switch (r.type) {
            case "temperature": return qsTr("No sensor reports the temperature: %1 °C is assumed").arg(Numbers.decimal(r.value, 1))
            case "trash": return qsTr("No sensor reports the trash: %1 kg is assumed").arg(Numbers.decimal(r.value, 1))
            case "water": return qsTr("No sensor reports the water: %1 l/h is assumed").arg(Numbers.decimal(r.value, 1))
            }
            return ""
        case "somebody_near": return qsTr("Somebody is near")
        case "nobody_near": return qsTr("Nobody has been near for %n h", "", r.value)
        }
        return ""
    }
    Rectangle {
        id: moodCard
        objectName: "MoodCaption"
        // A plain array: the reasons that fit, in words.
        readonly property var reasons: moodReasons.reasons
        readonly property var lines: reasons.slice(0, 3).map(r => monitor.reasonText(r))
                                            .filter(t => t !== "")
        // The mood in words with its reasons, for a screen reader.
        readonly property string said: {
            const mood = monitor.moodWords(stateMachine.state)
            return lines.length > 0 ? mood + ". " + lines.join(". ") : mood
        }
        visible: lines.length > 0 && !nightDimmer.dimmed
        z: 3
        x: noticeCard.startX + Math.max(0, (noticeCard.room - width) / 2)
        y: noticeCard.visible ? noticeCard.y + noticeCard.height + Theme.spacing * monitor.u
                              : noticeCard.y
        width: Math.min(moodText.implicitWidth + 2 * padding, noticeCard.room)
        height: moodText.height + 2 * padding
        readonly property real padding: Theme.spacing * monitor.u
        radius: Theme.radiusSmall * monitor.u
        color: Theme.cardPanel
        border.color: Theme.cardEdge
        border.width: Math.max(1, monitor.u)
        Accessible.role: Accessible.StaticText
        Accessible.name: moodText.text

        Text {
            id: moodText
            objectName: "MoodCaptionText"
            x: moodCard.padding
            y: moodCard.padding
            width: moodCard.width - 2 * moodCard.padding
            wrapMode: Text.WordWrap
            text: moodCard.lines.join("\n")
            font.pixelSize: Theme.fontCaption * monitor.u
            color: Theme.ink
        }
    }

    // ---- Doors to the other screens and the status icons, right.
    // A round light plate behind a scene button's icon.
    component Plate: Rectangle {
        required property real u
        z: -1
        anchors.fill: parent
        radius: width / 2
        color: Theme.cardPlate
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * u)
    }

    Row {
        id: topButtons
        anchors.right: parent.right
        anchors.rightMargin: monitor.margin
        y: monitor.margin
        spacing: 12 * monitor.u

        // The history opens for temperature and waits for a span.
        Item {
            objectName: "ChartsButton"
            width: 72 * monitor.u
            height: width
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("History")
            Accessible.onPressAction: Navigation.open_charts("temperature", 0)
            Image {
                anchors.centerIn: parent
                width: 46 * monitor.u
                height: width
                source: Theme.assets + "icons/charts.png"
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
                scale: chartsTouch.pressed ? 0.92 : 1.0
            }
            MouseArea {
                id: chartsTouch
                anchors.fill: parent
                onClicked: Navigation.open_charts("temperature", 0)
            }
            Plate { u: monitor.u }
        }
        SceneButton {
            objectName: "QuestionnaireButton"
            width: 72 * monitor.u
            height: width
            icon_size: 46 * monitor.u
            target: "Questionnaire"
            accessible_name: qsTr("Quiz")
            icon: Theme.assets + "icons/questionnaire.png"
            Plate { u: monitor.u }
        }
        SceneButton {
            objectName: "AppSettingsButton"
            width: 72 * monitor.u
            height: width
            icon_size: 46 * monitor.u
            target: "AppSettings"
            accessible_name: qsTr("Settings")
            icon: Theme.assets + "icons/settings.png"
            Plate { u: monitor.u }
        }
    }

    Column {
        id: statusIcons
        anchors.right: parent.right
        anchors.rightMargin: monitor.margin + 8 * monitor.u
        anchors.top: topButtons.bottom
        anchors.topMargin: 16 * monitor.u
        spacing: 10 * monitor.u

        Bulbs {
            id: bulbsLogic
            data_store: DataStore
            frame_loop: FrameLoop
        }
        SensorStateWarning {
            id: warningLogic
            sensor_manager: SensorManager
            frame_loop: FrameLoop
        }

        Image {
            id: bulbsIcon
            objectName: "Bulbs"
            width: 64 * monitor.u
            height: width
            source: bulbsLogic.icon
            visible: String(source) !== ""
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
            cache: false
        }
        // The icon blinks; the place it blinks in takes a press all the time.
        Item {
            id: warningButton
            objectName: "SensorWarningButton"
            width: 64 * monitor.u
            height: width
            visible: String(warningLogic.icon) !== ""
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Sensors that need a look")
            Accessible.ignored: !visible
            Accessible.onPressAction: toggleList()
            function toggleList() { statusList.open ? statusList.hide() : statusList.show() }

            Image {
                id: warningIcon
                objectName: "SensorStateWarning"
                anchors.fill: parent
                source: warningLogic.icon
                visible: String(source) !== "" && warningLogic.shown
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
                cache: false
            }
            MouseArea {
                anchors.fill: parent
                onPressed: warningButton.toggleList()
            }
        }
    }

    // ---- What the warning icon warns of: the sensors lost or low on battery.
    SensorStatusList {
        id: statusList
        objectName: "SensorStatusList"
        data_store: DataStore
        sensor_manager: SensorManager
        frame_loop: FrameLoop
        clock: Clock
    }
    Rectangle {
        id: statusPanel
        objectName: "SensorStatusPanel"
        readonly property real padding: 14 * monitor.u
        readonly property int maxRows: Math.max(1, Math.floor((monitor.height - y - monitor.margin
                                                               - statusTitle.height - 3 * padding)
                                                              / (56 * monitor.u)) - 1)
        // A plain array: the list sliced to the rows that fit.
        readonly property var allEntries: statusList.entries
        readonly property var rows: allEntries.slice(0, maxRows)
        readonly property int hidden: statusList.entries.length - rows.length
        visible: statusList.open
        Accessible.ignored: !visible
        z: 5
        anchors.right: statusIcons.left
        anchors.rightMargin: 12 * monitor.u
        y: statusIcons.y
        width: Math.min(380 * monitor.u, monitor.width - barsCard.width - statusIcons.width
                                          - 4 * monitor.margin)
        height: statusColumn.implicitHeight + 2 * padding
        radius: 18 * monitor.u
        color: Theme.cardPanel
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * monitor.u)

        Column {
            id: statusColumn
            // Read by the rows, which cannot see the screen's ids.
            readonly property real u: monitor.u
            readonly property color ink: monitor.ink
            x: statusPanel.padding
            y: statusPanel.padding
            width: statusPanel.width - 2 * statusPanel.padding
            spacing: 8 * monitor.u

            Text {
                id: statusTitle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("Sensors that need a look")
                font.pixelSize: Theme.fontHeading * monitor.u
                font.bold: true
                color: monitor.ink
            }
            Text {
                objectName: "SensorStatusAllFine"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: statusList.entries.length === 0
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("Every sensor reports again.")
                font.pixelSize: Theme.fontCaption * monitor.u
                color: Theme.inkSoft
            }
            Repeater {
                model: statusPanel.rows
                Column {
                    id: statusRow
                    required property var modelData
                    required property int index
                    objectName: "SensorStatusRow_" + index
                    readonly property string uuid: modelData.uuid
                    readonly property var column: parent
                    // A row drawn before it has its column takes the monitor's scale.
                    readonly property real u: column ? column.u : monitor.u
                    width: column ? column.width : 0
                    spacing: 2 * u

                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        elide: Text.ElideMiddle
                        text: statusRow.modelData.uuid
                        font.pixelSize: Theme.fontBody * statusRow.u
                        font.bold: true
                        color: statusRow.column ? statusRow.column.ink : Theme.ink
                    }
                    Text {
                        objectName: "SensorStatusDetail_" + statusRow.index
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        readonly property var entry: statusRow.modelData
                        readonly property string health: entry.lost && entry.low_battery
                                                         ? qsTr("Lost, battery low")
                                                         : entry.lost ? qsTr("Connection lost")
                                                                      : qsTr("Battery low")
                        readonly property string age: {
                            switch (entry.age_unit) {
                            case "seconds": return qsTr("last reading %n s ago", "", entry.age_count)
                            case "minutes": return qsTr("last reading %n min ago", "", entry.age_count)
                            case "hours": return qsTr("last reading %n h ago", "", entry.age_count)
                            case "days": return qsTr("last reading %n days ago", "", entry.age_count)
                            default: return qsTr("no reading yet")
                            }
                        }
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: health + " \u00b7 " + age
                        font.pixelSize: Theme.fontCaption * statusRow.u
                        color: entry.lost ? Theme.danger : Theme.warning
                    }
                }
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: statusPanel.hidden > 0
                width: parent.width
                text: qsTr("and %n more", "", statusPanel.hidden)
                font.pixelSize: Theme.fontCaption * monitor.u
                color: Theme.inkSoft
            }
        }

        // A tap anywhere on the panel closes it; it also closes by itself.
        MouseArea {
            objectName: "SensorStatusClose"
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close the sensor list")
            Accessible.onPressAction: statusList.hide()
            onClicked: statusList.hide()
        }
    }

    SceneButton {
        id: playButton
        objectName: "PlayButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: monitor.margin + 4 * monitor.u
        anchors.bottomMargin: monitor.margin + 4 * monitor.u
        width: 120 * monitor.u
        height: width
        icon_size: 78 * monitor.u
        target: "Play"
        accessible_name: playCountdown.minutes_left > 0 ? countdownText.text : qsTr("Play")
        blockable: true
        icon: Theme.assets + "icons/play.png"
        state_machine: stateMachine
        Plate { u: monitor.u }
        onLockedPress: countdownNudge.restart()
    }

    // How long the lock still needs, above the play button.
    PlayCountdown {
        id: playCountdown
        lock: playButton.lock
        data_store: DataStore
        frame_loop: FrameLoop
        stops_with_screen: [countdownNudge]
    }
    Rectangle {
        id: countdownCard
        objectName: "PlayCountdown"
        visible: playCountdown.minutes_left !== 0
        anchors.right: playButton.right
        anchors.bottom: playButton.top
        anchors.bottomMargin: 8 * monitor.u
        width: countdownText.implicitWidth + 24 * monitor.u
        height: countdownText.implicitHeight + 12 * monitor.u
        radius: height / 2
        color: Theme.card
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * monitor.u)

        Text {
            id: countdownText
            objectName: "PlayCountdownText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.centerIn: parent
            text: playCountdown.minutes_left > 0
                  ? qsTr("Play in %n min", "", playCountdown.minutes_left)
                  : qsTr("Play opens after a quiz")
            font.pixelSize: Theme.fontHeading * monitor.u
            font.bold: true
            color: monitor.ink
        }
        // A press on the locked button points here: this is how long it still takes.
        SequentialAnimation {
            id: countdownNudge
            NumberAnimation { target: countdownCard; property: "scale"; to: 1.15; duration: 120 }
            NumberAnimation { target: countdownCard; property: "scale"; to: 1.0; duration: 260 }
        }
    }
    // ---- Night: while the mascot sleeps the whole screen rests under a dark veil. A touch
    // lights it for a while; only a touch on the mascot also counts as a touch of it, so a hand
    // looking for the light neither wakes the mascot nor opens another screen by chance.
    NightDimmer {
        id: nightDimmer
        objectName: "NightDimmer"
        data_store: DataStore
        state_machine: stateMachine
        frame_loop: FrameLoop
        clock: Clock
        stops_with_screen: [nightBreath]
    }
    Item {
        id: nightVeil
        objectName: "NightVeil"
        anchors.fill: parent
        z: 100
        // The veil covers the whole screen, so each change of its opacity draws every pixel
        // again: the fade goes in a few steps rather than at every frame.
        property real shade: nightDimmer.dimmed ? 1.0 : 0.0
        Behavior on shade { NumberAnimation { duration: 1200; easing.type: Easing.InOutQuad } }
        opacity: Math.round(shade * 8) / 8
        visible: opacity > 0

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.nightVeilTop }
                GradientStop { position: 1.0; color: Theme.nightVeilBottom }
            }
        }
        Text {
            id: nightHint
            objectName: "NightHint"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            // Under the clock, clear of the mascot.
            y: 84 * monitor.u
            text: qsTr("Touch to light the screen")
            font.pixelSize: Theme.fontBody * monitor.u
            color: Theme.nightInk
            // The one thing that moves at night: a slow breath of eight seconds, in steps of a
            // quarter second. Between steps nothing runs, so the night draws four frames a second.
            readonly property int breathSteps: 32
            property int breathStep: 0
            function breathe() { breathStep = (breathStep + 1) % breathSteps }
            opacity: 0.725 + 0.275 * Math.cos(2 * Math.PI * breathStep / breathSteps)
            SequentialAnimation {
                id: nightBreath
                objectName: "NightBreath"
                running: nightDimmer.dimmed
                loops: Animation.Infinite
                PauseAnimation { duration: 250 }
                ScriptAction { script: nightHint.breathe() }
            }
        }
    }
    MouseArea {
        id: nightTouch
        objectName: "NightTouch"
        anchors.fill: parent
        z: 101
        // Out of the way and out of a screen reader's tree by day: it would cover every control.
        enabled: nightDimmer.dimmed
        visible: nightDimmer.dimmed
        Accessible.ignored: !visible
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Light the screen")
        Accessible.onPressAction: nightDimmer.wake()
        onPressed: mouse => {
            nightDimmer.wake()
            // On the mascot the press goes on to it, as any touch of the mascot does.
            const point = nightTouch.mapToItem(touchArea, mouse.x, mouse.y)
            mouse.accepted = !touchArea.contains(point)
        }
    }
}
