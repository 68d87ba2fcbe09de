import QtQuick
import QtMultimedia
import Zelvo

// The play screen: the mascot, a game clock against the record, step markers, two games
// (hide-one: tap each wasteful thing as it shows; bounce: sling the ball onto the mascot's
// head) and a pointing finger that helps after a while without input.
Item {
    id: play
    objectName: "Play"
    width: 800
    height: 480
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Play")

    // Everything is sized from the height, so 800x480 and 1280x800 look alike.
    readonly property real u: height / 480
    readonly property real margin: 12 * u
    readonly property string art: Theme.assets + "static/play/"
    readonly property int stepCount: 6
    readonly property real ballWidth: 60 * u

    // The ball lives above the screen; the logic takes it along when the screen is left, and
    // here when the screen is destroyed without a switch (the window closing).
    Component.onDestruction: playLogic.leave_screen()

    Image {
        id: backdrop
        anchors.fill: parent
        source: play.art + "room.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }

    // ---- The play mascot, in frame units of 400 px scaled to the screen.
    Item {
        id: mascotFrame
        readonly property real frameScale: Math.round(0.56 * play.height) / 400
        width: 400 * frameScale
        height: width
        x: (play.width - width) / 2 - 40 * play.u
        // Feet (y 384 of the frame) stand a little above the bottom edge.
        y: play.height * 0.985 - 384 * frameScale

        AnimatedPlay {
            id: playLogic
            objectName: "AnimatedPlay"
            data_store: DataStore
            frame_loop: FrameLoop
            clock: Clock
            random: Random
            time_bar: timeBarLogic
            play_hidden: hiddenButton.logic
            play_bounce: bounceButton.logic
            step_count: play.stepCount
            anim_timer_wait: 3.0
            stops_with_screen: [frameAnimation]
            inactivity_wait: 6.0
            inactivity_repeats: true
            label_hide_wait: 3.0
            hint_duration: 0.8
            select_hint_position: Qt.point(playButtons.x + playButtons.width / 2,
                                           playButtons.y + hiddenButton.height * 0.7)
            hide_one.missing_areas: missingElements.areas.map(a => a.description)
            bounce.screen_width: play.width
            bounce.ball_width: play.ballWidth
            bounce.arrow_height: arrow.height
            bounce.drag_area_start: Qt.point(play.width / 2, 120 * play.u)
            bounce.head_area: Qt.rect(mascotFrame.x + 110 * mascotFrame.frameScale,
                                      mascotFrame.y + 112 * mascotFrame.frameScale,
                                      180 * mascotFrame.frameScale, 44 * mascotFrame.frameScale)
            // The field and a tall space above it: a ball thrown high comes back down.
            bounce.cage_area: Qt.rect(-play.ballWidth, -3 * play.height,
                                      play.width + 2 * play.ballWidth, 4 * play.height + play.ballWidth)
        }

        Item {
            id: mascot
            objectName: "PlayMascot"
            // Frames and milliseconds per frame of each strip, as the art ships them.
            readonly property var strips: ({
                fine: { frames: 6, frame_ms: 120 },
                happy: { frames: 6, frame_ms: 110 },
                fun: { frames: 6, frame_ms: 80 }
            })
            readonly property string animation: playLogic.animation
            readonly property var info: strips[animation] || strips.fine
            property int currentFrame: 0
            anchors.fill: parent
            clip: true

            // All three strips stay loaded: a face changes by showing another, never by
            // decoding one anew in the middle of a game.
            component Strip: Image {
                required property int frame
                required property int frames
                required property real frameWidth
                x: -frame * frameWidth
                width: frameWidth * frames
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
            }
            readonly property string shownStrip: strips[animation] ? animation : "fine"
            Strip {
                objectName: "Strip_fine"; frame: mascot.currentFrame; frames: mascot.strips.fine.frames
                frameWidth: mascot.width; height: mascot.height; visible: mascot.shownStrip === "fine"
                source: play.art + "mascot/fine.png"
            }
            Strip {
                objectName: "Strip_happy"; frame: mascot.currentFrame; frames: mascot.strips.happy.frames
                frameWidth: mascot.width; height: mascot.height; visible: mascot.shownStrip === "happy"
                source: play.art + "mascot/happy.png"
            }
            Strip {
                objectName: "Strip_fun"; frame: mascot.currentFrame; frames: mascot.strips.fun.frames
                frameWidth: mascot.width; height: mascot.height; visible: mascot.shownStrip === "fun"
                source: play.art + "mascot/fun.png"
            }

            NumberAnimation {
                id: frameAnimation
                target: mascot
                property: "currentFrame"
            }

            function replay() {
                frameAnimation.stop()
                currentFrame = 0
                if (!playLogic.animation_playing)
                    return
                frameAnimation.from = 0
                frameAnimation.to = info.frames - 1
                frameAnimation.duration = (info.frames - 1 + 0.999) * info.frame_ms
                frameAnimation.start()
            }
            Component.onCompleted: replay()
        }

        Connections {
            target: playLogic
            function onFace_changed() { mascot.replay() }
        }
    }

    // ---- Hide-one: wasteful things in the room, one shown at a time.
    // One area: a picture that can be tapped, placed and outlined in 800x480 units; the
    // outline's corners are relative to the area's position and trace the drawn thing.
    component MissingArea: Item {
        id: area
        required property real u
        required property int index
        required property string image
        required property var outline
        // What a tap does, in words: "Switch off the lamp".
        required property string action
        property real ux
        property real uy
        property real uw
        property real uh
        readonly property var description: ({
            x: ux * u, y: uy * u, outline: outline.map(p => Qt.point(p[0] * u, p[1] * u))
        })
        x: ux * u
        y: uy * u
        width: uw * u
        height: uh * u
        signal released(int index)
        Accessible.role: Accessible.Button
        Accessible.name: action
        Accessible.ignored: !visible
        Accessible.onPressAction: released(index)

        Image {
            anchors.fill: parent
            source: area.image
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
        }
        MouseArea {
            anchors.fill: parent
            onReleased: area.released(area.index)
        }
    }

    Item {
        id: missingElements
        objectName: "MissingElements"
        anchors.fill: parent
        readonly property var areas: [lampArea, tvArea, fridgeArea, tapArea, showerArea, chargerArea]

        MissingArea {
            id: lampArea; objectName: "MissingArea_Lamp"; action: qsTr("Switch off the lamp"); index: 0; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "lamp.png"; ux: 36; uy: 84; uw: 110; uh: 150
            outline: [[30, 6], [80, 6], [104, 84], [70, 146], [40, 146], [6, 84]]
        }
        MissingArea {
            id: tvArea; objectName: "MissingArea_Tv"; action: qsTr("Switch off the TV"); index: 1; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "tv.png"; ux: 190; uy: 96; uw: 150; uh: 120
            outline: [[6, 8], [144, 8], [144, 96], [96, 116], [54, 116], [6, 96]]
        }
        MissingArea {
            id: fridgeArea; objectName: "MissingArea_Fridge"; action: qsTr("Close the fridge door"); index: 2; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "fridge.png"; ux: 470; uy: 84; uw: 120; uh: 170
            outline: [[8, 6], [86, 6], [116, 40], [116, 150], [86, 166], [8, 166]]
        }
        MissingArea {
            id: tapArea; objectName: "MissingArea_Tap"; action: qsTr("Turn off the tap"); index: 3; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "tap.png"; ux: 30; uy: 290; uw: 130; uh: 120
            outline: [[10, 20], [70, 6], [124, 52], [118, 114], [12, 114]]
        }
        MissingArea {
            id: showerArea; objectName: "MissingArea_Shower"; action: qsTr("Turn off the shower"); index: 4; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "shower.png"; ux: 178; uy: 250; uw: 110; uh: 170
            outline: [[20, 4], [96, 14], [106, 164], [8, 164]]
        }
        MissingArea {
            id: chargerArea; objectName: "MissingArea_Charger"; action: qsTr("Unplug the charger"); index: 5; u: play.u
            visible: playLogic.hide_one.active_area === index
            onReleased: (i) => playLogic._on_MissingArea_released(i)
            image: play.art + "charger.png"; ux: 522; uy: 318; uw: 120; uh: 110
            outline: [[6, 30], [60, 4], [114, 30], [114, 104], [6, 104]]
        }
    }

    // ---- Bounce: where the ball waits and is pulled back from.
    MouseArea {
        id: ballDragArea
        objectName: "BallDragArea"
        readonly property point centre: playLogic.bounce.drag_area_position
        width: 340 * play.u
        height: 300 * play.u
        x: centre.x - width / 2
        y: centre.y - height / 2
        enabled: playLogic.state === AnimatedPlay.BOUNCE
        // A screen reader cannot drag: its press pulls the waiting ball as far as lands it on the
        // mascot's head, and lets go.
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Throw the ball")
        Accessible.ignored: !enabled
        Accessible.onPressAction: {
            const ball = playLogic.bounce.ball
            if (!ball)
                return
            playLogic._on_BallDragArea_pressed(Qt.point(ball.x, ball.y))
            playLogic._on_BallDragArea_released(playLogic.bounce.pull_onto_head())
        }

        function screenPoint(mouse) { return mapToItem(play, mouse.x, mouse.y) }
        onPressed: (mouse) => playLogic._on_BallDragArea_pressed(screenPoint(mouse))
        onPositionChanged: (mouse) => {
            if (mouse.x < 0 || mouse.y < 0 || mouse.x > width || mouse.y > height)
                playLogic._on_BallDragArea_mouse_exited()
            else
                playLogic._on_BallDragArea_moved(screenPoint(mouse))
        }
        onReleased: (mouse) => playLogic._on_BallDragArea_released(screenPoint(mouse))
    }

    Image {
        id: arrow
        objectName: "Arrow"
        readonly property point base: playLogic.bounce.arrow_position
        width: 44 * play.u
        height: 120 * play.u
        x: base.x - width / 2
        y: base.y - height
        visible: playLogic.bounce.arrow_visible
        source: play.art + "arrow.png"
        sourceSize.width: width
        sourceSize.height: height
        transform: [
            Scale { origin.x: arrow.width / 2; origin.y: arrow.height; yScale: playLogic.bounce.arrow_scale_y },
            Rotation { origin.x: arrow.width / 2; origin.y: arrow.height; angle: playLogic.bounce.arrow_rotation }
        ]
    }

    Component {
        id: ballComponent
        Ball {}
    }
    Connections {
        target: playLogic.bounce
        // Above the screen, in the same coordinates: the screen's container.
        function onBall_changed() {
            if (playLogic.bounce.ball)
                ballComponent.createObject(play.parent,
                                           { body: playLogic.bounce.ball, source: play.art + "ball.png" })
        }
    }

    // ---- The controls: time bar, steps, game buttons, the way back.
    Item {
        id: controlsContainer
        objectName: "ControlsContainer"
        anchors.fill: parent

        Rectangle {
            id: timeCard
            x: play.margin
            y: play.margin
            width: 300 * play.u
            height: 56 * play.u
            radius: 16 * play.u
            color: Theme.cardSoft
            border.color: Theme.cardEdge
            border.width: Math.max(1, 1.5 * play.u)

            TimeBar {
                id: timeBarLogic
                frame_loop: FrameLoop
                set_color: Theme.trash
                blink_wait: 0.3
                unit_text: qsTr("s")
            }

            Rectangle {
                id: timeBar
                objectName: "TimeBar"
                readonly property real fraction: timeBarLogic.maximum > 0
                                                 ? Math.min(1, timeBarLogic.value / timeBarLogic.maximum) : 0
                Accessible.role: Accessible.ProgressBar
                Accessible.name: qsTr("Game time")
                x: 14 * play.u
                anchors.verticalCenter: parent.verticalCenter
                width: 170 * play.u
                height: 20 * play.u
                radius: height / 2
                color: Theme.well
                border.color: Theme.cardPressed
                border.width: Math.max(1, play.u)

                Rectangle {
                    objectName: "TimeBarFill"
                    x: timeBar.border.width
                    y: timeBar.border.width
                    height: timeBar.height - 2 * timeBar.border.width
                    width: Math.max(height, (timeBar.width - 2 * timeBar.border.width) * timeBar.fraction)
                    visible: timeBar.fraction > 0
                    radius: height / 2
                    color: timeBarLogic.fill_color
                }
            }
            Text {
                objectName: "TimeLabel"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.left: timeBar.right
                anchors.leftMargin: 10 * play.u
                anchors.verticalCenter: parent.verticalCenter
                text: timeBarLogic.label_text
                font.pixelSize: Theme.fontPlayTime * play.u
                font.bold: true
                color: Theme.ink
            }
        }

        // One step marker in its place; the empty place stays, so the row keeps its shape.
        component StepMarker: Item {
            id: slotItem
            required property int index
            required property real u
            required property real slot
            required property url source
            required property bool shown
            x: index * slot
            width: slot
            height: slot
            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.5
                height: width
                radius: width / 2
                color: Theme.playSlot
                border.color: Theme.playSlotEdge
                border.width: Math.max(1, 1.5 * slotItem.u)
            }
            Image {
                objectName: "StepMarker" + slotItem.index
                anchors.fill: parent
                anchors.margins: 2 * slotItem.u
                visible: slotItem.shown
                source: slotItem.source
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
            }
        }

        Item {
            id: stepsContainer
            objectName: "StepsContainer"
            readonly property real slot: 44 * play.u
            x: timeCard.x + timeCard.width + 18 * play.u
            y: play.margin + 6 * play.u
            width: slot * play.stepCount
            height: slot

            StepMarker { index: 0; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
            StepMarker { index: 1; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
            StepMarker { index: 2; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
            StepMarker { index: 3; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
            StepMarker { index: 4; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
            StepMarker { index: 5; u: play.u; slot: stepsContainer.slot; source: play.art + "marker.png"; shown: playLogic.markers[index] === true }
        }

        // A round light plate behind a button's picture.
        component GameButton: Item {
            id: gameButton
            required property real u
            property url icon
            property string caption
            readonly property alias logic: logic
            signal activated()
            width: 112 * u
            height: 112 * u
            // A used button says so to a screen reader too.
            enabled: !logic.disabled
            Accessible.role: Accessible.Button
            Accessible.name: caption
            Accessible.onPressAction: if (!logic.disabled) gameButton.activated()

            SelectGameButton { id: logic }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.cardPlate
                border.color: Theme.cardEdge
                border.width: Math.max(1, 1.5 * gameButton.u)
            }
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.72
                height: width
                source: gameButton.icon
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
                scale: touch.pressed && !logic.disabled ? 0.92 : 1.0
            }
            // The colour factor of a used button: its picture drawn at half strength.
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.usedShade
                opacity: 0.5 * (1 - logic.modulate.r)
                visible: logic.disabled
            }
            MouseArea {
                id: touch
                anchors.fill: parent
                enabled: !logic.disabled
                onClicked: gameButton.activated()
            }
        }

        Column {
            id: playButtons
            objectName: "PlayButtons"
            anchors.right: parent.right
            anchors.rightMargin: play.margin + 6 * play.u
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 30 * play.u
            spacing: 22 * play.u

            GameButton {
                id: hiddenButton
                objectName: "PlayHidden"
                u: play.u
                icon: play.art + "hide_one_button.png"
                caption: qsTr("Hide-one game")
                onActivated: playLogic._on_PlayHidden_pressed()
            }
            GameButton {
                id: bounceButton
                objectName: "PlayBounce"
                u: play.u
                icon: play.art + "bounce_button.png"
                caption: qsTr("Bounce game")
                onActivated: playLogic._on_PlayBounce_pressed()
            }
        }

        Item {
            id: backButton
            objectName: "BackButton"
            anchors.right: parent.right
            anchors.rightMargin: play.margin
            y: play.margin
            width: 72 * play.u
            height: width
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: Navigation.go_back()
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.cardPlate
                border.color: Theme.cardEdge
                border.width: Math.max(1, 1.5 * play.u)
            }
            Image {
                anchors.centerIn: parent
                width: 46 * play.u
                height: width
                source: Theme.assets + "icons/back.png"
                sourceSize.width: width
                sourceSize.height: height
            }
            MouseArea {
                anchors.fill: parent
                onClicked: Navigation.go_back()
            }
        }
    }

    // ---- After a game: a new record, or a friendly word.
    component ScoreLabel: Rectangle {
        id: label
        required property real u
        property alias text: labelText.text
        anchors.horizontalCenter: parent.horizontalCenter
        y: 130 * u
        width: labelText.implicitWidth + 48 * u
        height: 72 * u
        radius: height / 2
        border.width: Math.max(1, 2 * u)
        Text {
            id: labelText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.centerIn: parent
            font.pixelSize: Theme.fontScore * label.u
            font.bold: true
            color: Theme.ink
        }
    }
    ScoreLabel {
        objectName: "HighscoreLabel"
        u: play.u
        visible: playLogic.highscore_label_visible
        color: Theme.recordCard
        border.color: Theme.recordEdge
        text: qsTr("New record!")
    }
    ScoreLabel {
        objectName: "GoodScoreLabel"
        u: play.u
        visible: playLogic.goodscore_label_visible
        color: Theme.wellPlayedCard
        border.color: Theme.trash
        text: qsTr("Well played!")
    }

    // ---- Hints: the finger and its three animations, played forward or backward.
    Item {
        id: hints
        objectName: "Hints"
        anchors.fill: parent
        readonly property real p: playLogic.hint_progress
        readonly property string hint: playLogic.hint_name
        // Where the fingertip is, moved from the logic's point by the hint being played.
        readonly property point offset: hint === "Tap" ? Qt.point(0, 18 * play.u * Math.sin(Math.PI * p))
                                      : hint === "Drag" ? Qt.point(-40 * play.u * p, 90 * play.u * p)
                                      : hint === "SelectGame" ? Qt.point(0, (hiddenButton.height + playButtons.spacing) * p)
                                      : Qt.point(0, 0)

        Image {
            id: pointingFinger
            objectName: "PointingFinger"
            readonly property point tip: playLogic.finger_position
            width: 72 * play.u
            height: 90 * play.u
            // The fingertip is at the top centre of the picture.
            x: tip.x + hints.offset.x - width / 2
            y: tip.y + hints.offset.y
            visible: playLogic.finger_visible
            source: play.art + "finger.png"
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
        }
    }

    Item {
        id: sfxs
        objectName: "SFXs"
        SoundEffect { id: cheer; objectName: "Cheer"; source: Theme.assets + "sounds/cheer.wav"; volume: 0.7 }
        SoundEffect { id: yeee; objectName: "Yeee"; source: Theme.assets + "sounds/yeee.wav"; volume: 0.7 }
        SoundEffect { id: plop; objectName: "Plop"; source: Theme.assets + "sounds/plop.wav"; volume: 0.7 }
        SoundEffect { id: ump; objectName: "Ump"; source: Theme.assets + "sounds/ump.wav"; volume: 0.7 }
        SoundEffect { id: hihi; objectName: "Hihi"; source: Theme.assets + "sounds/hihi.wav"; volume: 0.7 }
    }
    Connections {
        target: playLogic
        function onSound_requested(name) {
            const sounds = { Cheer: cheer, Yeee: yeee, Plop: plop, Ump: ump, Hihi: hihi }
            if (sounds[name])
                sounds[name].play()
        }
    }
}
