/*
 * Takes the quiz from a question file on disk to the credit in the store. Answers go in as slot
 * numbers, and time moves when a test advances its clock or runs frames, so the second between the
 * last answer and the end can be stopped in or walked past. A set must be written before the quiz
 * is opened, as the questions are there once open returns. Some tests call the static helpers
 * directly, for what counts as a set and which result line a score gets; the last one reads the
 * sets in the app's assets.
 */
#include "questionnaire/QuizFixture.h"

#include "platform/Paths.h"
#include <QFile>

#include <set>

using nlohmann::json;

namespace {

// The right text can be worked out from the question, "Q2" giving "right2", so a test can find it
// after the slots are mixed. The wrong answers are the same in all four.
json four_questions() {
    json set = json::array();
    for (int i = 0; i < 4; ++i)
        set.push_back(QuizFixture::question("Q" + std::to_string(i),
                                            {"right" + std::to_string(i), "w1", "w2"}, 0));
    return set;
}

// The filler as a person reads it, spelled here so that a change to the text shows.
const QString FILLER = QStringLiteral("LOL IDK");

// The slot the quiz shows `text` in; -1 when it is not shown.
int slot_of(const Questionnaire& quiz, const QString& text) {
    return int(quiz.answer_texts().indexOf(text));
}

TEST(Questionnaire, AsksEveryQuestionOfASmallSetOnceAndCountsTheRightAnswers) {
    QuizFixture f;
    f.ship(four_questions());
    auto quiz = f.open();
    ASSERT_EQ(quiz->question_count(), 4);

    std::set<QString> asked;
    for (int i = 0; i < 4; ++i) {
        asked.insert(quiz->question_text());
        EXPECT_EQ(quiz->current_question(), i);
        const QString right = quiz->question_text().replace("Q", "right");
        // The index must have moved along with the text: in the set the right answer is at 0, on
        // the screen it may be in another slot.
        ASSERT_EQ(slot_of(*quiz, right), quiz->current_correct());
        // Three right, the last one wrong.
        quiz->_on_answered(i < 3 ? quiz->current_correct() : (quiz->current_correct() + 1) % 3);
    }
    // Four rounds and four different texts together mean that no question came twice.
    EXPECT_EQ(asked, (std::set<QString>{"Q0", "Q1", "Q2", "Q3"}));
    EXPECT_EQ(quiz->score_text(), "3/4");
    // No frame has run since the last answer, so the quiz can't have ended yet.
    EXPECT_FALSE(quiz->ended());
}

TEST(Questionnaire, TheDrawTakesAtMostNDistinctQuestionsAndLeavesTheSetAlone) {
    QuizFixture f;
    f.ship(four_questions());
    auto quiz = f.open();
    // A set of its own to draw from, compared afterwards with a freshly built one to show that the
    // draw reordered or removed nothing in it.
    const json all = four_questions();
    const json drawn = quiz->randomize_questions(all, 3);
    EXPECT_EQ(drawn.size(), 3u);
    std::set<std::string> texts;
    for (const json& q : drawn)
        texts.insert(q["question"].get<std::string>());
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(all, four_questions());
    // Asking for more than there are gives the whole set, 4 of 4, not an error or a repeat.
    EXPECT_EQ(quiz->randomize_questions(all, 10).size(), 4u);
}

// `correct` is a double because the number in a set may be written as a real; `right` is the text
// expected at that index once the fraction is dropped.
struct ShownCase {
    const char* name;
    json answers;
    double correct;
    const char* right;
};

class QuestionnaireShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(QuestionnaireShown, TheRightAnswerAndTwoOthersFromTheQuestion) {
    QuizFixture f;
    f.ship(json::array({QuizFixture::question("Q", GetParam().answers, GetParam().correct)}));
    // One draw could have the right answer in its original slot by chance, so the set is opened
    // eight times.
    for (int draw = 0; draw < 8; ++draw) {
        f.s.clock.advance(0.37); // another seed each time
        auto quiz = f.open();
        const QStringList shown = quiz->answer_texts();
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[quiz->current_correct()], GetParam().right);
        // A set drops repeats, so a size of 3 means that no answer is shown twice.
        EXPECT_EQ(std::set<QString>(shown.begin(), shown.end()).size(), 3u);
        for (const QString& text : shown) {
            bool known = text == FILLER;
            for (const json& a : GetParam().answers)
                known = known || text == QString::fromStdString(a.get<std::string>());
            EXPECT_TRUE(known) << text.toStdString();
        }
    }
}

// An index of 1.7 counts as 1 and gives "b"; 2.0 gives "c". With two answers the third slot takes
// the filler. The lambda turns the name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, QuestionnaireShown,
                         ::testing::Values(ShownCase{"Three", {"a", "b", "c"}, 1, "b"},
                                           ShownCase{"Five", {"a", "b", "c", "d", "e"}, 3, "d"},
                                           ShownCase{"CorrectAsReal", {"a", "b", "c"}, 2.0, "c"},
                                           ShownCase{"FractionDropped", {"a", "b", "c"}, 1.7, "b"},
                                           ShownCase{"TwoFilled", {"a", "b"}, 0, "a"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Questionnaire, TheFillerIsShownForTwoAnswersAndCountsWrong) {
    QuizFixture f;
    f.ship(json::array({QuizFixture::question("Q", {"yes", "no"}, 0)}));
    auto quiz = f.open();
    const int filler = slot_of(*quiz, FILLER);
    // Stops here on -1, which would otherwise be passed on as an answer slot.
    ASSERT_GE(filler, 0);
    ASSERT_NE(filler, quiz->current_correct());
    quiz->_on_answered(filler);
    EXPECT_EQ(quiz->score_text(), "0/1");
}

// Two of the four questions are drawn and both answered at time 0. The checks then stand at 0.9 s,
// before the end, and at 1.1 s, after it.
TEST(Questionnaire, EndsASecondAfterTheLastAnswerIgnoringAnswersMeanwhile) {
    QuizFixture f;
    f.ship(four_questions());
    auto quiz = f.open(nullptr, 2);
    quiz->_on_answered(quiz->current_correct());
    quiz->_on_answered(quiz->current_correct());
    EXPECT_EQ(quiz->score_text(), "2/2");

    run_frames(f.s.clock, f.s.loop, 0.9);
    // The last question is already answered, so this must neither count again nor hold up the end.
    quiz->_on_answered(quiz->current_correct());
    EXPECT_EQ(quiz->score_text(), "2/2");
    EXPECT_FALSE(quiz->ended());
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 0.0);

    run_frames(f.s.clock, f.s.loop, 0.2);
    EXPECT_TRUE(quiz->ended());
    EXPECT_EQ(quiz->result_line(), "many");
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 1.0);
    // Another answer and two more seconds after the end must not add a second credit.
    quiz->_on_answered(quiz->current_correct());
    run_frames(f.s.clock, f.s.loop, 2.0);
    EXPECT_EQ(quiz->score_text(), "2/2");
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 1.0);
}

TEST(Questionnaire, LeavingWithinTheLastSecondGivesNoCredit) {
    QuizFixture f;
    f.ship(four_questions());
    auto quiz = f.open(nullptr, 1);
    // Slot 0 may be right or wrong; what matters is that the only question is answered and the
    // last second has begun.
    quiz->_on_answered(0);
    run_frames(f.s.clock, f.s.loop, 0.5);
    // The loop goes on without the quiz for longer than the rest of that second, so an ending
    // still waiting in it would show up as a credit.
    quiz.reset();
    run_frames(f.s.clock, f.s.loop, 1.0);
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 0.0);
}

// The credit keeps the one form of the count, whatever form the file held it in.
TEST(Questionnaire, TheCreditAddsToStoredCreditsAsAWholeCount) {
    QuizFixture f;
    f.ship(four_questions());
    // Stored as a real on purpose: 2.0 plus this quiz's one must come back as the integer 3.
    edit_settings(*f.s.store, [&](json& edited) { edited["done_questionnaires"] = 2.0; });
    auto quiz = f.open(nullptr, 1);
    quiz->_on_answered(0);
    run_frames(f.s.clock, f.s.loop, 1.1);
    EXPECT_TRUE(settings_json(*f.s.store)["done_questionnaires"].is_number_integer());
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 3.0);
}

// The number of right answers is the line's index, held at the last line when there are more right
// answers than lines: 7 of three lines gives "third".
TEST(Questionnaire, TheResultLineFollowsTheRightAnswers) {
    const QString three = QStringLiteral("first\nsecond\nthird");
    EXPECT_EQ(Questionnaire::result_line_for(three, 7), "third");
    EXPECT_EQ(Questionnaire::result_line_for(three, 0), "first");
    EXPECT_EQ(Questionnaire::result_line_for(three, 1), "second");
    EXPECT_EQ(Questionnaire::result_line_for(QStringLiteral("only"), 4), "only");
}

// A valid set of one question whose extra member makes the whole text `depth` deep.
std::string set_nested(size_t depth) {
    // The outer list and the object are two levels, and the brackets add depth - 2 more. A depth
    // of 3 gives "extra":[] inside them. Below 3 the text is no valid JSON, and below 2 the
    // unsigned subtraction wraps round.
    return R"([{"question":"q","answers":["a"],"correct":0,"extra":)" +
           std::string(depth - 2, '[') + std::string(depth - 2, ']') + "}]";
}

// A set is a list of objects, each with a string question, a list of answers and a number for
// correct. Whether that number points at an answer isn't looked at here, so 9.5 with no answers
// passes; such questions are dropped when the quiz opens. One bad entry rejects the whole list.
TEST(Questionnaire, ValidationLooksAtTheListAndTheThreeKeysOnly) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {R"([])", true},
        {R"([{"question":"q","answers":[],"correct":9.5,"extra":1}])", true},
        {R"([{"question":"q","answers":["a"],"correct":0},{"question":"q","answers":["a"]}])",
         false},
        {R"({"question":"q","answers":["a"],"correct":0})", false},
        {R"([{"question":1,"answers":["a"],"correct":0}])", false},
        {R"([{"question":"q","answers":"a","correct":0}])", false},
        {R"([{"question":"q","answers":["a"],"correct":"0"}])", false},
        {R"([1])", false},
        {R"([{"question":"q")", false},
        // Nesting is bounded: at the bound, one past it, far past it.
        {set_nested(256), true},
        {set_nested(257), false},
        {set_nested(100000), false},
    };
    for (const Case& c : cases) {
        const json set = Questionnaire::valid_download(QByteArray::fromStdString(c.text));
        // A rejected text comes back as nlohmann's discarded value. The message is cut at 80
        // characters, as the deepest case is some 200000 long.
        EXPECT_EQ(!set.is_discarded(), c.valid) << c.text.substr(0, 80);
        // Parsing again is only for valid cases, since json::parse throws on broken text.
        if (c.valid) {
            EXPECT_EQ(set, json::parse(c.text));
        }
    }
}

TEST(Questionnaire, ReadsTheStoredCopyBeforeTheShippedSet) {
    QuizFixture f;
    f.ship(json::array({QuizFixture::question("shipped", {"a", "b", "c"}, 0)}));
    {
        // In a block of its own, so that this capture is gone before the second one starts.
        LogCapture log(&f.s.clock);
        auto quiz = f.open();
        EXPECT_EQ(quiz->question_text(), "shipped");
        EXPECT_TRUE(log.has(Log::Level::Debug, "Using default questionnaire"));
    }
    // Written only after the first open, which therefore found no stored copy and fell back to the
    // shipped set.
    f.store_synced(QByteArray::fromStdString(
        json::array({QuizFixture::question("stored", {"a", "b", "c"}, 0)}).dump()));
    LogCapture log(&f.s.clock);
    auto quiz = f.open();
    EXPECT_EQ(quiz->question_text(), "stored");
    EXPECT_TRUE(log.has(Log::Level::Debug, "Read questionnaire file from " + to_std(f.synced)));
}

TEST(Questionnaire, AStoredCopyThatIsNoQuestionListIsSetAside) {
    QuizFixture f;
    f.ship(json::array({QuizFixture::question("shipped", {"a", "b", "c"}, 0)}));
    // Well-formed JSON but an object, so it is the check of the set that turns it down and not the
    // parser.
    f.store_synced("{\"not\": \"a list\"}");
    LogCapture log(&f.s.clock);
    auto quiz = f.open();
    EXPECT_EQ(quiz->question_text(), "shipped");
    EXPECT_EQ(log.matching("is not a list of questions").size(), 1u);
}

// Two answers are filled up to three, so index 3 in "bad" is still out of range, as is -1. Index 2
// in "good" is just in range and lands on the filler, which then is the right answer.
TEST(Questionnaire, QuestionsWithoutTheirRightAnswerAreSkippedWithAWarning) {
    QuizFixture f;
    f.ship(json::array({QuizFixture::question("bad", {"a", "b"}, 3),
                        QuizFixture::question("negative", {"a", "b", "c"}, -1),
                        QuizFixture::question("good", {"a", "b"}, 2)}));
    LogCapture log(&f.s.clock);
    auto quiz = f.open();
    ASSERT_EQ(quiz->question_count(), 1);
    EXPECT_EQ(quiz->question_text(), "good");
    EXPECT_EQ(quiz->answer_texts()[quiz->current_correct()], FILLER);
    EXPECT_EQ(log.matching("is skipped").size(), 2u);
}

TEST(Questionnaire, ASetWithoutQuestionsGivesNoCredit) {
    QuizFixture f;
    f.ship(json::array());
    auto quiz = f.open();
    EXPECT_FALSE(quiz->has_questions());
    // There is no question to answer, so this must not start the second that leads to the end and
    // its credit.
    quiz->_on_answered(0);
    run_frames(f.s.clock, f.s.loop, 2.0);
    EXPECT_FALSE(quiz->ended());
    EXPECT_EQ(quiz->score_text(), "0/0");
    EXPECT_EQ(f.s.store->settings().quiz_credits(), 0.0);
}

TEST(Questionnaire, TheShippedSetsAreUsableAndAlike) {
    for (const char* name : {"data/questionnaire", "data/questionnaire_fi"}) {
        QFile file(Paths::asset(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // With exceptions off, a broken file gives a discarded value, and the check below fails
        // with the file's name.
        const json set = json::parse(file.readAll().toStdString(), nullptr, false);
        ASSERT_TRUE(Questionnaire::is_valid_set(set)) << name;
        EXPECT_GE(set.size(), 30u) << name;
        // Equal sizes mean that no question of the set would be skipped at opening.
        EXPECT_EQ(Questionnaire::usable_questions(set).size(), set.size()) << name;
        // With three answers of their own, these questions don't need the filler.
        for (const json& q : set)
            EXPECT_GE(q["answers"].size(), 3u) << q["question"];
    }
}

} // namespace
