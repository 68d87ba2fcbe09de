/*
 * Runs a quiz from a stored or shipped question set and fetches a set for later. on_start() begins
 * the download and then draws its questions from the files at hand, so a set arriving afterwards
 * serves a later start. _on_answered() scores a press and starts one of two timers: the feedback
 * timer leads to next_question(), the end timer to the result and the credit. Sets travel as JSON,
 * where a discarded value stands for one that could not be used.
 */
#include "questionnaire/Questionnaire.h"

#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "singletons/StateFiles.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// QFile, not the state files' reader: the shipped sets are Qt resources.
json read_set(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return json::value_t::discarded;
    const QByteArray bytes = file.readAll();
    return json_text::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::string answer_text(const json& answer) {
    // A string is taken as it stands, since dump() would put quotes around it. Other values become
    // their JSON text, so the number 12 reads 12; invalid UTF-8 inside them is replaced instead of
    // throwing.
    return answer.is_string() ? answer.get<std::string>()
                              : answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

Questionnaire::Questionnaire(QObject* parent)
    : StoreComponent("Questionnaire", Frames::None, parent) {}

Questionnaire::~Questionnaire() = default;

void Questionnaire::set_https(HttpsClient* https) {
    if (https == m_https)
        return;
    m_https = https;
    emit services_changed();
}

QString Questionnaire::synced_file() const {
    // A path set from outside wins. Without one and without a store the result is empty.
    if (!m_synced_file.isEmpty())
        return m_synced_file;
    return m_store ? m_store->paths().data_file(QStringLiteral("synced_questionnaire.json"))
                   : QString();
}

QUrl Questionnaire::primary_url() const {
    // A URL set from outside wins. Without the service the empty URL is returned, which
    // start_download() treats as nothing to fetch.
    if (!m_primary_url.isEmpty() || !m_https)
        return m_primary_url;
    return m_https->questionnaire_primary_url(QString::fromLatin1(QUESTIONNAIRE_PATH));
}

QUrl Questionnaire::secondary_url() const {
    if (!m_secondary_url.isEmpty() || !m_https)
        return m_secondary_url;
    return m_https->questionnaire_secondary_url(QString::fromLatin1(QUESTIONNAIRE_PATH));
}

QString Questionnaire::shipped_set_file() {
    // The default locale decides; languages other than Finnish share one set.
    const bool finnish = QLocale().language() == QLocale::Finnish;
    return Paths::asset(finnish ? QStringLiteral("data/questionnaire_fi")
                                : QStringLiteral("data/questionnaire"));
}

// ---- Pure parts

bool Questionnaire::is_question_list(const json& set) {
    if (!set.is_array())
        return false;
    // An empty array passes, as all_of holds for no elements. Only the fields' types are checked
    // here; whether the right answer's index is in range is left to usable_questions().
    return std::all_of(set.begin(), set.end(), [](const json& q) {
        if (!q.is_object())
            return false;
        const auto question = q.find("question");
        const auto answers = q.find("answers");
        const auto correct = q.find("correct");
        return question != q.end() && question->is_string() && answers != q.end() &&
               answers->is_array() && correct != q.end() && correct->is_number();
    });
}

bool Questionnaire::is_valid_set(const json& set) {
    return !set.is_discarded() && is_question_list(set);
}

json Questionnaire::valid_download(const QByteArray& body) {
    json set = json_text::parse(valid_utf8(std::string_view(body.data(), size_t(body.size()))));
    if (!is_valid_set(set))
        return json::value_t::discarded;
    return set;
}

json Questionnaire::usable_questions(const json& set) {
    json usable = json::array();
    if (!is_question_list(set))
        return usable;
    for (size_t i = 0; i < set.size(); ++i) {
        const json& q = set[i];
        const double correct = q["correct"].get<double>();
        // At least 3, because initialize_question() pads short lists to three. With two answers an
        // index of 2 is accepted and 3 is skipped; with five answers 4 is the highest whole index.
        const double answers = double(std::max<size_t>(q["answers"].size(), 3));
        // Fractions are dropped, as the set's format says; NaN never reaches here from JSON.
        if (correct >= 0.0 && correct < answers)
            usable.push_back(q);
        else
            Log::warning(sformat("Question %zu of the questionnaire has no right answer among "
                                 "its answers and is skipped",
                                 i + 1));
    }
    return usable;
}

QString Questionnaire::result_line_for(const QString& lines, int correct) {
    // With three lines, 1 right answer gives the second line and 5 give the last. Splitting an
    // empty text still yields one empty part, so last() has something to return.
    const QStringList split = lines.split(QLatin1Char('\n'));
    if (correct >= 0 && correct < split.size())
        return split[correct];
    return split.last();
}

// ---- The quiz

json Questionnaire::load_questions(const QString& from_file) const {
    if (QFile::exists(from_file)) {
        Log::debug("Read questionnaire file from " + to_std(from_file));
        json set = read_set(from_file);
        // A stored file of the wrong shape does not end the quiz: control falls through to the
        // shipped set, as when the file does not exist.
        if (is_question_list(set))
            return set;
        Log::warning("The stored questionnaire " + to_std(from_file) +
                     " is not a list of questions; using the default questionnaire");
    } else {
        Log::debug("Using default questionnaire");
    }
    const QString shipped = m_default_file.isEmpty() ? shipped_set_file() : m_default_file;
    json set = read_set(shipped);
    // Only an unreadable file is caught here. A set of the wrong shape goes back as it is, and
    // usable_questions() turns it into an empty list.
    if (set.is_discarded()) {
        Log::error("Cannot read the default questionnaire " + to_std(shipped));
        return json::array();
    }
    return set;
}

json Questionnaire::randomize_questions(const json& all_questions, int take_n) {
    json drawn = json::array();
    if (!all_questions.is_array() || !random())
        return drawn;
    // The source is shared, so this seed also governs the answer shuffles that follow the draw.
    if (clock())
        random()->seed_from_clock(*clock());
    json copy = all_questions;
    // Drawing without putting back: each question of the copy is taken at most once. Asking for 5
    // out of 3 gives all 3 in random order, and a take_n of zero or less gives none.
    while (!copy.empty() && int(drawn.size()) < take_n) {
        const int at = random()->uniform_int(0, int(copy.size()) - 1);
        drawn.push_back(copy[size_t(at)]);
        copy.erase(size_t(at));
    }
    return drawn;
}

// Puts one question on the screen: pads its answers, shuffles the wrong ones and sets the right
// one among the first three. The padding is written into the question itself. It relies on an
// index checked by usable_questions() and on a random source, without which randomize_questions()
// selects nothing.
void Questionnaire::initialize_question(json& q) {
    json& answers = q["answers"];
    while (answers.size() < 3)
        answers.push_back(FILLER_ANSWER);
    m_question_text = to_q(answer_text(q["question"]));

    // The cast drops the fraction, so 1.9 means index 1.
    const size_t correct = size_t(q["correct"].get<double>());
    std::vector<std::string> wrong;
    for (size_t i = 0; i < answers.size(); ++i)
        if (i != correct)
            wrong.push_back(answer_text(answers[i]));
    // A Fisher-Yates shuffle through the app's one source of randomness.
    for (size_t i = wrong.size(); i > 1; --i)
        std::swap(wrong[i - 1], wrong[size_t(random()->uniform_int(0, int(i) - 1))]);
    // The right slot is drawn apart from the shuffle so that it always falls among the three
    // shown. With A, B, C, D, B right, the wrong ones shuffled to D, A, C and slot 2 drawn, the
    // list becomes D, A, B, C and D, A, B are shown. The padding ensures at least two wrong
    // answers, so slot 2 is a valid place to insert.
    m_current_correct = random()->uniform_int(0, 2);
    wrong.insert(wrong.begin() + m_current_correct, answer_text(answers[correct]));

    m_answer_texts.clear();
    for (size_t i = 0; i < 3; ++i)
        m_answer_texts.append(to_q(wrong[i]));
    emit question_changed();
}

void Questionnaire::on_start() {
    m_end_timer = new FrameTimer(*frame_loop(), m_end_wait, false, this);
    connect(m_end_timer, &FrameTimer::timeout, this, &Questionnaire::_on_questionnaire_ended);
    // A negative wait is raised to zero for the timer; _on_answered() does not start it then.
    m_feedback_timer = new FrameTimer(*frame_loop(), std::max(0.0, m_feedback_wait), false, this);
    connect(m_feedback_timer, &FrameTimer::timeout, this, &Questionnaire::next_question);

    m_questionnaire_json_url = primary_url();
    start_download(m_questionnaire_json_url);

    m_selected = randomize_questions(usable_questions(load_questions(synced_file())), m_take_n);
    m_current_question = 0;
    // An empty selection still signals, so that the screen reads the state without a question.
    if (!m_selected.empty())
        initialize_question(m_selected[0]);
    else
        emit question_changed();
    emit score_changed();
}

QString Questionnaire::score_text() const {
    return QStringLiteral("%1/%2").arg(m_correct_answers).arg(m_total_answers);
}

void Questionnaire::_on_answered(int index) {
    // After the last answer the total equals the number of questions, so presses during the end's
    // wait are ignored, as are presses when nothing was selected.
    if (m_total_answers >= int(m_selected.size()))
        return;
    // While an answer is lit the question is still the last one: a second press on it is no
    // answer to the next.
    if (m_feedback_timer && m_feedback_timer->is_running())
        return;
    if (index == m_current_correct)
        ++m_correct_answers;
    ++m_total_answers;
    emit score_changed();
    // A wait of zero or less, infinite or NaN shows no feedback, and the next question comes at
    // once.
    const bool lit = m_feedback_wait > 0.0 && std::isfinite(m_feedback_wait);
    if (lit)
        set_feedback(index, m_current_correct);
    if (m_current_question + 1 < int(m_selected.size())) {
        if (lit && m_feedback_timer)
            m_feedback_timer->start(m_feedback_wait);
        else
            next_question();
    } else if (m_end_timer) {
        // The last answer stays lit through the end's wait.
        m_end_timer->start(m_end_wait);
    }
}

void Questionnaire::next_question() {
    // The light goes out before the new question is set, or the old slots would be marked on its
    // answers.
    set_feedback(-1, -1);
    if (m_current_question + 1 >= int(m_selected.size()))
        return;
    ++m_current_question;
    initialize_question(m_selected[size_t(m_current_question)]);
}

void Questionnaire::set_feedback(int chosen, int right) {
    if (chosen == m_chosen_slot && right == m_right_slot)
        return;
    m_chosen_slot = chosen;
    m_right_slot = right;
    emit feedback_changed();
}

void Questionnaire::_on_questionnaire_ended() {
    // One quiz grants one credit, even if the end is reported again.
    if (m_ended)
        return;
    m_ended = true;
    m_result_line = result_line_for(m_result_lines, m_correct_answers);
    // The credit is for finishing; the number of right answers does not change it.
    if (m_store)
        m_store->settings().set_quiz_credits(m_store->settings().quiz_credits() + 1.0);
    emit ended_changed();
}

// ---- The download

void Questionnaire::start_download(const QUrl& url) {
    if (m_download) // called from the old download's completion: it goes once that returns
        m_download.release()->deleteLater();
    // With no service or no host the download ends at once with code 0, which is neither 404 nor
    // 200 and so only writes a debug line.
    if (!m_https || !url.isValid() || url.host().isEmpty()) {
        _on_download_completed(0, {});
        return;
    }
    m_download = m_https->get(url);
    connect(m_download.get(), &HttpsGet::completed, this, [this](const HttpsGet::Result& result) {
        if (result.too_large) // memory is not at a server's mercy: dropped like an invalid set
            return;
        _on_download_completed(result.status, result.body);
    });
}

void Questionnaire::_on_download_completed(int code, const QByteArray& body) {
    // Only a 404 leads to the secondary address, and only once: the flag keeps a 404 from there
    // from starting another round. Other failures end the attempt.
    if (code == 404 && !m_on_secondary) {
        m_on_secondary = true;
        m_questionnaire_json_url = secondary_url();
        start_download(m_questionnaire_json_url);
        return;
    }
    if (code == 200) {
        const json set = valid_download(body);
        // An invalid body is dropped without touching the file stored earlier.
        if (!set.is_discarded())
            store_download(set);
        return;
    }
    Log::debug("No questionnaire files found online");
}

void Questionnaire::store_download(const json& set) {
    const QString path = synced_file();
    const std::string text = set.dump(2, ' ', false, json::error_handler_t::replace);
    // After a failed write the method returns early, so the sync is not shown as done.
    if (const auto failure = StateFiles::write_atomically(path, text)) {
        Log::error(sformat("File write for questions file failed b/c err %d", failure->error_code));
        return;
    }
    Log::debug("Wrote questionnaire file to " + to_std(path));
    // The flag stays set, so the signal comes once however many sets are stored.
    if (!m_sync_shown) {
        m_sync_shown = true;
        emit sync_shown_changed();
    }
}
