/*
 * Runs one blocking form POST through a libcurl easy handle and turns the way the transfer ended
 * into an outcome. PostHttp hands libcurl a Transfer on its own stack: KeepResponse fills its
 * response as data arrives, and CheckCancel reads the caller's flag through it. All of this rests
 * on the global libcurl start made by g_curl, whose result IsHttpAvailable reports.
 */
#include "netlib/http_post.h"

#include <curl/curl.h>

#include <algorithm>

namespace qmnet {

namespace {

// libcurl is started once when the library is loaded and stopped when it is unloaded.
struct CurlLifetime {
    CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    ~CurlLifetime() {
        if (started == CURLE_OK)
            curl_global_cleanup();
    }
};
CurlLifetime g_curl;

struct Transfer {
    const HttpRequest* request;
    const std::atomic<bool>* cancel;
    std::string response;
};

size_t KeepResponse(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Room left under maxResponse; the inner min keeps the unsigned subtraction from wrapping.
    // With a limit of 100 and 80 bytes held, a chunk of 50 adds 20.
    const size_t room =
        transfer->request->maxResponse - std::min(transfer->request->maxResponse, transfer->response.size());
    transfer->response.append(data, std::min(bytes, room));
    // The whole chunk is reported as taken even when it was cut: libcurl treats another count as a
    // write error and would fail the transfer.
    return bytes;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which PostHttp turns
    // into Cancelled.
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

} // namespace

const char* DescribeOutcome(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Accepted:
        return "accepted";
    case HttpOutcome::Refused:
        return "refused";
    case HttpOutcome::TimedOut:
        return "timed out";
    case HttpOutcome::Cancelled:
        return "cancelled";
    case HttpOutcome::Failed:
        break;
    }
    return "failed";
}

bool IsHttpAvailable() {
    return g_curl.started == CURLE_OK;
}

HttpResult PostHttp(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResult result;
    // A time-out of 0 means no limit to libcurl, so it is turned away here with the negative
    // values; the result keeps its default, Failed.
    if (!IsHttpAvailable() || request.url.empty() || request.timeoutMs <= 0)
        return result;
    CURL* curl = curl_easy_init();
    if (!curl)
        return result;
    Transfer transfer{&request, cancel, {}};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // No "100 Continue" round trip before the body.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The loopback is never reached through a proxy of the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy the body but reads it during the transfer, so request.body must stay
    // unchanged until curl_easy_perform returns. The explicit size lets it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepResponse);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the transfer callback only while progress reporting is switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Has to be read before the cleanup below frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    if (code == CURLE_OK) {
        result.status = status;
        result.outcome = status >= 200 && status < 300 ? HttpOutcome::Accepted : HttpOutcome::Refused;
        result.response = std::move(transfer.response);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = HttpOutcome::Cancelled;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.outcome = HttpOutcome::TimedOut;
    }
    return result;
}

} // namespace qmnet
