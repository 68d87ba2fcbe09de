/*
 * Gives the quiz tests a started Questionnaire with its services, file paths and draw size set.
 * The sets have to be on disk before open() is called, because it starts the quiz.
 */
#pragma once

#include "platform/Text.h"
#include "questionnaire/Questionnaire.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <memory>

// A quiz component over the test services, its sets in the temporary data directory.
struct QuizFixture {
    // Must stay the first member: the two paths below are made from it.
    TestServices s;
    QString shipped = s.paths.data_file(QStringLiteral("shipped_set.json"));
    QString synced = s.paths.data_file(QStringLiteral("synced_questionnaire.json"));

    QuizFixture() { s.start_store(); }

    void ship(const nlohmann::json& set) {
        ASSERT_TRUE(write_file(shipped, QByteArray::fromStdString(set.dump())));
    }
    void store_synced(const QByteArray& text) { ASSERT_TRUE(write_file(synced, text)); }

    // The quiz gets plain pointers into this fixture, so it must be destroyed first. A local
    // declared after the fixture is.
    std::unique_ptr<Questionnaire> open(HttpsClient* https = nullptr, int take_n = 10) {
        auto quiz = std::make_unique<Questionnaire>();
        quiz->set_data_store(s.store.get());
        quiz->set_frame_loop(&s.loop);
        quiz->set_clock(&s.clock);
        quiz->set_random(&s.random);
        quiz->set_https(https);
        quiz->setProperty("synced_questionnaire_file", synced);
        quiz->setProperty("default_questionnaire_file", shipped);
        quiz->setProperty("take_n_questions", take_n);
        quiz->setProperty("result_lines", QStringLiteral("none\nsome\nmany"));
        EXPECT_TRUE(quiz->start());
        return quiz;
    }

    // A double for `correct` lets tests write 1.7 or -1.
    static nlohmann::json question(const std::string& text, nlohmann::json answers,
                                   double correct) {
        return {{"question", text}, {"answers", std::move(answers)}, {"correct", correct}};
    }
};
