import QtQuick
import Zelvo
import ZelvoTest

// A stand-in monitor screen: a lockable play button over a scripted mood, and a plain button.
Item {
    id: root
    objectName: "monitorScreen"
    property var fills: []

    ScriptedMood {
        id: mood
        objectName: "mood"
        not_fine: false
    }

    SceneButton {
        id: playButton
        objectName: "playButton"
        x: 20
        y: 20
        target: "Play"
        blockable: true
        timer_period: 0.5
        icon: "qrc:/qt/qml/Zelvo/assets/icons/play.png"
        state_machine: mood
        Component.onCompleted: lock.set_block_time(3600, 0, 1.0)
        onBlockedTimeChanged: (elapsed) => { root.fills = root.fills.concat([elapsed]) }
    }

    SceneButton {
        objectName: "settingsButton"
        x: 200
        y: 20
        target: "AppSettings"
        icon: "qrc:/qt/qml/Zelvo/assets/icons/settings.png"
    }
}
