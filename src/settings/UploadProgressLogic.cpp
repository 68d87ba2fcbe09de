/*
 * Holds the overlay's shown flag and bar value; process refreshes the value while the overlay is
 * shown, and both setters signal real changes alone.
 */
#include "settings/UploadProgressLogic.h"

#include "singletons/ResearchUploader.h"

UploadProgressLogic::UploadProgressLogic(QObject* parent)
    : StoreComponent("UploadProgressRoot", Frames::Each, parent) {}

void UploadProgressLogic::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
}

void UploadProgressLogic::set_shown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    // The bar goes back to 0 before shown_changed is sent, so a handler of that signal does not
    // read the last upload's value.
    if (shown)
        set_value(0.0);
    emit shown_changed();
}

void UploadProgressLogic::set_value(double value) {
    if (value == m_value)
        return;
    m_value = value;
    emit value_changed();
}

void UploadProgressLogic::process(double) {
    // The uploader's own estimate, so the bar and the uploader's figures never disagree.
    if (m_shown && m_store && clock())
        set_value(
            ResearchUploader::progress_percent(m_store->upload_progress(), clock()->tick_msecs()));
}
