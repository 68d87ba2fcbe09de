import QtQuick
import QtMultimedia
import Zelvo

// An icon button that opens another screen, optionally behind the play-time lock.
//   SceneButton { target: "Play"; blockable: true; icon: Theme.assets + "icons/play.png";
//                 state_machine: stateMachine }
// `lock` is the button's SwitchScene (set_block_time, is_blocked, elapsed_blocked_time ...).
// blockedTimeChanged(elapsed) repeats the lock's BlockedTimeChanged: QML cannot name a handler
// for a signal that starts with a capital.
// A closed lock shows a padlock; a press on it shakes the button with a sound (lockedPress),
// and the lock opening plays a chime with a glow (unlocked).
Item {
    id: button

    property string target
    property bool blockable: false
    property url icon
    property QtObject state_machine: null
    property real icon_size: 64
    property real timer_period: 1.0
    property string accessible_name: target
    property url locked_sound: Theme.assets + "sounds/fail.wav"
    property url unlock_sound: Theme.assets + "sounds/unlock.wav"
    readonly property alias lock: switchScene
    readonly property bool pressed: touch.pressed
    readonly property bool locked: switchScene.is_blockable && switchScene.is_blocked

    signal blockedTimeChanged(real elapsed)
    signal lockedPress()
    signal unlocked()

    // What the lock was when last seen; set once the screen is complete, so a lock that is
    // handed over already full does not chime as if it had just opened.
    property bool seenLocked: false
    property bool watching: false
    Component.onCompleted: {
        switchScene.BlockedTimeChanged.connect(button.blockedTimeChanged)
        seenLocked = locked
        watching = true
    }
    onLockedChanged: {
        if (watching && seenLocked && !locked) {
            glow.restart()
            unlockSound.play()
            button.unlocked()
        }
        seenLocked = locked
    }

    implicitWidth: Math.max(48, icon_size + 12)
    implicitHeight: Math.max(48, icon_size + 12)

    Accessible.role: Accessible.Button
    Accessible.name: accessible_name
    Accessible.onPressAction: button.tap()

    // A touch and a screen reader's press alike: a closed lock answers with its shake.
    function tap() {
        if (button.locked) {
            shake.restart()
            lockedSound.play()
            button.lockedPress()
        }
        switchScene._on_Button_pressed()
    }

    SwitchScene {
        id: switchScene
        change_to_scene: button.target
        is_blockable: button.blockable
        blocked_timer_period: button.timer_period
        state_machine: button.state_machine
        data_store: DataStore
        frame_loop: FrameLoop
        navigation: Navigation
        stops_with_screen: [glow, shake]
        icon_height: image.height
        button_size: Qt.size(button.width, button.height)
    }

    transform: Translate { id: shift }

    // A warm halo behind the button while the lock has just opened.
    Rectangle {
        id: halo
        objectName: "unlockGlow"
        z: -2
        anchors.centerIn: parent
        width: parent.width * 1.3
        height: width
        radius: width / 2
        color: Theme.accent
        opacity: 0
        visible: opacity > 0
    }
    SequentialAnimation {
        id: glow
        NumberAnimation { target: halo; property: "opacity"; from: 0; to: 0.9; duration: 250 }
        NumberAnimation { target: halo; property: "opacity"; to: 0.35; duration: 500 }
        NumberAnimation { target: halo; property: "opacity"; to: 0.8; duration: 500 }
        NumberAnimation { target: halo; property: "opacity"; to: 0; duration: 1200 }
    }

    Image {
        id: image
        objectName: "icon"
        anchors.centerIn: parent
        width: button.icon_size
        height: button.icon_size
        source: button.icon
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        smooth: true
        scale: touch.pressed && !switchScene.is_blocked ? 0.92 : 1.0
    }

    LockPie {
        objectName: "lockPie"
        anchors.fill: parent
        points: switchScene.lock_polygon
    }

    Image {
        objectName: "lockSymbol"
        anchors.centerIn: parent
        width: button.icon_size * 0.62
        height: width
        visible: button.locked
        source: Theme.assets + "icons/lock.png"
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
    }

    SequentialAnimation {
        id: shake
        objectName: "lockShake"
        readonly property real reach: Math.max(4, button.width * 0.07)
        NumberAnimation { target: shift; property: "x"; to: -shake.reach; duration: 50 }
        NumberAnimation { target: shift; property: "x"; to: shake.reach; duration: 80 }
        NumberAnimation { target: shift; property: "x"; to: -shake.reach * 0.6; duration: 80 }
        NumberAnimation { target: shift; property: "x"; to: shake.reach * 0.4; duration: 70 }
        NumberAnimation { target: shift; property: "x"; to: 0; duration: 60 }
    }

    SoundEffect {
        id: lockedSound
        source: button.locked_sound
        volume: 0.5
    }
    SoundEffect {
        id: unlockSound
        source: button.unlock_sound
        volume: 0.8
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: button.tap()
    }
}
