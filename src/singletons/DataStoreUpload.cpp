// DataStore: the research upload's operations, handed to the research uploader.
#include "singletons/DataStore.h"
#include "singletons/ResearchUploader.h"

#include "platform/Log.h"
#include "platform/Text.h"

namespace {
// Without an uploader the operation fails at once, with the reason in the log. A caller that
// wants no answer gets none, whoever carries the operation out.
bool have_uploader(const ResearchUploader* uploader, const char* operation,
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
    if (!have_uploader(research_uploader, "upload_to_HTTP_server", done))
        return;
    research_uploader->upload_to_HTTP_server(std::move(done));
}

void DataStore::_upload_JSON_to_HTTP_server(const std::string& target, const json& data_dict,
                                            std::function<void(bool)> done) {
    if (!have_uploader(research_uploader, "_upload_JSON_to_HTTP_server", done))
        return;
    research_uploader->_upload_JSON_to_HTTP_server(
        target, data_dict.dump(-1, ' ', false, json::error_handler_t::replace), std::move(done));
}

void DataStore::_upload_logs_to_HTTP_server(std::function<void(bool)> done) {
    if (!have_uploader(research_uploader, "_upload_logs_to_HTTP_server", done))
        return;
    research_uploader->_upload_logs_to_HTTP_server(std::move(done));
}
