#pragma once

#include "platform/FrameTimer.h"
#include "platform/HttpsClient.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <memory>

// The quiz: ten questions drawn from the stored or the shipped set, three answers each, a
// running score, one result line and a credit at the end. Each opening also fetches the newest
// set for the next opening.
class Questionnaire : public StoreComponent {
    Q_OBJECT
    // The screen definition already takes the name Questionnaire in the module.
    QML_NAMED_ELEMENT(QuestionnaireLogic)
    Q_PROPERTY(HttpsClient* https READ https WRITE set_https NOTIFY services_changed)
    Q_PROPERTY(QString synced_questionnaire_file MEMBER m_synced_file NOTIFY settings_changed)
    Q_PROPERTY(QUrl primary_questionnaire_json_url MEMBER m_primary_url NOTIFY settings_changed)
    Q_PROPERTY(QUrl secondary_questionnaire_json_url MEMBER m_secondary_url NOTIFY settings_changed)
    Q_PROPERTY(QString default_questionnaire_file MEMBER m_default_file NOTIFY settings_changed)
    Q_PROPERTY(int take_n_questions MEMBER m_take_n NOTIFY settings_changed)
    Q_PROPERTY(double end_wait MEMBER m_end_wait NOTIFY settings_changed)
    // Seconds an answer's right and wrong stay lit before the next question; 0 moves on at once.
    Q_PROPERTY(double feedback_wait MEMBER m_feedback_wait NOTIFY settings_changed)
    // The end panel's lines, one per count of right answers; the last serves every higher count.
    Q_PROPERTY(QString result_lines MEMBER m_result_lines NOTIFY settings_changed)

    Q_PROPERTY(QString question_text READ question_text NOTIFY question_changed)
    Q_PROPERTY(QStringList answer_texts READ answer_texts NOTIFY question_changed)
    Q_PROPERTY(int current_question READ current_question NOTIFY question_changed)
    Q_PROPERTY(int question_count READ question_count NOTIFY question_changed)
    Q_PROPERTY(bool has_questions READ has_questions NOTIFY question_changed)
    Q_PROPERTY(QString score_text READ score_text NOTIFY score_changed)
    Q_PROPERTY(int correct_answers_count READ correct_answers_count NOTIFY score_changed)
    Q_PROPERTY(int total_answers_count READ total_answers_count NOTIFY score_changed)
    Q_PROPERTY(bool ended READ ended NOTIFY ended_changed)
    Q_PROPERTY(QString result_line READ result_line NOTIFY ended_changed)
    Q_PROPERTY(bool sync_shown READ sync_shown NOTIFY sync_shown_changed)
    Q_PROPERTY(int current_correct READ current_correct NOTIFY question_changed)
    // While an answer is lit: the slot chosen and the slot of the right answer; -1 otherwise.
    Q_PROPERTY(int chosen_slot READ chosen_slot NOTIFY feedback_changed)
    Q_PROPERTY(int right_slot READ right_slot NOTIFY feedback_changed)
public:
    static constexpr const char* QUESTIONNAIRE_PATH = "/tupalumo/latest_questionnaire.json";
    static constexpr const char* FILLER_ANSWER = "LOL IDK";

    explicit Questionnaire(QObject* parent = nullptr);
    ~Questionnaire() override;

    // The parsed set of a file, or of the shipped set when the file is missing; a stored copy
    // that is not a list of question objects is set aside for the shipped one.
    nlohmann::json load_questions(const QString& from_file) const;
    // At most take_n distinct questions in random order; all_questions is not changed.
    nlohmann::json randomize_questions(const nlohmann::json& all_questions, int take_n);
    void initialize_question(nlohmann::json& q);
    Q_INVOKABLE void _on_answered(int index);
    void _on_questionnaire_ended();
    void _on_download_completed(int code, const QByteArray& body);

    // A downloaded set the quiz accepts.
    static bool is_valid_set(const nlohmann::json& set);
    // The set a downloaded body holds; a discarded value when it holds no valid set (no JSON,
    // nested too deep, not a list of question objects).
    static nlohmann::json valid_download(const QByteArray& body);
    // A list of objects with a text question, a list of answers and a number correct.
    static bool is_question_list(const nlohmann::json& set);
    // The questions the quiz can ask: a right answer among the answers once they are filled up.
    static nlohmann::json usable_questions(const nlohmann::json& set);
    // The line of `lines` chosen for `correct` right answers.
    static QString result_line_for(const QString& lines, int correct);
    // The shipped set for the interface's language.
    static QString shipped_set_file();

    HttpsClient* https() const { return m_https; }
    void set_https(HttpsClient* https);
    QString synced_file() const;
    QUrl primary_url() const;
    QUrl secondary_url() const;
    QUrl questionnaire_json_url() const { return m_questionnaire_json_url; }

    QString question_text() const { return m_question_text; }
    QStringList answer_texts() const { return m_answer_texts; }
    int current_question() const { return m_current_question; }
    int question_count() const { return int(m_selected.size()); }
    bool has_questions() const { return !m_selected.empty(); }
    int current_correct() const { return m_current_correct; }
    QString score_text() const;
    int correct_answers_count() const { return m_correct_answers; }
    int total_answers_count() const { return m_total_answers; }
    bool ended() const { return m_ended; }
    QString result_line() const { return m_result_line; }
    bool sync_shown() const { return m_sync_shown; }
    int chosen_slot() const { return m_chosen_slot; }
    int right_slot() const { return m_chosen_slot >= 0 ? m_right_slot : -1; }
    const nlohmann::json& selected_questions() const { return m_selected; }
    // A download of this opening is still in flight.
    bool is_syncing() const { return m_download && !m_download->is_done(); }

signals:
    void settings_changed();
    void question_changed();
    void score_changed();
    void ended_changed();
    void sync_shown_changed();
    void feedback_changed();

private:
    void on_start() override;
    void start_download(const QUrl& url);
    void store_download(const nlohmann::json& set);
    void set_feedback(int chosen, int right);
    void next_question();

    QPointer<HttpsClient> m_https;
    QString m_synced_file;
    QUrl m_primary_url;
    QUrl m_secondary_url;
    QString m_default_file;
    int m_take_n = 10;
    double m_end_wait = 1.0;
    double m_feedback_wait = 0.0;
    QString m_result_lines;

    nlohmann::json m_selected = nlohmann::json::array();
    int m_current_question = 0;
    int m_current_correct = 0;
    int m_correct_answers = 0;
    int m_total_answers = 0;
    QString m_question_text;
    QStringList m_answer_texts;
    bool m_ended = false;
    QString m_result_line;
    bool m_sync_shown = false;
    QUrl m_questionnaire_json_url;
    // Not a comparison of addresses: a deployment may name one host twice.
    bool m_on_secondary = false;
    std::unique_ptr<HttpsGet> m_download;
    FrameTimer* m_end_timer = nullptr;
    FrameTimer* m_feedback_timer = nullptr;
    int m_chosen_slot = -1;
    int m_right_slot = -1;
};
