#pragma once
// What the score submission window works on, without the window: the alias picked or typed, the
// e-mail address in two parts, the checks before sending, the marking of an implausible result,
// and the post to the ranking service on a worker thread that the window polls each frame.
// Nothing is kept or sent before the player agreed to it.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/score_player_store.h"
#include "netlib/score_submission.h"

// The finished game as the end-of-game screen hands it over.
struct FinishedGame {
    int32_t score = 0;
    int32_t gameValue = 0;
    int32_t endType = 0;
    bool anomalous = false;    // the galaxy's anomaly flag
    int32_t planetQuality = 0; // the player's effective ability 18
    std::string summary;
    std::string label;
};

class ScoreSubmitForm {
public:
    static constexpr size_t kMaxEmailPartBytes = 24;
    static constexpr int32_t kPlausiblePlanetQuality = 40;
    // Message keys of the string book "SubmitScreen".
    static constexpr const char* kInvalidAlias = "MsgInvalidAlias";
    static constexpr const char* kInvalidEmail = "MsgInvalidEmail";
    static constexpr const char* kNeedsConsent = "MsgNeedsConsent";
    static constexpr const char* kSubmitting = "MsgSubmittingScore";

    enum class State { Idle, Sending, Accepted, Refused, Failed };

    // The placeholders are the texts that stand for "no alias yet" and "no address yet".
    ScoreSubmitForm(ScorePlayerStore& store, std::string newAliasText, std::string newEmailText);

    // Prepares the form for a finished game: the stored aliases and address, an empty message.
    void Open(const FinishedGame& game);

    size_t QueryAliasCount() const { return store_.QueryAliases().size(); }
    size_t QueryAliasIndex() const { return index_; }
    // The slot past the stored aliases, where a new one is typed.
    bool IsOnNewAliasSlot() const { return index_ == QueryAliasCount(); }
    void AliasUp();
    void AliasDown();
    // The alias of the current slot: a stored one, or what was typed on the new slot.
    std::string QueryAlias() const;
    void SetTypedAlias(std::string_view alias);

    void SetEmailParts(std::string_view user, std::string_view domain);
    // Splits at the first "@"; an address without one changes nothing.
    void SplitEmail(std::string_view address);
    std::string JoinEmail() const;
    const std::string& QueryEmailUser() const { return emailUser_; }
    const std::string& QueryEmailDomain() const { return emailDomain_; }

    // Null when the form may be sent, else the key of the message to show.
    const char* Validate(bool consent) const;
    // The record the form would send.
    qmnet::ScoreRecord MakeRecord() const;

    // Checks, keeps the details (with consent) and starts the post; the key of the message to show.
    const char* Submit(const std::string& url, bool consent, long timeoutMs = 60000);
    // The post's progress; Accepted and Refused come from the service's HTTP status.
    State Poll() const;
    void Cancel() { submission_.Cancel(); }

private:
    bool IsEmailMissing(const std::string& address) const;

    ScorePlayerStore& store_;
    std::string newAliasText_;
    std::string newEmailText_;
    FinishedGame game_;
    size_t index_ = 0;
    std::string typedAlias_;
    std::string emailUser_;
    std::string emailDomain_;
    bool started_ = false;
    bool notSent_ = false; // the address was not allowed
    qmnet::ScoreSubmission submission_;
};
