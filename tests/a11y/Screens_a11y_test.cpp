// The app as a screen reader meets it: on its own display and accessibility bus, every screen
// read and operated through AT-SPI only, as a person who cannot see the screen would.
#include "support/A11yAppTest.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace a11y;
using ScreensA11yTest = A11yAppTest;

// Waits until a showing text matches, and gives it (empty when none came).
QString wait_for_text(const AccessibleTree& tree, const QRegularExpression& pattern) {
    // Stays empty if the wait runs out, so callers test the text and the wait's own result is
    // dropped. The pattern may match anywhere in a text; a caller that means the whole text
    // anchors it with ^ and $.
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& text : tree.showing_texts())
                if (pattern.match(text).hasMatch()) {
                    found = text;
                    return true;
                }
            return false;
        },
        kAppWait);
    return found;
}

// Meant for failure messages: GoogleTest evaluates what is streamed only when the check fails, so
// the texts are read at that moment, after the wait has ended.
std::string all_texts(const AccessibleTree& tree) {
    return tree.showing_texts().join(QStringLiteral(" | ")).toStdString();
}

// The name of the showing chart, once it holds `part` (empty when it never did).
QString wait_for_chart(const AccessibleTree& tree, const QString& part) {
    QString name;
    (void)QTest::qWaitFor(
        [&] {
            for (const auto& object : tree.objects())
                if (object.showing && object.role == QLatin1String("chart")) {
                    // The first showing chart decides each round, whether it matches or not; a
                    // second chart would not be looked at.
                    name = object.name;
                    return name.contains(part);
                }
            return false;
        },
        kAppWait);
    // After a timeout the name is still that of the last chart seen, so it is tested again. A
    // chart that still speaks of 24 hours gives an empty result when 6 hours were asked for.
    return name.contains(part) ? name : QString();
}

TEST_F(ScreensA11yTest, TheMonitorReadsItsValuesClockAndMoodAndShowsNoNightOverlayByDay) {
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,kitchen,21.5\n", port));
    ASSERT_TRUE(sensor.wait_for(1));

    expect_named_once("Monitor");
    EXPECT_FALSE(tree->find(kButton, QStringLiteral("Light the screen")))
        << "the night dimmer's button is in the tree by day";
    EXPECT_FALSE(tree->find(kButton, QStringLiteral("Close the sensor list")))
        << "the closed sensor list is in the tree";

    // Accepts the value inside any longer text, while the next check wants the whole labelled
    // sentence. Failing apart, they tell a missing value from a changed wording.
    const QString value = wait_for_text(*tree, QRegularExpression(QStringLiteral("21\\.5 °C")));
    EXPECT_FALSE(value.isEmpty()) << "the kitchen's 21.5 °C is not in the tree: "
                                  << all_texts(*tree);
    EXPECT_FALSE(wait_for_text(*tree, QRegularExpression(QStringLiteral("^Indoors now 21\\.5 °C$")))
                     .isEmpty())
        << "the value is not read with what it measures: " << all_texts(*tree);
    EXPECT_FALSE(
        wait_for_text(*tree, QRegularExpression(QStringLiteral("^The time is \\d\\d:\\d\\d$")))
            .isEmpty())
        << all_texts(*tree);
    EXPECT_FALSE(wait_for_text(*tree, QRegularExpression(QStringLiteral("^The mascot (is|feels) ")))
                     .isEmpty())
        << "the mood is not said in words: " << all_texts(*tree);
}

// The household's language from the environment, as a kiosk's session sets it.
class FinnishA11yTest : public ScreensA11yTest {
protected:
    void prepare(AppRun::Options& options, const QString& home_path) override {
        ScreensA11yTest::prepare(options, home_path);
        // LC_ALL overrides LANG and the separate LC_ categories, so number formatting follows
        // Finnish whatever the other locale variables say.
        options.environment << QStringLiteral("LANG=fi_FI.UTF-8")
                            << QStringLiteral("LC_ALL=fi_FI.UTF-8");
    }
};

TEST_F(FinnishA11yTest, TheMonitorReadsNumbersWithADecimalCommaAndNoPoint) {
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,kitchen,21.5\n", port));
    ASSERT_TRUE(sensor.wait_for(1));

    // This wait has to come before the loop below, which reads the texts just once: without a
    // reading on the screen the loop could pass with no decimal number to judge.
    EXPECT_FALSE(wait_for_text(*tree, QRegularExpression(QStringLiteral("21,5 °C"))).isEmpty())
        << all_texts(*tree);
    expect_named_once("Monitor in Finnish");
    // A digit on both sides is required, so the full stop of a sentence does not count, but a time
    // written as 18.30 would.
    const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    for (const QString& text : tree->showing_texts())
        EXPECT_FALSE(point.match(text).hasMatch())
            << "a decimal point in Finnish: " << text.toStdString();
}

// Each door of the monitor opens its screen, whose controls are all named, and its back
// control returns. One app start per door keeps each case short.
struct Door {
    // The accessible name of the control to press. The case's test name is made from it too, so it
    // must differ between doors.
    const char* control;
    // The name expected once the control is pressed; several doors may share one, as the history
    // doors do.
    const char* screen;
};
// GoogleTest finds this by argument lookup, so it must stay in Door's namespace; without it a
// failing case would print the struct's raw bytes.
void PrintTo(const Door& door, std::ostream* out) {
    *out << "'" << door.control << "' to '" << door.screen << "'";
}

class DoorsA11yTest : public ScreensA11yTest, public ::testing::WithParamInterface<Door> {
protected:
    // The play-time lock open, as after a full hour: the play door opens like the others.
    void prepare(AppRun::Options& options, const QString& home_path) override {
        ScreensA11yTest::prepare(options, home_path);
        QFile shipped(QStringLiteral(ZELVO_TEST_DATA_DIR "/state/default_settings.json"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        // Starts from the shipped defaults and changes one field, so the rest of the record stays
        // as the app ships it.
        QJsonObject settings = QJsonDocument::fromJson(shipped.readAll()).object();
        // Text that is not valid JSON parses to an empty object, so this also catches a broken
        // defaults file.
        ASSERT_FALSE(settings.isEmpty());
        settings[QStringLiteral("elapsed_blocked_play_time")] = 3600;
        ASSERT_TRUE(QDir().mkpath(home_path + QStringLiteral("/data/zelvo")));
        QFile file(home_path + QStringLiteral("/data/zelvo/settings.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and its buffer written out, when it goes out of scope at the end of
        // this method.
        ASSERT_GT(file.write(QJsonDocument(settings).toJson()), 0);
    }
};

// Runs once for each Door listed below. For "Water history" it presses that control, expects
// "History", then presses "Back" and expects "Zelvo".
TEST_P(DoorsA11yTest, OpensItsScreenWhoseControlsAreNamedAndBackReturns) {
    const Door door = GetParam();
    press_and_expect(QString::fromUtf8(door.control), QString::fromUtf8(door.screen));
    expect_named_once(door.screen);
    press_and_expect(QStringLiteral("Back"), QStringLiteral("Zelvo"));
}

INSTANTIATE_TEST_SUITE_P(Monitor, DoorsA11yTest,
                         ::testing::Values(Door{"Settings", "Settings"}, Door{"History", "History"},
                                           Door{"Temperature history", "History"},
                                           Door{"Electricity history", "History"},
                                           Door{"Water history", "History"},
                                           Door{"Trash history", "History"},
                                           Door{"Light history", "History"}, Door{"Quiz", "Quiz"},
                                           Door{"Play", "Play"}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces go: "Water history" becomes "Waterhistory". A control with
                             // other punctuation would need more removed here.
                             QString name = QString::fromUtf8(param.param.control);
                             return name.remove(QLatin1Char(' ')).toStdString();
                         });

TEST_F(ScreensA11yTest, TheHistorysChoicesRedrawTheChartWhoseSummaryIsRead) {
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,kitchen,21.5\n", port));
    ASSERT_TRUE(sensor.wait_for(1));
    press_and_expect(QStringLiteral("History"), QStringLiteral("History"));
    EXPECT_FALSE(wait_for_chart(*tree, QStringLiteral("Temperature")).isEmpty());

    struct Choice {
        const char* control;
        const char* summary;
    };
    // The order matters, as each choice builds on the ones before: "Electricity" expects 30 days
    // because that range was chosen just above it. The single reading sent is both the lowest and
    // the highest value, hence "21.5 to 21.5".
    const Choice choices[] = {
        {"24 h", "Temperature over the last 24 hours: 21.5 to 21.5 °C"},
        {"6 h", "over the last 6 hours"},
        {"3 days", "over the last 3 days"},
        {"Week", "over the last week"},
        {"30 days", "over the last 30 days"},
        {"Electricity", "Electricity over the last 30 days"},
    };
    for (const Choice& choice : choices) {
        const auto control =
            tree->wait_for(QStringLiteral("radio button"), QString::fromUtf8(choice.control));
        ASSERT_TRUE(control) << choice.control;
        ASSERT_TRUE(AccessibleTree::do_action(*control, QStringLiteral("Press")));
        // From the second choice on, the expected part does not occur in the summary before it, so
        // a chart that was not redrawn cannot pass. Keep that so when adding or reordering
        // choices.
        EXPECT_FALSE(wait_for_chart(*tree, QString::fromUtf8(choice.summary)).isEmpty())
            << "'" << choice.control << "' did not redraw the chart";
    }
    expect_named_once("History");
}

TEST_F(ScreensA11yTest, TheQuizReadsItsQuestionAndProgressAndTakesAnAnswer) {
    press_and_expect(QStringLiteral("Quiz"), QStringLiteral("Quiz"));
    // The total is left open, so the size of the question set can change without breaking the
    // test.
    const QString progress =
        wait_for_text(*tree, QRegularExpression(QStringLiteral("^Question 1 of \\d+$")));
    ASSERT_FALSE(progress.isEmpty()) << all_texts(*tree);
    // The set the app ships: without a sync the quiz asks from it.
    QFile shipped(QStringLiteral(ZELVO_SOURCE_DIR "/assets/data/questionnaire"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QStringList questions;
    // Question marks and brackets have a meaning in a pattern, so each question is escaped to
    // match literally.
    for (const QJsonValue& entry : QJsonDocument::fromJson(shipped.readAll()).array())
        questions << QRegularExpression::escape(entry[QStringLiteral("question")].toString());
    // With no questions the pattern below would become ^()$, which says nothing about a question.
    ASSERT_FALSE(questions.isEmpty());
    // Any question of the set may be the one shown. The brackets make ^ and $ hold for each
    // alternative, so a text that merely contains a question does not match.
    EXPECT_FALSE(
        wait_for_text(*tree, QRegularExpression(QStringLiteral("^(%1)$").arg(questions.join('|'))))
            .isEmpty())
        << "no question read: " << all_texts(*tree);

    // The answers are the buttons besides the way back.
    std::optional<AccessibleTree::Object> answer;
    // The loop does not stop at the first match, so the last button that is not the way back is
    // pressed. Whether it is the right answer does not matter, as only the step to question 2 is
    // checked.
    for (const auto& control : tree->showing({kButton}))
        if (!control.name.startsWith(QLatin1String("Back")))
            answer = control;
    ASSERT_TRUE(answer) << "no answer to press";
    ASSERT_TRUE(AccessibleTree::do_action(*answer, QStringLiteral("Press")));
    EXPECT_FALSE(
        wait_for_text(*tree, QRegularExpression(QStringLiteral("^Question 2 of \\d+$"))).isEmpty())
        << "the answer did not lead to the next question: " << all_texts(*tree);
}

} // namespace
