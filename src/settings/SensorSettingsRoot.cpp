/*
 * Keeps the list of registered sensors and an editing panel for the selected one, fed from the
 * store and the sensor manager. Each frame process() adds newly registered sensors, refreshes the
 * states and then updates icons, details and ages in the model. select_sensor() loads the stored
 * settings into m_values, m_flags and m_direction_position; the edit methods change those copies,
 * and the configure handler sends and stores them. m_listed maps a uuid to its model row and has
 * to be rebuilt when a row goes. Selecting, renaming, configuring and removing take effect only
 * once the component has started.
 */
#include "settings/SensorSettingsRoot.h"

#include "platform/AgeUnit.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ShownNumbers.h"
#include "platform/Text.h"
#include "settings/SensorSeriesReader.h"
#include "singletons/RecordValue.h"

#include <QDateTime>

#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------
// SensorListModel

int SensorListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a list item, which has no children, so only the root reports rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SensorListModel::data(const QModelIndex& index, int role) const {
    // A row outside the vector gives an empty QVariant instead of an access past its end.
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_items.size()))
        return {};
    const Item& item = m_items[size_t(index.row())];
    switch (role) {
    // A view that asks for the plain display role gets the uuid too.
    case TextRole:
    case Qt::DisplayRole:
        return item.text;
    case IconRole:
        return item.icon;
    case DetailsRole:
        return item.details;
    case NameRole:
        return item.name;
    case AgeRole:
        return item.age;
    default:
        return {};
    }
}

QHash<int, QByteArray> SensorListModel::roleNames() const {
    return {{TextRole, "text"},
            {IconRole, "icon"},
            {DetailsRole, "details"},
            {NameRole, "name"},
            {AgeRole, "age"}};
}

void SensorListModel::append(const Item& item) {
    // The old size is the index of the new item. The begin and end calls must enclose the change,
    // or attached views lose step with m_items.
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.push_back(item);
    endInsertRows();
}

void SensorListModel::remove(int row) {
    if (row < 0 || row >= int(m_items.size()))
        return;
    // Rows behind this one move up by one place, so row numbers kept elsewhere, such as those in
    // m_listed, are out of date after this call.
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

void SensorListModel::set_icon(int row, const QUrl& icon) {
    if (row < 0 || row >= int(m_items.size()) || m_items[size_t(row)].icon == icon)
        return;
    m_items[size_t(row)].icon = icon;
    emit dataChanged(index(row), index(row), {IconRole});
}

void SensorListModel::set_details(int row, const QString& details, const QString& age) {
    if (row < 0 || row >= int(m_items.size()))
        return;
    Item& item = m_items[size_t(row)];
    if (item.details == details && item.age == age)
        return;
    item.details = details;
    item.age = age;
    // Both roles are announced even if just one text changed, for example when only the age moved
    // on.
    emit dataChanged(index(row), index(row), {DetailsRole, AgeRole});
}

void SensorListModel::set_name(int row, const QString& name) {
    if (row < 0 || row >= int(m_items.size()) || m_items[size_t(row)].name == name)
        return;
    m_items[size_t(row)].name = name;
    emit dataChanged(index(row), index(row), {NameRole});
}

// ---------------------------------------------------------------------------------------------
// Tables

SensorSettingsRoot::SensorSettingsRoot(QObject* parent)
    : StoreComponent("SensorSettingsRoot", Frames::Each, parent), m_model(this) {}

// Built on the first call and shared by reference. The control names are also the keys of m_values
// and m_invalid, and the direction entry is handled apart from the spin boxes because it holds an
// option position, not a number to show.
const std::vector<std::pair<std::string, std::string>>&
SensorSettingsRoot::control_to_sensor_setting() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"IntervalSpinBox", "update_interval"},
        {"TempCorrectionSpinBox", "local_temp_correction"},
        {"EnergyPulseSpinBox", "energy_pulse_Wh"},
        {"WaterPulseSpinBox", "water_pulse_liters"},
        {"FlushSpinBox", "flush_volume_liters"},
        {DIRECTION_CONTROL, "window_direction"},
    };
    return table;
}

// m_flags is made up of these bits alone, both when select_sensor() loads it and when set_toggle()
// changes it.
const std::vector<std::pair<std::string, int>>& SensorSettingsRoot::toggle_to_flag() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"TempCheckButton", SensorCodeFlags::TEMP},
        {"BrightnessCheckButton", SensorCodeFlags::BRIGHTNESS},
        {"EntryCheckButton", SensorCodeFlags::ENTRY},
        {"FlushCheckButton", SensorCodeFlags::FLUSH},
        {"EnergyUseCheckButton", SensorCodeFlags::ELECTRICITY_USE},
        {"WaterUseCheckButton", SensorCodeFlags::WATER_USE},
    };
    return table;
}

int SensorSettingsRoot::direction_for_id(int id) {
    static constexpr int VALUES[DIRECTION_IDS] = {
        CompassDirection::UNKNOWN,   CompassDirection::NONE,      CompassDirection::NORTH,
        CompassDirection::NORTHEAST, CompassDirection::EAST,      CompassDirection::SOUTHEAST,
        CompassDirection::SOUTH,     CompassDirection::SOUTHWEST, CompassDirection::WEST,
        CompassDirection::NORTHWEST};
    return id >= 0 && id < DIRECTION_IDS ? VALUES[id] : CompassDirection::UNKNOWN;
}

// A low battery changes the picture only in the two green states. Grey covers each state that is
// not tested here.
QUrl SensorSettingsRoot::icon_for(int state, bool low_battery) {
    const char* name = "grey.png";
    if (state == SensorState::JUST_UPDATED)
        name = low_battery ? "green_lowbat.png" : "green.png";
    else if (state == SensorState::MEASURING)
        name = low_battery ? "dgreen_lowbat.png" : "dgreen.png";
    else if (state == SensorState::CONNECTION_LOST)
        name = "red.png";
    return QUrl(Paths::asset_url(QStringLiteral("icons/") + QLatin1String(name)));
}

// The code is compared as a whole, not bit by bit, so a combination of flags that equals no entry
// comes out as "N/A".
std::string SensorSettingsRoot::code_name(long long code) {
    static const std::pair<int, const char*> NAMES[] = {
        {SensorCodeFlags::TEMP, "TEMP"},
        {SensorCodeFlags::BRIGHTNESS, "BRIGHTNESS"},
        {SensorCodeFlags::DISTANCE, "DISTANCE"},
        {SensorCodeFlags::TRASH, "TRASH"},
        {SensorCodeFlags::FLUSH, "FLUSH"},
        {SensorCodeFlags::ELECTRICITY_METER, "ELECTRICITY_METER"},
        {SensorCodeFlags::ELECTRICITY_USE, "ELECTRICITY_USE"},
        {SensorCodeFlags::WATER_METER, "WATER_METER"},
        {SensorCodeFlags::WATER_USE, "WATER_USE"},
        {SensorCodeFlags::ENTRY, "ENTRY"},
        {SensorCodeFlags::VOLTAGE, "VOLTAGE"},
        {SensorCodeFlags::END_OF_SENSOR_TYPES, "END_OF_SENSOR_TYPES"}};
    for (const auto& [value, name] : NAMES)
        if (value == code)
            return name;
    return "N/A";
}

std::string SensorSettingsRoot::recent_value_text(long long code, double value, double timestamp,
                                                  int utc_offset_seconds) {
    // The UTC time of day moved by the offset, minutes carried into the hour, hour kept in 0..23.
    auto floor_mod = [](long long a, long long b) { return ((a % b) + b) % b; };
    // Time 84600 is 23:30 UTC, or minute 1410. With an offset of 3600 it becomes 1470, which the
    // next two lines split into hour 24, wrapped to 0, and minute 30.
    const long long seconds = std::llround(std::floor(timestamp));
    const long long minutes = floor_mod(seconds, 86400) / 60 + utc_offset_seconds / 60;
    // C++ division and % round towards zero, so a negative sum needs floor_mod. Minute 30 with an
    // offset of -7200 gives -90: the minute is 30, and (-90 - 30) / 60 = -2 wraps to hour 22.
    const long long hour = floor_mod((minutes - floor_mod(minutes, 60)) / 60, 24);
    const long long minute = floor_mod(minutes, 60);
    return sformat("%s = %.1f @ %02d:%02d", code_name(code).c_str(), value, int(hour), int(minute));
}

// A last timestamp of zero or less counts as no reading at all and is passed on as an empty
// optional, not as an age counted from 1970.
QString SensorSettingsRoot::age_text(double last_timestamp, qint64 now) {
    // The same unit the monitor reads an age in; only the words are this list's own.
    const ReadingAgeText age = reading_age_text(
        last_timestamp > 0 ? std::optional<qint64>(qint64(std::floor(last_timestamp)))
                           : std::nullopt,
        now);
    if (age.unit == QLatin1String("none"))
        return QObject::tr("never heard");
    if (age.unit == QLatin1String("seconds"))
        return QObject::tr("just now");
    if (age.unit == QLatin1String("minutes"))
        return QObject::tr("%1 min ago").arg(age.count);
    if (age.unit == QLatin1String("hours"))
        return QObject::tr("%1 h ago").arg(age.count);
    // A unit that matches none of the tests above is worded as days.
    return QObject::tr("%1 d ago").arg(age.count);
}

QString SensorSettingsRoot::type_words(const std::string& type) {
    if (type == "temperature")
        return QObject::tr("Temperature");
    if (type == "brightness")
        return QObject::tr("Light");
    if (type == "energy")
        return QObject::tr("Electricity");
    if (type == "water")
        return QObject::tr("Water");
    if (type == "trash")
        return QObject::tr("Trash");
    if (type == "activity")
        return QObject::tr("Somebody near");
    if (type == "entry")
        return QObject::tr("Door");
    if (type == "voltage")
        return QObject::tr("Battery");
    // A type without words of its own is shown under its stored name, untranslated.
    return to_q(type);
}

QString SensorSettingsRoot::type_unit(const std::string& type) {
    // As the registry stores them: meters and pulses as the amount since the reading before.
    if (type == "temperature")
        return QObject::tr("°C");
    if (type == "brightness")
        return QObject::tr("lx");
    if (type == "energy")
        return QObject::tr("Wh");
    if (type == "water")
        return QObject::tr("l");
    if (type == "voltage")
        return QObject::tr("V");
    // Types without a unit here, such as "entry" or "activity", give an empty string, which
    // reading_text() hands on to with_unit().
    return {};
}

QString SensorSettingsRoot::window_words(double direction) {
    // The direction comes from the record as a double and is rounded to pick a case. UNKNOWN has
    // no case of its own and lands in the default.
    switch (int(std::lround(direction))) {
    case CompassDirection::NONE:
        return QObject::tr("No window");
    case CompassDirection::NORTH:
        return QObject::tr("Window to the north");
    case CompassDirection::NORTHEAST:
        return QObject::tr("Window to the northeast");
    case CompassDirection::EAST:
        return QObject::tr("Window to the east");
    case CompassDirection::SOUTHEAST:
        return QObject::tr("Window to the southeast");
    case CompassDirection::SOUTH:
        return QObject::tr("Window to the south");
    case CompassDirection::SOUTHWEST:
        return QObject::tr("Window to the southwest");
    case CompassDirection::WEST:
        return QObject::tr("Window to the west");
    case CompassDirection::NORTHWEST:
        return QObject::tr("Window to the northwest");
    default:
        return QObject::tr("Window not set");
    }
}

QString SensorSettingsRoot::reading_text(const std::string& type, double value, double timestamp,
                                         qint64 now, int utc_offset_seconds) {
    const QString text =
        type_words(type) + QLatin1Char(' ') + ShownNumbers::with_unit(value, 1, type_unit(type));
    // An age of 3599 seconds still gets relative words, while 3600 switches to the time of day. A
    // timestamp ahead of `now` gives a negative age and stays with the relative words.
    const double age = double(now) - timestamp;
    QString when;
    if (age < 3600) {
        when = age_text(timestamp, now);
    } else {
        // Local time as the clock gives it, not the zone database's idea of it.
        const auto local = [&](double at) {
            return QDateTime::fromSecsSinceEpoch(qint64(std::floor(at)) + utc_offset_seconds,
                                                 Qt::UTC);
        };
        const QDateTime then = local(timestamp);
        const QString time = ShownNumbers::clock_time(then.time());
        // The calendar date decides, not the hours passed: a reading from 23:50 looked at by 01:00
        // is only 70 minutes old but already gets its date.
        if (then.date() == local(double(now)).date())
            when = QObject::tr("at %1").arg(time);
        else
            when = QObject::tr("on %1 at %2").arg(ShownNumbers::day_month(then.date()), time);
    }
    return text + QStringLiteral(" · ") + when;
}

// ---------------------------------------------------------------------------------------------
// Services and start

void SensorSettingsRoot::list_missing(std::vector<const char*>& missing) const {
    // The base class adds its own missing services first, and this class appends to the same list.
    StoreComponent::list_missing(missing);
    if (!m_sensors)
        missing.push_back("sensor manager");
    // Ages and local times in the list and the readings are worked out from this clock.
    if (!clock())
        missing.push_back("clock");
}

void SensorSettingsRoot::set_sensor_manager(SensorManager* sensors) {
    // Setting the same manager again sends no signal.
    if (sensors == m_sensors)
        return;
    m_sensors = sensors;
    emit services_changed();
}

void SensorSettingsRoot::on_start() {
    // The names from the screen are only checked here. One that is not in the table is logged, and
    // no stored setting is loaded or written for it.
    for (const QString& name : panel_controls) {
        const std::string control = to_std(name);
        bool bound = false;
        for (const auto& [setting_control, key] : control_to_sensor_setting())
            bound = bound || setting_control == control;
        if (!bound)
            Log::warning(sformat("%s was not connected to a config variable", control.c_str()));
    }
    // Read once at the start; range_of() then uses it as the upper end for the interval.
    m_interval_maximum = m_store->settings().config_number("sensor_max_report_interval");
    emit interval_maximum_changed();
    // Passing true skips the comparison of counts. The icons come second because add_item() gives
    // each new row the icon for UNKNOWN, which the update replaces with the one for its real
    // state.
    _add_missing_sensors(true);
    update_sensor_list_icons();
}

// ---------------------------------------------------------------------------------------------
// The list

QString SensorSettingsRoot::age_for(const std::string& uuid) const {
    const json* record = record_value::member(m_store->sensors_view(), uuid);
    // A missing record or timestamp becomes 0.0, which age_text() treats as no reading.
    const double last =
        record ? SettingsRecord::sensor_number(*record, "last_recvd_timestamp").value_or(0.0) : 0.0;
    return age_text(last, clock()->unix_time());
}

QString SensorSettingsRoot::details_for(const std::string& uuid) const {
    // Read from the record itself: asking the registry would log a missing member as an error.
    const json* record = record_value::member(m_store->sensors_view(), uuid);
    const double direction = record ? SettingsRecord::sensor_number(*record, "window_direction")
                                          .value_or(CompassDirection::UNKNOWN)
                                    : double(CompassDirection::UNKNOWN);
    QString text = window_words(direction);
    // The words come from the m_types cache, so the refresh in each frame need not walk the series
    // again. A sensor without reported types shows its window alone.
    const auto types = m_types.find(uuid);
    if (types != m_types.end() && !types->second.isEmpty())
        text += QStringLiteral(" · ") + types->second;
    return text;
}

namespace {

QString types_in_words(const DataStore& store, const std::string& uuid) {
    QStringList types;
    for (const std::string& type : sensor_types_reported(store, uuid))
        types.append(SensorSettingsRoot::type_words(type));
    return types.join(QStringLiteral(", "));
}

} // namespace

void SensorSettingsRoot::add_item(const std::string& uuid) {
    // The row count before the append is the row the new item will get.
    m_listed[uuid] = m_model.rowCount();
    // This must precede the append, because details_for() takes the type words from m_types.
    m_types[uuid] = types_in_words(*m_store, uuid);
    m_model.append({to_q(uuid), icon_for(SensorState::UNKNOWN, false), details_for(uuid),
                    to_q(m_store->settings().sensor_name(uuid)), age_for(uuid)});
}

void SensorSettingsRoot::_add_missing_sensors(bool from_here) {
    const std::vector<std::string> registered = m_sensors->get_registered_sensor_list();
    // Only the counts are compared, once a frame; the list is rebuilt only when they differ.
    if (!from_here && registered.size() == m_listed.size())
        return;
    // The lookup in m_listed keeps a sensor that is already shown from getting a second row.
    for (const std::string& uuid : registered)
        if (!m_listed.count(uuid))
            add_item(uuid);
}

void SensorSettingsRoot::update_sensor_list_icons() {
    for (const std::string& uuid : m_sensors->get_registered_sensor_list()) {
        const auto listed = m_listed.find(uuid);
        // A registered sensor that is not listed has no row to update.
        if (listed == m_listed.end())
            continue;
        const int state = m_sensors->get_sensor_state(uuid);
        // icon_for() ignores the battery outside the green states, so the manager is asked about
        // it only for these.
        const bool green = state == SensorState::JUST_UPDATED || state == SensorState::MEASURING;
        m_model.set_icon(listed->second,
                         icon_for(state, green && m_sensors->has_low_battery(uuid)));
        // Done whatever the state is, since the age moves on with the clock alone.
        m_model.set_details(listed->second, details_for(uuid), age_for(uuid));
    }
}

QStringList SensorSettingsRoot::readings_of(const std::string& uuid) const {
    QStringList readings;
    // Offset and time are taken once, so all readings of the list are worded against the same
    // moment.
    const int offset = clock()->utc_offset_seconds();
    const qint64 now = clock()->unix_time();
    for (const SeriesLastPoint& point : sensor_last_points(*m_store, uuid))
        readings.append(reading_text(point.type, point.value, point.timestamp, now, offset));
    return readings;
}

void SensorSettingsRoot::process(double) {
    // The order matters: a sensor added in this frame already has its row when the states are
    // refreshed and the icons set from them.
    _add_missing_sensors();
    m_sensors->refresh_sensor_states();
    update_sensor_list_icons();
    // The ages move on and new readings come in while the household looks.
    if (!m_readings.isEmpty() || m_selected >= 0) {
        // Readings can be left over with nothing selected. The uuid is empty then, so the new list
        // is empty too and the old lines are dropped.
        const QString uuid = selected_uuid();
        QStringList readings = uuid.isEmpty() ? QStringList() : readings_of(to_std(uuid));
        // The finished texts are compared, so the signal goes out only when something visible
        // changes, such as "2 min ago" turning into "3 min ago".
        if (readings != m_readings) {
            // Only the worded readings are renewed here; m_recent keeps the lines made at the
            // selection.
            m_readings = std::move(readings);
            emit recent_values_changed();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Selection and the panel

void SensorSettingsRoot::set_control_range(const QString& control, double minimum, double maximum) {
    // A later call replaces the range. A value already loaded is not judged again until the next
    // select_sensor().
    m_ranges[to_std(control)] = {minimum, maximum};
}

std::pair<double, double> SensorSettingsRoot::range_of(const std::string& control) const {
    // The upper end is the configured maximum, whatever the spin box reported. With 900
    // configured, a reported range of 10 to 60 gives 10 to 900; with none reported the lower end
    // is 0.
    if (control == "IntervalSpinBox") {
        const auto given = m_ranges.find(control);
        const double minimum = given != m_ranges.end() ? given->second.first : 0.0;
        return {minimum, m_interval_maximum};
    }
    const auto given = m_ranges.find(control);
    if (given != m_ranges.end())
        return given->second;
    return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
}

void SensorSettingsRoot::set_invalid(const std::string& control, bool invalid) {
    if (invalid)
        m_invalid.insert(control);
    else
        m_invalid.erase(control);
}

QString SensorSettingsRoot::selected_uuid() const {
    // A row outside the model reads as no selection, so callers need to test only for an empty
    // uuid.
    if (m_selected < 0 || m_selected >= m_model.rowCount())
        return {};
    return m_model.items()[size_t(m_selected)].text;
}

QString SensorSettingsRoot::selected_name() const {
    if (m_selected < 0 || m_selected >= m_model.rowCount())
        return {};
    return m_model.items()[size_t(m_selected)].name;
}

void SensorSettingsRoot::rename_selected(const QString& name) {
    const QString uuid = selected_uuid();
    if (!is_started() || uuid.isEmpty())
        return;
    // One line of printable text: a name is shown in a list row and travels in the settings.
    QString clean;
    // A tab or line break becomes a blank rather than vanishing, so the words around it stay
    // apart. simplified() then folds runs of blanks into one.
    for (const QChar c : name)
        clean += c.isPrint() ? c : QLatin1Char(' ');
    // The cut at NAME_LENGTH can fall just behind a blank, hence the second trim.
    clean = clean.simplified().left(NAME_LENGTH).trimmed();
    m_store->settings().set_sensor_name(to_std(uuid), to_std(clean));
    // The row is set here as well because the refresh in each frame leaves names alone.
    m_model.set_name(m_selected, clean);
    // The selection itself is the same, but selected_name is announced through this signal.
    emit selection_changed();
}

int SensorSettingsRoot::_get_value_for_selection(int position) const {
    // A negative position stands for the current choice. If that is -1 too, direction_for_id()
    // turns it into UNKNOWN.
    const int chosen = position >= 0 ? position : m_direction_position;
    return direction_for_id(chosen);
}

QVariantList SensorSettingsRoot::direction_options() const {
    QVariantList options;
    // The id is also the position that select_direction() expects.
    for (int id = 0; id < DIRECTION_IDS; ++id)
        options.append(QVariantMap{{QStringLiteral("id"), id},
                                   {QStringLiteral("value"), direction_for_id(id)}});
    return options;
}

void SensorSettingsRoot::select_sensor(int position) {
    // A position that cannot be used does not keep the old selection; it clears the panel.
    if (!is_started() || position < 0 || position >= m_model.rowCount()) {
        clear_selection();
        return;
    }
    m_selected = position;
    const std::string uuid = to_std(m_model.items()[size_t(position)].text);
    for (const auto& [control, key] : control_to_sensor_setting()) {
        const json stored = m_sensors->get_sensor_setting(uuid, key);
        // A setting that yields no number counts as 0.0 and is then judged like a stored zero.
        const double value = record_value::number(&stored).value_or(0.0);
        if (control == DIRECTION_CONTROL) {
            int found = -1;
            // Maps the stored compass value back to its option id by trying each id until one
            // gives exactly that value.
            for (int id = 0; id < DIRECTION_IDS && found < 0; ++id)
                if (double(direction_for_id(id)) == value)
                    found = id;
            // Without a match the previous position stays, but the control is marked invalid,
            // which keeps select_direction() and the configure handler from using that position
            // for this sensor.
            if (found >= 0)
                m_direction_position = found;
            set_invalid(control, found < 0);
            continue;
        }
        const auto [minimum, maximum] = range_of(control);
        // Both ends belong to the range. With 10 to 900, a stored 5 is shown as 10 and the control
        // becomes invalid. NaN fails both comparisons and is treated the same way.
        const bool valid = value >= minimum && value <= maximum;
        m_values.insert(to_q(control), valid ? value : minimum);
        set_invalid(control, !valid);
    }
    const json flags = m_sensors->get_sensor_setting(uuid, "active_sensor_flags");
    const long long bits = std::llround(record_value::number(&flags).value_or(0.0));
    // Starting from zero drops the previous sensor's bits, and the loop takes over only stored
    // bits that have a toggle.
    m_flags = 0;
    for (const auto& [toggle, flag] : toggle_to_flag())
        if (bits & flag)
            m_flags |= flag;
    // The sensor may report more types than when it was listed, so its cached words are read
    // again; the next icon update puts them in the row.
    m_types[uuid] = types_in_words(*m_store, uuid);
    emit selection_changed();
    update_latest_values_list(uuid);
    // Comes last because its panel_changed also announces the values, flags, direction and invalid
    // controls loaded above.
    _disable_sensor_controls(false);
}

void SensorSettingsRoot::clear_selection() {
    // Set before the signal, so that a handler reading the selection already finds none.
    m_selected = -1;
    emit selection_changed();
    _disable_sensor_controls(true);
    // When there were no recent lines, no signal is sent for them.
    if (!m_recent.isEmpty()) {
        m_recent.clear();
        m_readings.clear();
        emit recent_values_changed();
    }
}

void SensorSettingsRoot::_disable_sensor_controls(bool disable) {
    // Each control counts as disabled when `disable` or when it is in invalid_controls (QML).
    m_disabled = disable;
    // Sent even when the flag stays the same, since moving from one sensor to another still
    // changes the values shown.
    emit panel_changed();
}

QVariantMap SensorSettingsRoot::invalid_controls() const {
    QVariantMap names;
    for (const std::string& control : m_invalid)
        names.insert(to_q(control), true);
    return names;
}

void SensorSettingsRoot::update_latest_values_list(const std::string& sensor_uuid) {
    // Both lists are built again before the one signal they share, so the screen does not see
    // lines of two sensors together.
    m_recent.clear();
    const int offset = clock()->utc_offset_seconds();
    for (const SeriesLastPoint& point : sensor_last_points(*m_store, sensor_uuid))
        m_recent.append(to_q(recent_value_text(point.code, point.value, point.timestamp, offset)));
    m_readings = readings_of(sensor_uuid);
    emit recent_values_changed();
}

void SensorSettingsRoot::edit_control(const QString& control, double value) {
    // Only select_sensor() changes the invalid set, so an invalid control refuses edits until a
    // selection finds its value valid.
    if (m_disabled || m_invalid.count(to_std(control)))
        return;
    m_values.insert(control, value);
    emit panel_changed();
}

void SensorSettingsRoot::select_direction(int position) {
    // The position -1 cannot be chosen here; it lasts only until a stored direction is matched or
    // an option is picked.
    if (m_disabled || m_invalid.count(DIRECTION_CONTROL) || position < 0 ||
        position >= DIRECTION_IDS)
        return;
    m_direction_position = position;
    emit panel_changed();
}

void SensorSettingsRoot::set_toggle(const QString& toggle, bool pressed) {
    if (m_disabled)
        return;
    // Pressing adds the bit and releasing masks it out, leaving the others as they are: with bits
    // 1 and 4 set, releasing 4 leaves 1. An unknown name changes no bit.
    for (const auto& [name, flag] : toggle_to_flag())
        if (to_q(name) == toggle)
            m_flags = pressed ? (m_flags | flag) : (m_flags & ~flag);
    emit panel_changed();
}

void SensorSettingsRoot::_on_ConfigureSensorButton_pressed() {
    const QString selected = selected_uuid();
    // With nothing selected there is no uuid to address, so nothing is sent or stored.
    if (!is_started() || selected.isEmpty())
        return;
    const std::string uuid = to_std(selected);
    // The interval travels even when its spin box is invalid: it then shows its minimum.
    m_sensors->send_configuration_messages(
        uuid, m_values.value(QStringLiteral("IntervalSpinBox"), 0.0).toDouble(), m_flags);
    for (const auto& [control, key] : control_to_sensor_setting()) {
        // The stored setting of an invalid control stays as it is, rather than being overwritten
        // by the minimum shown in its place.
        if (m_invalid.count(control))
            continue;
        if (control == DIRECTION_CONTROL) {
            // -1 means that no direction has been matched or chosen so far, so there is nothing to
            // store.
            if (m_direction_position >= 0)
                m_sensors->set_sensor_configuration(uuid, key,
                                                    _get_value_for_selection(m_direction_position));
            continue;
        }
        // A control without an entry gives an invalid QVariant and is skipped, not written as 0.
        const QVariant value = m_values.value(to_q(control));
        if (value.isValid())
            m_sensors->set_sensor_configuration(uuid, key, value.toDouble());
    }
}

void SensorSettingsRoot::_on_RemoveSensorButton_pressed() {
    // This copy of the uuid is still needed after the row that holds it is gone.
    const QString selected = selected_uuid();
    if (!is_started() || selected.isEmpty())
        return;
    const std::string uuid = to_std(selected);
    m_sensors->remove_sensor_and_clear_data(uuid);
    for (int row = 0; row < m_model.rowCount(); ++row) {
        // The row is found by its uuid, and the loop stops there because the removal shifts the
        // rows behind it.
        if (m_model.items()[size_t(row)].text == selected) {
            m_model.remove(row);
            break;
        }
    }
    // Rows behind the removed one have new numbers: with a, b and c in rows 0, 1 and 2, removing b
    // puts c in row 1. Old entries would send icons and details to the wrong row, so the map is
    // filled again from the model.
    m_listed.clear();
    m_types.erase(uuid);
    for (int row = 0; row < m_model.rowCount(); ++row)
        m_listed[to_std(m_model.items()[size_t(row)].text)] = row;
    // Nothing is selected now: the panel must not go on showing the removed sensor.
    clear_selection();
}
