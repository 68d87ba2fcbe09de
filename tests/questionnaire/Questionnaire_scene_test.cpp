#include "net/HttpsTestClient.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/QuizCredits.h"
#include "support/ScreenHarness.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

struct StartedServices : TestServices {
    StartedServices() {
        start();
        json set = json::array();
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
    QuestionnaireScreen() {
        QmlServices services = qml_services(s, &harness.switcher(), &harness.platform());
        services.https = https.client.get();
        publication = std::make_unique<ScopedPublication>(services);
    }

    QString slot_name(int slot) const { return QStringList{"AnswerA", "AnswerB", "AnswerC"}[slot]; }
    int correct_slot() const {
        return harness.property("QuestionnaireLogic", "current_correct").toInt();
    }

    StartedServices s;
    ScreenHarness harness{s};
    // No server answers: the quiz runs on the stored set.
    HttpsTestClient https{s.clock, s.loop, HttpsTestClient::unreachable_host(),
                          HttpsTestClient::unreachable_host(), QString()};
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
        const int chosen = i == 1 ? (right + 1) % 3 : right;
        auto* label = harness.find<QObject>(slot_name(chosen))->findChild<QObject*>("label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->property("text").toString().isEmpty());
        ASSERT_TRUE(harness.click(slot_name(chosen)));
        harness.run(kFrame);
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
    EXPECT_EQ(end_label->property("text").toString(), lines.split('\n')[2]);
    EXPECT_EQ(quiz_credits(*s.store), 1.0);
    EXPECT_TRUE(harness.shown("HomeButton"));

    ASSERT_TRUE(harness.click("HomeButton"));
    EXPECT_TRUE(
        harness.run_frames_until([&] { return harness.switcher().current_scene() == "Monitor"; }));
}

TEST_F(QuestionnaireScreen, TheAnswersAreLargeTouchTargetsInsideTheScreen) {
    ASSERT_TRUE(harness.open("Questionnaire"));
    harness.run(0.2);
    for (const char* name : {"AnswerA", "AnswerB", "AnswerC"}) {
        auto* item = harness.find<QQuickItem>(name);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->height(), 48.0);
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_LE(box.bottom(), harness.root()->height()) << name;
    }
}

} // namespace
