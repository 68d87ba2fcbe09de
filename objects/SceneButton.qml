import QtQuick
import Zelvo

// An icon button that opens another screen, optionally behind the play-time lock.
//   SceneButton { target: "Play"; blockable: true; icon: "qrc:/qt/qml/Zelvo/assets/icons/play.png";
//                 state_machine: stateMachine }
// `lock` is the button's SwitchScene (set_block_time, is_blocked, elapsed_blocked_time ...).
// blockedTimeChanged(elapsed) repeats the lock's BlockedTimeChanged: QML cannot name a handler
// for a signal that starts with a capital.
Item {
    id: button

    property string target
    property bool blockable: false
    property url icon
    property QtObject state_machine: null
    property real icon_size: 64
    property real timer_period: 1.0
    readonly property alias lock: switchScene
    readonly property bool pressed: touch.pressed

    signal blockedTimeChanged(real elapsed)
    Component.onCompleted: switchScene.BlockedTimeChanged.connect(button.blockedTimeChanged)

    implicitWidth: Math.max(48, icon_size + 12)
    implicitHeight: Math.max(48, icon_size + 12)

    SwitchScene {
        id: switchScene
        change_to_scene: button.target
        is_blockable: button.blockable
        blocked_timer_period: button.timer_period
        state_machine: button.state_machine
        data_store: DataStore
        frame_loop: FrameLoop
        scene_switcher: SceneSwitcher
        icon_height: image.height
        button_size: Qt.size(button.width, button.height)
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

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: switchScene._on_Button_pressed()
    }
}
