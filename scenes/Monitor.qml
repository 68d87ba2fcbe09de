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

    // Everything is sized from the height, so 800x480 and 1280x800 look alike.
    readonly property real u: height / 480
    readonly property real margin: 12 * u
    readonly property string assets: "qrc:/qt/qml/Zelvo/assets/"

    EmotionStateMachine {
        id: stateMachine
        objectName: "StateMachine"
        data_store: DataStore
        frame_loop: FrameLoop
    }

    Image {
        id: backdrop
        anchors.fill: parent
        source: monitor.assets + "static/background.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
        cache: false
    }

    // ---- The mascot, in frame units of 400 px scaled to the screen.
    Item {
        id: mascotFrame
        readonly property real frameScale: Math.round(0.8 * monitor.height) / 400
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
            play_button: playButton.lock
            frame_height: 400
            vertical_scale: 1.0
            anim_timer_first_wait: 3.0
        }

        // The mood's strip, one 400 px frame at a time. Each play runs once and rests on the
        // last frame, the calm pose of the mood.
        Item {
            id: mascot
            objectName: "mascot"
            readonly property string animation: mascotLogic.animation
            readonly property var info: mascotLogic.animations[animation] || mascotLogic.animations["fine"]
            readonly property url source: animation ? monitor.assets + "static/mascot/" + animation + ".png" : ""
            readonly property int frameCount: info.frames
            readonly property bool running: frameAnimation.running
            property int currentFrame: 0
            anchors.fill: parent
            clip: true

            // Every mood's strip is decoded once, off the GUI thread, when the screen opens, and
            // kept: a change of mood shows another strip, and the one shown stays up until the
            // next is ready. (A strip is larger than the image cache keeps, so one image changing
            // its source would decode again on the GUI thread at every change: a stutter.)
            property string shown: ""
            Repeater {
                model: Object.keys(mascotLogic.animations).map(name => ({
                    name: name,
                    url: monitor.assets + "static/mascot/" + name + ".png",
                    frames: mascotLogic.animations[name].frames
                }))
                Image {
                    required property var modelData
                    readonly property var view: parent
                    readonly property bool wanted: view !== null && view.animation === modelData.name
                    x: view ? -view.currentFrame * view.width : 0
                    width: view ? view.width * modelData.frames : 0
                    height: view ? view.height : 0
                    source: modelData.url
                    // Scaled once on loading; each frame is then a plain copy.
                    sourceSize.width: width
                    sourceSize.height: height
                    asynchronous: true
                    smooth: true
                    visible: view !== null && view.shown === modelData.name
                    function showIfWanted() {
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
        x: 0
        y: mascotFrame.y + mascotFrame.height / 2 + offset - 200 * s
        width: monitor.width
        height: Math.max(0, monitor.height - y)
        clip: true

        Item {
            id: waveRow
            width: waves.tileWidth * tiles.count
            height: 400 * waves.s
            Repeater {
                id: tiles
                model: Math.ceil(waves.width / waves.tileWidth) + 1
                Image {
                    x: index * waves.tileWidth
                    width: waves.tileWidth
                    height: 400 * waves.s
                    source: monitor.assets + "static/waves.png"
                    sourceSize.width: width
                    sourceSize.height: height
                }
            }
        }
        // Below the strip the water goes on to the bottom edge: its last rows, stretched.
        Image {
            y: waveRow.height - 1
            width: parent.width
            height: Math.max(0, waves.height - y)
            visible: height > 0
            source: monitor.assets + "static/waves.png"
            sourceClipRect: Qt.rect(0, 392, 800, 8)
            fillMode: Image.Stretch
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
            running: mascotLogic.wave_animation_running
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
        onPressed: {
            mascotLogic._on_touch_pressed()
            touchSound.play()
        }
    }

    SoundEffect {
        id: touchSound
        source: monitor.assets + "sounds/touch.wav"
        volume: 0.6
    }

    // ---- Clock, top centre.
    Rectangle {
        id: clockPill
        visible: mascotLogic.clock_visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: monitor.margin
        width: clockText.implicitWidth + 28 * monitor.u
        height: 52 * monitor.u
        radius: height / 2
        color: "#ccffffff"
        border.color: "#e8d3b6"
        border.width: Math.max(1, 1.5 * monitor.u)

        Text {
            id: clockText
            objectName: "Clock"
            anchors.centerIn: parent
            text: mascotLogic.clock_text
            font.pixelSize: 34 * monitor.u
            font.bold: true
            font.letterSpacing: 1 * monitor.u
            color: "#5a4330"
        }
    }

    // ---- Bars, left.
    component MonitorBar: Item {
        id: bar
        property alias type: logic.datastore_type
        property alias minimum: logic.minimum
        property alias maximum: logic.maximum
        property alias step: logic.step
        property alias baseColor: logic.base_color
        property alias unitText: logic.label_text
        property string caption
        readonly property alias logic: logic

        width: parent.width
        height: 50 * monitor.u

        DataBar {
            id: logic
            data_store: DataStore
            frame_loop: FrameLoop
        }

        Text {
            id: captionText
            anchors.left: parent.left
            anchors.top: parent.top
            text: bar.caption
            font.pixelSize: 16 * monitor.u
            color: "#6b5440"
        }
        Text {
            objectName: "ValueLabel_" + logic.datastore_type
            anchors.right: parent.right
            anchors.baseline: captionText.baseline
            text: logic.label_text
            font.pixelSize: 20 * monitor.u
            font.bold: true
            color: "#4a3626"
        }
        Rectangle {
            id: track
            objectName: "Bar_" + logic.datastore_type
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: captionText.bottom
            anchors.topMargin: 5 * monitor.u
            height: 18 * monitor.u
            radius: height / 2
            color: "#f3e6d4"
            border.color: "#e3cdb0"
            border.width: Math.max(1, monitor.u)

            Rectangle {
                objectName: "Fill_" + logic.datastore_type
                readonly property color fill: logic.fill_color
                x: track.border.width
                y: track.border.width
                height: track.height - 2 * track.border.width
                width: Math.max(height, (track.width - 2 * track.border.width) * logic.fraction)
                radius: height / 2
                color: fill
                visible: logic.fraction > 0
                Rectangle {
                    // A soft highlight along the top makes the fill read as a tube.
                    x: parent.height / 2
                    y: parent.height * 0.18
                    width: Math.max(0, parent.width - parent.height)
                    height: parent.height * 0.22
                    radius: height / 2
                    color: "#55ffffff"
                }
            }
        }
    }

    Rectangle {
        id: barsCard
        objectName: "Bars"
        x: monitor.margin
        y: monitor.margin
        width: Math.min(230 * monitor.u, monitor.width * 0.3)
        height: barsColumn.implicitHeight + 2 * padding
        readonly property real padding: 14 * monitor.u
        radius: 18 * monitor.u
        color: "#b3ffffff"
        border.color: "#e8d3b6"
        border.width: Math.max(1, 1.5 * monitor.u)

        Column {
            id: barsColumn
            x: barsCard.padding
            y: barsCard.padding
            width: barsCard.width - 2 * barsCard.padding
            spacing: 14 * monitor.u

            MonitorBar {
                caption: qsTr("Temperature")
                type: "temperature"
                minimum: 10; maximum: 30; step: 0.1
                baseColor: "#f08a5d"
                unitText: qsTr("0 °C")
            }
            MonitorBar {
                caption: qsTr("Electricity")
                type: "energy"
                minimum: 0; maximum: 1000; step: 1
                baseColor: "#f2b134"
                unitText: qsTr("0 W")
            }
            MonitorBar {
                caption: qsTr("Water")
                type: "water"
                minimum: 0; maximum: 12; step: 0.1
                baseColor: "#4fa3e0"
                unitText: qsTr("0 l/h")
            }
            MonitorBar {
                caption: qsTr("Trash")
                type: "trash"
                minimum: 0; maximum: 4; step: 0.1
                baseColor: "#7cb86a"
                unitText: qsTr("0 kg/d")
            }
            MonitorBar {
                caption: qsTr("Light")
                type: "brightness"
                minimum: 0; maximum: 500; step: 1
                baseColor: "#b58be0"
                unitText: qsTr("0 lx")
            }
        }
    }

    // ---- Doors to the other screens and the status icons, right.
    // A round light plate behind a scene button's icon.
    component Plate: Rectangle {
        z: -1
        anchors.fill: parent
        radius: width / 2
        color: "#e6ffffff"
        border.color: "#e8d3b6"
        border.width: Math.max(1, 1.5 * monitor.u)
    }

    Row {
        id: topButtons
        anchors.right: parent.right
        anchors.rightMargin: monitor.margin
        y: monitor.margin
        spacing: 12 * monitor.u

        SceneButton {
            objectName: "QuestionnaireButton"
            width: 72 * monitor.u
            height: width
            icon_size: 46 * monitor.u
            target: "Questionnaire"
            icon: monitor.assets + "icons/questionnaire.png"
            Plate {}
        }
        SceneButton {
            objectName: "AppSettingsButton"
            width: 72 * monitor.u
            height: width
            icon_size: 46 * monitor.u
            target: "AppSettings"
            icon: monitor.assets + "icons/settings.png"
            Plate {}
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
            visible: source.toString() !== ""
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
            cache: false
        }
        Image {
            id: warningIcon
            objectName: "SensorStateWarning"
            width: 64 * monitor.u
            height: width
            source: warningLogic.icon
            visible: source.toString() !== "" && warningLogic.shown
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
            cache: false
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
        blockable: true
        icon: monitor.assets + "icons/play.png"
        state_machine: stateMachine
        Plate {}
    }
}
