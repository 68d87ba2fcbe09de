import QtQuick
import Zelvo

// The quiz: one question at a time with three large answers, the running score, and a friendly
// end panel with the mascot. The set is fetched anew for the next opening; Sync tells it came.
Item {
    id: screen
    objectName: "Questionnaire"
    width: 800
    height: 480
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Quiz")

    readonly property real u: height / 480
    readonly property real margin: 16 * u

    QuestionnaireLogic {
        id: quiz
        objectName: "QuestionnaireLogic"
        data_store: DataStore
        frame_loop: FrameLoop
        clock: Clock
        random: Random
        https: Https
        take_n_questions: 10
        // The right answer green, a wrong choice red, for a moment before the next question.
        feedback_wait: 0.9
        // One line per count of right answers, from none up; the last serves every higher count.
        result_lines: qsTr("A fresh start! Every question you try teaches the whole house something.") + "\n"
            + qsTr("One right! Curious minds save energy.") + "\n"
            + qsTr("Two right. The mascot thanks you for trying!") + "\n"
            + qsTr("Three right. You are warming up, just not the rooms.") + "\n"
            + qsTr("Four right. Nice! Small habits add up.") + "\n"
            + qsTr("Five right: half way to a home hero.") + "\n"
            + qsTr("Six right! You know your watts and litres.") + "\n"
            + qsTr("Seven right! The mascot is impressed.") + "\n"
            + qsTr("Eight right! Your home is in good hands.") + "\n"
            + qsTr("Nine right! Nearly perfect, a true saver.") + "\n"
            + qsTr("All right! A champion of the household!")
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.page }
            GradientStop { position: 1.0; color: Theme.quizPageBottom }
        }
    }

    // One answer: a large rounded button that hands its slot to the quiz.
    component AnswerButton: Rectangle {
        id: answer
        required property int slot
        required property string answerText
        required property real u
        // The quiz's feedback: this slot is the right answer, or the wrong one chosen.
        required property int rightSlot
        required property int chosenSlot
        readonly property bool lit: rightSlot === slot || chosenSlot === slot
        readonly property string mark: rightSlot === slot ? "right" : chosenSlot === slot ? "wrong" : ""
        signal answered(int slot)

        height: 76 * u
        radius: Theme.radius * u
        color: mark === "right" ? Theme.good : mark === "wrong" ? Theme.danger
             : touch.pressed ? Theme.cardPressed : Theme.cardSolid
        border.color: lit ? color : Theme.quizAnswerEdge
        border.width: 3 * u
        Accessible.role: Accessible.Button
        Accessible.name: answerText
        Accessible.description: mark === "right" ? qsTr("The right answer")
                              : mark === "wrong" ? qsTr("Not this one") : ""
        Accessible.onPressAction: answer.answered(answer.slot)

        Rectangle {
            id: badge
            width: 52 * answer.u
            height: width
            radius: width / 2
            anchors.left: parent.left
            anchors.leftMargin: 16 * answer.u
            anchors.verticalCenter: parent.verticalCenter
            color: answer.lit ? Theme.inkOnDark : Theme.quizBadge
            Text {
                objectName: "mark"
                anchors.centerIn: parent
                // A tick or a cross as well as the colour, for eyes that tell red from green badly.
                text: answer.mark === "right" ? "\u2713" : answer.mark === "wrong" ? "\u2717"
                    : ["A", "B", "C"][answer.slot]
                color: answer.mark === "right" ? Theme.good : answer.mark === "wrong" ? Theme.danger
                     : Theme.inkOnDark
                font.pixelSize: Theme.fontTitle * answer.u
                font.bold: true
            }
        }
        Text {
            objectName: "label"
            anchors.left: badge.right
            anchors.leftMargin: 16 * answer.u
            anchors.right: parent.right
            anchors.rightMargin: 16 * answer.u
            anchors.verticalCenter: parent.verticalCenter
            text: answer.answerText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: Theme.fontQuizAnswer * answer.u
            color: answer.lit ? Theme.inkOnDark : Theme.ink
        }
        MouseArea {
            id: touch
            anchors.fill: parent
            onClicked: answer.answered(answer.slot)
        }
    }

    // ---- Top: the way back, the progress, the score, the sync sign.
    SceneButton {
        id: backButton
        objectName: "MonitorButton"
        x: screen.margin
        y: screen.margin * 0.5
        width: 64 * screen.u
        height: width
        icon_size: 44 * screen.u
        target: "Monitor"
        icon: Theme.assets + "icons/back.png"
        accessible_name: qsTr("Back")
    }

    Text {
        objectName: "Progress"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.left: backButton.right
        anchors.leftMargin: screen.margin
        anchors.verticalCenter: backButton.verticalCenter
        visible: quiz.has_questions
        text: qsTr("Question %1 of %2").arg(Numbers.decimal(Math.min(quiz.current_question + 1, quiz.question_count), 0))
                                       .arg(Numbers.decimal(quiz.question_count, 0))
        font.pixelSize: Theme.fontHeading * screen.u
        color: Theme.inkSoft
    }

    // Above the end panel: the final score stays in sight.
    Row {
        z: 2
        anchors.right: parent.right
        anchors.rightMargin: screen.margin
        anchors.verticalCenter: backButton.verticalCenter
        spacing: 14 * screen.u

        Rectangle {
            objectName: "Sync"
            visible: quiz.sync_shown
            width: syncText.implicitWidth + 24 * screen.u
            height: 40 * screen.u
            radius: height / 2
            color: Theme.quizSync
            Accessible.role: Accessible.StaticText
            Accessible.name: syncText.text
            Accessible.ignored: !visible
            Text {
                id: syncText
                anchors.centerIn: parent
                text: qsTr("New questions ready")
                font.pixelSize: Theme.fontCaption * screen.u
                color: Theme.good
            }
        }

        Rectangle {
            width: score.implicitWidth + 28 * screen.u
            height: 48 * screen.u
            radius: height / 2
            color: Theme.quizBadge
            Text {
                id: score
                objectName: "Score"
                anchors.centerIn: parent
                text: quiz.score_text
                color: Theme.inkOnDark
                font.pixelSize: Theme.fontTitle * screen.u
                font.bold: true
                Accessible.name: qsTr("Score %1").arg(text)
            }
        }
    }

    // ---- The question and its answers.
    Text {
        id: question
        objectName: "QuestionLabel"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // The end panel stands alone: no ghost of the last question under it.
        visible: quiz.has_questions && !quiz.ended
        x: screen.margin * 2
        y: 76 * screen.u
        width: parent.width - 4 * screen.margin
        height: 100 * screen.u
        text: quiz.question_text
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: Theme.fontCaption * screen.u
        font.pixelSize: Theme.fontValue * screen.u
        font.bold: true
        color: Theme.ink
    }

    Column {
        objectName: "Answers"
        visible: quiz.has_questions && !quiz.ended
        anchors.top: question.bottom
        anchors.topMargin: 8 * screen.u
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 8 * screen.margin
        spacing: 10 * screen.u

        AnswerButton {
            objectName: "AnswerA"
            width: parent.width
            slot: 0
            u: screen.u
            rightSlot: quiz.right_slot
            chosenSlot: quiz.chosen_slot
            answerText: quiz.answer_texts.length > 0 ? quiz.answer_texts[0] : ""
            onAnswered: slot => quiz._on_answered(slot)
        }
        AnswerButton {
            objectName: "AnswerB"
            width: parent.width
            slot: 1
            u: screen.u
            rightSlot: quiz.right_slot
            chosenSlot: quiz.chosen_slot
            answerText: quiz.answer_texts.length > 1 ? quiz.answer_texts[1] : ""
            onAnswered: slot => quiz._on_answered(slot)
        }
        AnswerButton {
            objectName: "AnswerC"
            width: parent.width
            slot: 2
            u: screen.u
            rightSlot: quiz.right_slot
            chosenSlot: quiz.chosen_slot
            answerText: quiz.answer_texts.length > 2 ? quiz.answer_texts[2] : ""
            onAnswered: slot => quiz._on_answered(slot)
        }
    }

    // ---- The end, or no questions at all: the mascot, a line, the way home.
    component EndPanel: Rectangle {
        id: panel
        required property real u
        required property string message
        anchors.fill: parent
        color: Theme.page

        // Swallows presses so the answers under the panel cannot be reached.
        MouseArea { anchors.fill: parent }

        Item {
            id: mascotFrame
            width: 230 * panel.u
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24 * panel.u
            clip: true
            // The happy strip has six frames; its last is the calm smile.
            Image {
                x: -5 * mascotFrame.width
                width: 6 * mascotFrame.width
                height: mascotFrame.height
                source: Theme.assets + "static/mascot/happy.png"
                sourceSize.width: width
                sourceSize.height: height
                smooth: true
            }
        }
        Text {
            objectName: "label"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.top: mascotFrame.bottom
            anchors.topMargin: 8 * panel.u
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 96 * panel.u
            text: panel.message
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontTitle * panel.u
            font.bold: true
            color: Theme.ink
        }
    }

    EndPanel {
        objectName: "GameEnd"
        visible: quiz.ended
        u: screen.u
        message: quiz.ended ? quiz.result_line : quiz.result_lines
    }

    EndPanel {
        objectName: "NoQuestions"
        visible: !quiz.has_questions
        u: screen.u
        message: qsTr("No questions today. Come back soon!")
    }

    SceneButton {
        objectName: "HomeButton"
        visible: quiz.ended || !quiz.has_questions
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: screen.margin
        width: 80 * screen.u
        height: width
        icon_size: 56 * screen.u
        target: "Monitor"
        icon: Theme.assets + "icons/back.png"
        accessible_name: qsTr("Back to the home screen")
    }
}
