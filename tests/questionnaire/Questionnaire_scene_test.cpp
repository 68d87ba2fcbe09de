/*
 * Plays the quiz on its real screen by touch and checks score, lit answers, end panel and layout.
 * The services hold a stored set of three questions and a client whose hosts cannot be reached, so
 * no download changes what is asked. Tests ask the logic for the right slot before they press,
 * then run frames, because an answer stays lit for about a second before the next question or the
 * end panel comes.
 */
#include "net/HttpsTestClient.h"
#include "questionnaire/Questionnaire.h"
#include "support/ScreenHarness.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Starts the services and stores the set in its constructor, so both are done before the fixture
// builds its harness on them.
struct StartedServices : TestServices {
    StartedServices() {
        start();
        json set = json::array();
        // The right answer is at index 0, 1 and 2 in turn, and the bucket number makes each
        // question's text different, which the tests use to see that the question has changed.
        for (int i = 0; i < 3; ++i)
            set.push_back({{"question", "How many litres in bucket " + std::to_string(i) + "?"},
                           {"answers", {"Ten", "Twenty", "Thirty"}},
                           {"correct", i}});
        write_file(paths.data_file(QStringLiteral("synced_questionnaire.json")),
                   QByteArray::fromStdString(set.dump(2)));
    }
};

class QuestionnaireScreen : public ::testing::Test {
protected:
    // Runs after all members are built, which it needs: the published services take their
    // navigation from the harness and their client from https.
    QuestionnaireScreen() {
        QmlServices services = qml_services(s, &harness.navigation());
        services.https = https.client.get();
        publication = std::make_unique<ScopedPublication>(services);
    }

    QString slot_name(int slot) const { return QStringList{"AnswerA", "AnswerB", "AnswerC"}[slot]; }
    // Holds for the question now shown, so it has to be read again after each change of question.
    int correct_slot() const {
        return harness.property("QuestionnaireLogic", "current_correct").toInt();
    }

    StartedServices s;
    ScreenHarness harness{s};
    // No server answers: the quiz runs on the stored set.
    HttpsTestClient https{s.clock, s.loop, HttpsTestClient::unreachable_host(),
                          HttpsTestClient::unreachable_host(), QString()};
    // Declared last, so the publication ends before the client and harness it refers to are
    // destroyed.
    std::unique_ptr<ScopedPublication> publication;
};

TEST_F(QuestionnaireScreen, AQuizPlayedByTouchEndsWithItsLineAndACredit) {
    ASSERT_TRUE(harness.open("Questionnaire"));
    EXPECT_FALSE(harness.shown("GameEnd"));
    EXPECT_FALSE(harness.shown("Sync"));
    EXPECT_EQ(harness.text("Score"), "0/0");

    // Right, wrong, right.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(harness.text("QuestionLabel").startsWith("How many litres in bucket"));
        const int right = correct_slot();
        // The second answer is wrong on purpose: the next slot, wrapping round, so a right slot of
        // 2 gives 0.
        const int chosen = i == 1 ? (right + 1) % 3 : right;
        auto* label = harness.find<QObject>(slot_name(chosen))->findChild<QObject*>("label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->property("text").toString().isEmpty());
        ASSERT_TRUE(harness.click(slot_name(chosen)));
        // A full second brings the next question. After the last answer one frame is enough for
        // the score, and leaves the answer lit for the touch that must change nothing.
        harness.run(i < 2 ? 1.0 : kFrame); // the answer is lit for a moment
    }
    EXPECT_EQ(harness.text("Score"), "2/3");
    // A touch in the last second changes nothing.
    ASSERT_TRUE(harness.click(slot_name(correct_slot())));
    EXPECT_EQ(harness.text("Score"), "2/3");
    EXPECT_FALSE(harness.shown("GameEnd"));

    EXPECT_TRUE(harness.run_frames_until([&] { return harness.shown("GameEnd"); }, 1.5));
    auto* end_label = harness.find<QObject>("GameEnd")->findChild<QObject*>("label");
    ASSERT_NE(end_label, nullptr);
    const QString lines = harness.property("QuestionnaireLogic", "result_lines").toString();
    // The logic's lines are picked by the number of right answers: two right show index 2, the
    // third line.
    EXPECT_EQ(end_label->property("text").toString(), lines.split('\n')[2]);
    EXPECT_EQ(s.store->settings().quiz_credits(), 1.0);
    EXPECT_TRUE(harness.shown("HomeButton"));

    ASSERT_TRUE(harness.click("HomeButton"));
    EXPECT_TRUE(
        harness.run_frames_until([&] { return harness.switcher().current_scene() == "Monitor"; }));
}

// What the three answers show: their mark ("right", "wrong" or "") and colour.
struct Lit {
    QString mark;
    QColor color;
};

TEST_F(QuestionnaireScreen, TheRightAnswerLightsGreenAWrongChoiceRedThenTheNextQuestion) {
    ASSERT_TRUE(harness.open("Questionnaire"));
    harness.run(0.2);
    const auto lit = [&](int slot) {
        QObject* answer = harness.find(slot_name(slot));
        return Lit{answer->property("mark").toString(), answer->property("color").value<QColor>()};
    };
    const QColor green(QStringLiteral("#2e7d32")), red(QStringLiteral("#b3261e"));
    // Taken before any press, as the measure for answers that must stay, or become again, unlit.
    const QColor plain = lit(0).color;

    // A wrong choice: it goes red, the right one green, the third stays as it was.
    const QString first = harness.text("QuestionLabel");
    const int right = correct_slot();
    // Three different slots whatever the right one is: right 1 gives wrong 2 and other 0.
    const int wrong = (right + 1) % 3, other = (right + 2) % 3;
    ASSERT_TRUE(harness.click(slot_name(wrong)));
    harness.run(kFrame);
    EXPECT_EQ(lit(wrong).mark, "wrong");
    EXPECT_EQ(lit(wrong).color, red);
    EXPECT_EQ(lit(right).mark, "right");
    EXPECT_EQ(lit(right).color, green);
    EXPECT_EQ(lit(other).mark, "");
    EXPECT_EQ(lit(other).color, plain);
    EXPECT_EQ(harness.text("Score"), "0/1") << "counted at the press";
    EXPECT_EQ(harness.text("QuestionLabel"), first) << "the question stays while it is lit";
    harness.save_screenshot(QStringLiteral("questionnaire-wrong"));

    // A second press while lit is no answer to anything.
    ASSERT_TRUE(harness.click(slot_name(right)));
    EXPECT_EQ(harness.text("Score"), "0/1");

    // On the app's frames, not the wall clock: the next question once the moment is over.
    harness.run(0.5);
    EXPECT_EQ(harness.text("QuestionLabel"), first);
    // One frame and two half seconds have now passed since the press, just over the second that
    // the answer stays lit; after the first half it had to be still there.
    harness.run(0.5);
    EXPECT_NE(harness.text("QuestionLabel"), first);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(lit(slot).mark, "") << slot;
        EXPECT_EQ(lit(slot).color, plain) << slot;
    }

    // A right answer: only it lights, green.
    const int next_right = correct_slot();
    ASSERT_TRUE(harness.click(slot_name(next_right)));
    harness.run(kFrame);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(lit(slot).mark, slot == next_right ? "right" : "") << slot;
    EXPECT_EQ(lit(next_right).color, green);
    EXPECT_EQ(harness.text("Score"), "1/2");
    harness.save_screenshot(QStringLiteral("questionnaire-right"));

    // The last answer, then the end panel alone: nothing of the last question under it.
    harness.run(1.0);
    ASSERT_TRUE(harness.click(slot_name(correct_slot())));
    ASSERT_TRUE(harness.run_frames_until([&] { return harness.shown("GameEnd"); }, 1.5));
    EXPECT_FALSE(harness.shown("QuestionLabel"));
    EXPECT_FALSE(harness.shown("Answers"));
    // Fully opaque, so nothing behind the panel can shine through.
    EXPECT_EQ(harness.property("GameEnd", "color").value<QColor>().alpha(), 255);
    EXPECT_EQ(harness.text("Score"), "2/3");
    harness.save_screenshot(QStringLiteral("questionnaire-end"));
}

TEST_F(QuestionnaireScreen, TheAnswersAreLargeTouchTargetsInsideTheScreen) {
    ASSERT_TRUE(harness.open("Questionnaire"));
    harness.run(0.2);
    for (const char* name : {"AnswerA", "AnswerB", "AnswerC"}) {
        auto* item = harness.find<QQuickItem>(name);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->height(), 48.0);
        // An item's own position is relative to its parent, so the box is mapped to scene
        // coordinates before it is compared with the height of the screen.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_LE(box.bottom(), harness.root()->height()) << name;
    }
}

} // namespace
