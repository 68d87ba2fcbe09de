/*
 * Runs the quiz's download against two HTTPS test servers and checks what reaches the synced file,
 * the log and the screen. A test scripts the replies, opens a quiz with client(), and lets sync()
 * step frames until the download has ended. A valid set is stored for the next opening while the
 * open quiz keeps its questions. A 404 from the primary leads to the secondary; the other failures
 * tried here end the sync, and an invalid set leaves the old file alone.
 */
#include "net/HttpsTestClient.h"
#include "questionnaire/QuizFixture.h"

#include <QDir>
#include <QTest>

using nlohmann::json;

namespace {

const char* PATH = "/tupalumo/latest_questionnaire.json";

json set_named(const std::string& text) {
    return json::array({{{"question", text},
                         {"answers", {"a", "b", "c"}},
                         {"correct", 1.0},
                         {"source", {{"z", 1}, {"a", true}}}}});
}

class QuestionnaireSync : public ::testing::Test {
protected:
    QuestionnaireSync() {
        EXPECT_TRUE(primary.listen());
        EXPECT_TRUE(secondary.listen());
        f.ship(set_named("shipped"));
    }

    // An empty host stands for the primary test server. The quiz gets a plain pointer into this
    // client, so a further call, which replaces the client, must not come while an earlier quiz
    // still uses it.
    HttpsTestClient& client(QString primary_host = {}) {
        https = std::make_unique<HttpsTestClient>(
            f.s.clock, f.s.loop,
            primary_host.isEmpty() ? HttpsTestClient::host_of(primary) : primary_host,
            HttpsTestClient::host_of(secondary), QString());
        return *https;
    }

    // Runs frames until the quiz's download has ended.
    void sync(Questionnaire& quiz, double step = kFrame) {
        // qWaitFor handles Qt's events between the calls, which lets real network traffic go on
        // while the app's time is stepped by hand. A failed assertion leaves only this function,
        // not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Clock and frame move by the same step, so a larger one brings a time-out in the
                // app's time sooner, without a long real wait.
                f.s.clock.advance(step);
                f.s.loop.frame(step);
                return !quiz.is_syncing();
            },
            kNetWait));
        // The secondary's request, if one was started, ends too.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                f.s.loop.frame(kFrame);
                return !quiz.is_syncing();
            },
            kNetWait));
    }

    static HttpReply serve(const json& set) {
        return HttpReply::answer(200, QByteArray::fromStdString(set.dump()));
    }

    QuizFixture f;
    HttpsServer primary;
    HttpsServer secondary;
    // Declared last and so destroyed first, before the servers and before the clock and frame loop
    // it was built with.
    std::unique_ptr<HttpsTestClient> https;
};

TEST_F(QuestionnaireSync, APrimaryAnswerIsStoredInTheStateFilesForm) {
    primary.handle_with([](const HttpRequest&) { return serve(set_named("fresh")); });
    LogCapture log(&f.s.clock);
    auto quiz = f.open(client().client.get());
    sync(*quiz);

    EXPECT_TRUE(quiz->sync_shown());
    // The server sent the set in compact form, so a match with the two-space form shows that the
    // file is written anew and not copied from the received bytes.
    EXPECT_EQ(read_file(f.synced).toStdString(), set_named("fresh").dump(2));
    EXPECT_EQ(read_file(f.synced).right(1), "]");
    EXPECT_TRUE(log.has(Log::Level::Debug, "Wrote questionnaire file to " + to_std(f.synced)));
    ASSERT_EQ(primary.requests().size(), 1u);
    EXPECT_EQ(primary.requests()[0].path, PATH);
    EXPECT_TRUE(secondary.requests().empty());
}

TEST_F(QuestionnaireSync, A404GoesToTheSecondaryAndTheNextOpeningUsesItsSet) {
    primary.handle_with([](const HttpRequest&) { return HttpReply::answer(404, "no"); });
    secondary.handle_with([](const HttpRequest&) { return serve(set_named("secondary")); });
    auto quiz = f.open(client().client.get());
    // Taken before the download ends, to show afterwards that a newly stored set does not change
    // the questions of a quiz already open.
    const json asked = quiz->selected_questions();
    sync(*quiz);

    ASSERT_EQ(secondary.requests().size(), 1u);
    EXPECT_EQ(secondary.requests()[0].path, PATH);
    EXPECT_TRUE(quiz->sync_shown());
    EXPECT_EQ(quiz->selected_questions(), asked);
    EXPECT_EQ(quiz->question_text(), "shipped");

    // Opened without a client, so the secondary's set can only come from the stored file.
    auto next = f.open(nullptr);
    EXPECT_EQ(next->question_text(), "secondary");
}

// One way for the primary to fail. An empty function leaves the server without a handler,
// reachable set to false sends the client to a host that cannot be reached, and step is the frame
// length handed to sync().
struct Failure {
    const char* name;
    std::function<HttpReply(const HttpRequest&)> primary;
    bool reachable;
    double step;
};

class QuestionnaireSyncFailure : public QuestionnaireSync,
                                 public ::testing::WithParamInterface<Failure> {};

TEST_P(QuestionnaireSyncFailure, EndsTheSyncWithOneDebugLine) {
    // The secondary has a good set ready, so the empty request list below means it was not asked,
    // not that it had nothing to give.
    secondary.handle_with([](const HttpRequest&) { return serve(set_named("secondary")); });
    if (GetParam().primary)
        primary.handle_with(GetParam().primary);
    LogCapture log(&f.s.clock);
    auto quiz =
        f.open(client(GetParam().reachable ? QString() : HttpsTestClient::unreachable_host())
                   .client.get());
    sync(*quiz, GetParam().step);

    EXPECT_EQ(log.count(Log::Level::Debug, "No questionnaire files found online"), 1u);
    EXPECT_TRUE(secondary.requests().empty());
    EXPECT_FALSE(quiz->sync_shown());
    EXPECT_FALSE(QFile::exists(f.synced));
}

INSTANTIATE_TEST_SUITE_P(
    Primary, QuestionnaireSyncFailure,
    ::testing::Values(
        Failure{"ServerError", [](const HttpRequest&) { return HttpReply::answer(500, "x"); }, true,
                kFrame},
        Failure{"Forbidden", [](const HttpRequest&) { return HttpReply::answer(403); }, true,
                kFrame},
        Failure{"NoServer", {}, false, kFrame},
        Failure{"Silent", [](const HttpRequest&) { return HttpReply::silent(); }, true, 0.5}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct Dropped {
    const char* name;
    QByteArray body;
};

class QuestionnaireSyncDropped : public QuestionnaireSync,
                                 public ::testing::WithParamInterface<Dropped> {};

TEST_P(QuestionnaireSyncDropped, AnInvalidSetIsDroppedSilently) {
    // A valid older set lies in place first, so the test can compare bytes and see that a refused
    // download neither replaces nor removes it.
    f.store_synced(QByteArray::fromStdString(set_named("old").dump(2)));
    const QByteArray old = read_file(f.synced);
    const QByteArray body = GetParam().body;
    primary.handle_with([body](const HttpRequest&) { return HttpReply::answer(200, body); });
    auto quiz = f.open(client().client.get());
    // Started after the opening, so lines logged while the quiz loads its stored set do not count
    // against the silence expected of the download.
    LogCapture log(&f.s.clock);
    sync(*quiz);

    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_FALSE(quiz->sync_shown());
    EXPECT_EQ(read_file(f.synced), old);
}

// One bad question drops the whole set, and a good question outside a list is refused too. The
// nested case goes 257 levels deep: the list, the question and 255 brackets. The last body is two
// bytes over MAX_GET_BODY, its brackets around that many spaces.
INSTANTIATE_TEST_SUITE_P(
    Body, QuestionnaireSyncDropped,
    ::testing::Values(
        Dropped{
            "SecondLacksCorrect",
            R"([{"question":"q","answers":["a"],"correct":0},{"question":"q","answers":["a"]}])"},
        Dropped{"NotJson", "<html>maintenance</html>"},
        Dropped{"NotAList", R"({"question":"q","answers":["a"],"correct":0})"},
        Dropped{"NestedTooDeep", R"([{"question":"q","answers":["a"],"correct":0,"x":)" +
                                     QByteArray(255, '[') + QByteArray(255, ']') + "}]"},
        Dropped{"OverOneMebibyte", "[" + QByteArray(int(HttpsClient::MAX_GET_BODY), ' ') + "]"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(QuestionnaireSync, AnUnwritableCopyLogsTheErrorAndStaysHidden) {
    primary.handle_with([](const HttpRequest&) { return serve(set_named("fresh")); });
    // The folder does not exist, so opening the file for writing fails with error 2, "no such file
    // or directory". The path has to be changed before the quiz is opened.
    f.synced = f.s.paths.data_dir() + QStringLiteral("/missing-dir/synced_questionnaire.json");
    LogCapture log(&f.s.clock);
    auto quiz = f.open(client().client.get());
    sync(*quiz);

    EXPECT_TRUE(log.has(Log::Level::Error, "File write for questions file failed b/c err 2"))
        << log.dump();
    EXPECT_FALSE(quiz->sync_shown());
    EXPECT_FALSE(QFile::exists(f.synced));
}

TEST_F(QuestionnaireSync, ADownloadInFlightWhenTheScreenEndsWritesNothing) {
    // The answer trickles in, so the screen ends while the body is on its way.
    primary.handle_with([](const HttpRequest&) {
        return HttpReply::trickle(200, QByteArray::fromStdString(set_named("fresh").dump()), 16,
                                  20);
    });
    auto quiz = f.open(client().client.get());
    // Waits until the server has the request; ending the quiz sooner could mean that no download
    // was under way at all.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            f.s.loop.frame(kFrame);
            return !primary.requests().empty();
        },
        kNetWait));
    quiz.reset();
    // The rest of the body arrives (or the connection goes), and nobody takes it.
    ASSERT_TRUE(primary.wait_for_trickles_ended(1));
    // Frames after the end of the body give a late answer the chance to be delivered, which is
    // when a file could wrongly appear.
    run_frames(f.s.clock, f.s.loop, 1.0);
    EXPECT_FALSE(QFile::exists(f.synced));
}

} // namespace
