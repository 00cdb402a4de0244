#pragma once
// Sends a finished game's score record to the ranking service on a worker thread. The record holds
// the player's alias and e-mail address, so it only goes over HTTPS (with the certificate checked),
// or over plain HTTP to this machine's own loopback address.
#include <cstdint>
#include <string>
#include <string_view>

#include "netlib/http_poster.h"
#include "netlib/score_record.h"

namespace qmnet {

// https://host/..., or http:// to 127.0.0.1, localhost or [::1]; never a user name in the address,
// blanks or control characters.
bool IsScoreAddressAllowed(std::string_view url);

// The request that carries the record, its body keyed by the given UTC time.
HttpRequest MakeScoreRequest(std::string url, const ScoreRecord& record, int64_t utcSeconds, long timeoutMs);

int64_t QueryUtcSeconds();

class ScoreSubmission {
public:
    // False (and nothing sent) for an address that is not allowed or while a submission runs.
    bool Start(const std::string& url, const ScoreRecord& record, long timeoutMs = 60000);
    bool IsRunning() const { return poster_.IsRunning(); }
    bool IsDone() const { return poster_.IsDone(); }
    HttpResult QueryResult() const { return poster_.QueryResult(); }
    void Cancel() { poster_.Cancel(); }
    void Join() { poster_.Join(); }

private:
    HttpPoster poster_;
};

} // namespace qmnet
