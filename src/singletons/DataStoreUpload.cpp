// DataStore: the research upload's operations, handed to the research uploader.
#include "singletons/DataStore.h"
#include "singletons/UploadService.h"

#include "platform/Log.h"
#include "platform/Text.h"

namespace {
// Without an uploader the operation fails at once, with the reason in the log. A caller that
// wants no answer gets none, whoever carries the operation out.
bool have_uploader(const UploadService* uploader, const char* operation,
                   std::function<void(bool)>& done) {
    if (!done)
        done = [](bool) {};
    if (uploader)
        return true;
    Log::error(sformat("No research uploader: %s failed.", operation));
    done(false);
    return false;
}
} // namespace

void DataStore::upload_to_HTTP_server(std::function<void(bool)> done) {
    if (!have_uploader(m_upload_service, "upload_to_HTTP_server", done))
        return;
    m_upload_service->upload_to_HTTP_server(std::move(done));
}

void DataStore::_upload_JSON_to_HTTP_server(const std::string& target, const json& data_dict,
                                            std::function<void(bool)> done) {
    if (!have_uploader(m_upload_service, "_upload_JSON_to_HTTP_server", done))
        return;
    m_upload_service->_upload_JSON_to_HTTP_server(
        target, data_dict.dump(-1, ' ', false, json::error_handler_t::replace), std::move(done));
}

void DataStore::_upload_logs_to_HTTP_server(std::function<void(bool)> done) {
    if (!have_uploader(m_upload_service, "_upload_logs_to_HTTP_server", done))
        return;
    m_upload_service->_upload_logs_to_HTTP_server(std::move(done));
}

void DataStore::_on_upload_timer_timeout() {
    if (m_upload_service)
        m_upload_service->_on_upload_timer_timeout();
}
