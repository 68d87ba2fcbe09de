#include "monitor/DataBar.h"

#include "platform/Log.h"
#include "platform/ShownNumbers.h"

#include <algorithm>
#include <cmath>

DataBar::DataBar(QObject* parent) : StoreComponent("DataBar", Frames::Each, parent) {}

QColor DataBar::lightened(const QColor& color, double amount) {
    const auto up = [amount](float channel) { return channel + (1.0f - channel) * float(amount); };
    return QColor::fromRgbF(up(color.redF()), up(color.greenF()), up(color.blueF()),
                            color.alphaF());
}

void DataBar::set_base_color(const QColor& color) {
    m_base_color = color;
    m_glow_color = lightened(color);
    emit colors_changed();
}

void DataBar::set_minimum(double value) {
    m_minimum = value;
    if (m_maximum < m_minimum)
        m_maximum = m_minimum;
    emit range_changed();
    set_value(m_value);
}

void DataBar::set_maximum(double value) {
    m_maximum = value;
    if (m_minimum > m_maximum)
        m_minimum = m_maximum;
    emit range_changed();
    set_value(m_value);
}

void DataBar::set_step(double value) {
    m_step = std::max(0.0, value);
    emit range_changed();
    set_value(m_value);
}

void DataBar::set_value(double value) {
    if (!std::isfinite(value))
        return;
    if (m_step > 0.0)
        value = m_minimum + std::round((value - m_minimum) / m_step) * m_step;
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    emit value_changed();
}

double DataBar::fraction() const {
    const double span = m_maximum - m_minimum;
    return span > 0.0 ? (m_value - m_minimum) / span : 0.0;
}

void DataBar::set_label_text(const QString& text) {
    if (text == m_label_text)
        return;
    m_label_text = text;
    emit label_text_changed();
}

void DataBar::update_freshness() {
    m_since_freshness_check = 0.0;
    // Without a clock only the first reading is seen, not its age.
    const std::optional<qint64> newest = newest_reading_time(*m_store, type());
    const double max_interval = m_store->settings().config_number("sensor_max_report_interval");
    const Freshness next = clock() ? freshness_of(newest, clock()->unix_time(), max_interval)
                                   : (newest ? Freshness::Live : Freshness::Never);
    const ReadingAgeText age = next == Freshness::Stale
                                   ? reading_age_text(newest, clock()->unix_time())
                                   : ReadingAgeText{0, QStringLiteral("none")};
    if (!(age == m_age)) {
        m_age = age;
        emit age_changed();
    }
    if (next == m_freshness)
        return;
    const bool was_reported = reported();
    m_freshness = next;
    m_last_measured = next == Freshness::Stale ? last_measured_value(*m_store, type(), max_interval)
                                               : std::nullopt;
    emit freshness_changed();
    if (was_reported != reported())
        update_label_text();
}

double DataBar::target() const {
    return m_last_measured ? *m_last_measured : m_store->get_current(type());
}

double DataBar::at_step(double value) const {
    return m_step > 0.0 ? m_minimum + std::round((value - m_minimum) / m_step) * m_step : value;
}

void DataBar::set_reading(double reading) {
    if (!std::isfinite(reading))
        return;
    m_reading = at_step(reading);
    set_value(m_reading);
}

void DataBar::on_start() {
    connect(m_store, &DataStore::current_value_changed, this, [this](const QString& changed) {
        if (changed == datastore_type)
            update_freshness();
    });
    update_freshness();
    const double multiplier = m_store->get_household_size_multiplier(type());
    const double low = m_minimum * multiplier;
    const double high = m_maximum * multiplier;
    m_minimum = std::min(low, high);
    m_maximum = std::max(low, high);
    emit range_changed();
    set_reading(target());
    update_label_text();
}

void DataBar::process(double delta) {
    m_since_freshness_check += delta;
    if (m_since_freshness_check >= FRESHNESS_CHECK_SECONDS)
        update_freshness();

    // The reading glides; the bar holds it within its range. It stops at its goal rather than
    // at zero, so a frost or a reading past the range is told as it is.
    const double goal = at_step(target());
    const double distance = std::abs(m_reading - goal);
    if (distance > m_step - 0.01) {
        const double move = std::max(m_step, distance / 10.0);
        const double next =
            m_reading < goal ? std::min(m_reading + move, goal) : std::max(m_reading - move, goal);
        set_reading(next);
        update_label_text();
    } else if (m_reading != goal) {
        set_reading(goal);
        update_label_text();
    }

    const double silence = m_store->get_silence(type());
    if (!m_glowing && silence < glow_for_seconds_when_new_data) {
        m_glowing = true;
        emit colors_changed();
    } else if (m_glowing && silence > glow_for_seconds_when_new_data) {
        m_glowing = false;
        emit colors_changed();
    }
}

void DataBar::update_label_text() {
    // The unit is everything after the number, so a translated unit of several words
    // ("kg / vrk") stays whole. A label without a unit cannot be rewritten; the layout gives one.
    const qsizetype space = m_label_text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return;
    // Before any reading the value is the store's placeholder, which must not look measured.
    // Cut to a whole number as "%d" would, without its overflow for a wild reading.
    const QString number = !reported()    ? QStringLiteral("\u2013")
                           : m_step < 1.0 ? ShownNumbers::decimal(m_reading, 1)
                                          : ShownNumbers::decimal(std::trunc(m_reading), 0);
    set_label_text(number + m_label_text.mid(space));
}
