/*
 * Decides whether an address may receive a score record, builds the request and hands it to the
 * poster. Start checks the address before it formats anything; MakeScoreRequest makes no such
 * check, so code that calls it directly must call IsScoreAddressAllowed first.
 */
#include "netlib/score_submission.h"

#include <cctype>
#include <chrono>
#include <utility>

#include "netlib/score_body.h"

namespace qmnet {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool IsScoreAddressAllowed(std::string_view url) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const std::string_view rest = url.substr(schemeEnd + 3);
    // The host part ends at the first slash, question mark or hash, or at the end of the address.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return false;
    std::string host;
    // An IPv6 host contains colons itself, so its end is the bracket, not the first colon:
    // "[::1]:9" gives "[::1]".
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = Lower(authority.substr(0, close + 1));
    } else {
        host = Lower(authority.substr(0, authority.find(':')));
    }
    if (host.empty())
        return false;
    if (scheme == "https")
        return true;
    // Compares the whole host, so "127.0.0.1.scores.example" does not count as loopback.
    return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

int64_t QueryUtcSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

HttpRequest MakeScoreRequest(std::string url, const ScoreRecord& record, int64_t utcSeconds, long timeoutMs) {
    HttpRequest request;
    request.url = std::move(url);
    request.body = EncodeScoreBody(FormatScoreLine(record), utcSeconds);
    request.timeoutMs = timeoutMs;
    // The service's answer is not used beyond its status.
    request.maxResponse = 4096;
    return request;
}

bool ScoreSubmission::Start(const std::string& url, const ScoreRecord& record, long timeoutMs) {
    if (!IsScoreAddressAllowed(url) || poster_.IsRunning())
        return false;
    return poster_.Start(MakeScoreRequest(url, record, QueryUtcSeconds(), timeoutMs));
}

} // namespace qmnet
