/*
 * Offers the HTTP post, the probe and the score submission as C functions that return 1 for
 * success and 0 otherwise. They do their work on the calling thread, which waits until the request
 * or probe has ended.
 */
#include "netlib/qmnet.h"

#include <cstring>

#include "netlib/http_post.h"
#include "netlib/internet_probe.h"
#include "netlib/score_submission.h"

extern "C" int QMNetSendHttp(const char* url, const char* body, char* out, int outSize) {
    if (!url || !body || !out || outSize < 1)
        return 0;
    qmnet::HttpRequest request;
    request.url = url;
    request.body = body;
    // One byte is held back for the terminator, so the copy below fits: an outSize of 1 keeps
    // nothing of the answer and leaves an empty string in out.
    request.maxResponse = static_cast<size_t>(outSize) - 1;
    const qmnet::HttpResult result = qmnet::PostHttp(request);
    // On this path out is not written at all, so the caller may read it only after a return of 1.
    if (result.outcome != qmnet::HttpOutcome::Accepted)
        return 0;
    std::memcpy(out, result.response.data(), result.response.size());
    out[result.response.size()] = '\0';
    return 1;
}

extern "C" int QMNetIsInternetAvailable() {
    return qmnet::IsInternetAvailable();
}

extern "C" int QMNetSendVorlashScore(const char* url, const char* alias, const char* email, const char* productCode,
                                     float version, int gameValue, int score, const char* label, int clean, int endType,
                                     const char* summary) {
    // The null checks come first because building a std::string from a null pointer is undefined.
    // The address check follows them, so a refused address ends the call before a record is built
    // or anything is posted.
    if (!url || !alias || !email || !productCode || !label || !summary || !qmnet::IsScoreAddressAllowed(url))
        return 0;
    qmnet::ScoreRecord record;
    record.productCode = productCode;
    record.gameValue = gameValue;
    record.version = version;
    record.alias = alias;
    record.email = email;
    record.clean = clean;
    record.summary = summary;
    record.endType = endType;
    record.label = label;
    record.score = score;
    const qmnet::HttpRequest request = qmnet::MakeScoreRequest(url, record, qmnet::QueryUtcSeconds(), 60000);
    return qmnet::PostHttp(request).outcome == qmnet::HttpOutcome::Accepted ? 1 : 0;
}
