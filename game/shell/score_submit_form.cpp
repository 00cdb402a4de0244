/*
 * Holds what the player enters for the online ranking and takes it from the checks to the post.
 * Open resets everything from the store and the finished game, Validate names the first problem,
 * and Submit runs it before keeping the details and starting the post. The state is not stored:
 * Poll works it out from two flags and the submission.
 */
#include "game/shell/score_submit_form.h"

ScoreSubmitForm::ScoreSubmitForm(ScorePlayerStore& store, std::string newAliasText, std::string newEmailText)
    : store_(store), newAliasText_(std::move(newAliasText)), newEmailText_(std::move(newEmailText)) {}

void ScoreSubmitForm::Open(const FinishedGame& game) {
    game_ = game;
    store_.Load();
    index_ = QueryAliasCount();
    typedAlias_.clear();
    // Emptied here because SplitEmail leaves both parts alone when the stored address has no "@".
    emailUser_.clear();
    emailDomain_.clear();
    SplitEmail(store_.QueryEmail());
    started_ = false;
    notSent_ = false;
}

void ScoreSubmitForm::AliasUp() {
    if (index_ > 0)
        --index_;
}

void ScoreSubmitForm::AliasDown() {
    if (index_ < QueryAliasCount())
        ++index_;
}

// The index must not exceed the alias count. AliasUp and AliasDown keep to that, but a store
// emptied elsewhere needs a new Open first.
std::string ScoreSubmitForm::QueryAlias() const {
    return IsOnNewAliasSlot() ? typedAlias_ : store_.QueryAliases()[index_];
}

void ScoreSubmitForm::SetTypedAlias(std::string_view alias) {
    typedAlias_ = ScorePlayerStore::CleanText(alias, ScorePlayerStore::kMaxAliasBytes);
}

void ScoreSubmitForm::SetEmailParts(std::string_view user, std::string_view domain) {
    emailUser_ = ScorePlayerStore::CleanText(user, kMaxEmailPartBytes);
    emailDomain_ = ScorePlayerStore::CleanText(domain, kMaxEmailPartBytes);
}

void ScoreSubmitForm::SplitEmail(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos)
        return;
    SetEmailParts(address.substr(0, at), address.substr(at + 1));
}

std::string ScoreSubmitForm::JoinEmail() const {
    return emailUser_ + "@" + emailDomain_;
}

bool ScoreSubmitForm::IsEmailMissing(const std::string& address) const {
    if (emailUser_.empty() || emailDomain_.empty() || emailUser_ == newEmailText_ || emailDomain_ == newEmailText_)
        return true;
    if (address.find('@') != address.rfind('@') || address.find(newEmailText_) != std::string::npos)
        return true;
    for (const char c : address)
        if (c == ' ' || c == ',')
            return true;
    return emailDomain_.find('.') == std::string::npos;
}

const char* ScoreSubmitForm::Validate(bool consent) const {
    const std::string alias = QueryAlias();
    if (alias.empty() || alias == newAliasText_)
        return kInvalidAlias;
    if (IsEmailMissing(JoinEmail()))
        return kInvalidEmail;
    return consent ? nullptr : kNeedsConsent;
}

qmnet::ScoreRecord ScoreSubmitForm::MakeRecord() const {
    qmnet::ScoreRecord record;
    record.gameValue = game_.gameValue;
    record.alias = QueryAlias();
    record.email = JoinEmail();
    record.summary = game_.summary;
    record.endType = game_.endType;
    record.score = game_.score;
    record.label = game_.label;
    record.clean = 1;
    // Either sign is enough: quality 40 still passes, 41 is marked, and the flag marks at any
    // quality.
    if (game_.anomalous || game_.planetQuality > kPlausiblePlanetQuality) {
        record.label = "Anomalous";
        record.clean = 0;
    }
    return record;
}

const char* ScoreSubmitForm::Submit(const std::string& url, bool consent, long timeoutMs) {
    if (Poll() == State::Sending)
        return kSubmitting;
    if (const char* problem = Validate(consent))
        return problem;
    store_.SetConsent(true);
    // A new alias becomes the selected stored one. If the store refuses it, as a duplicate or
    // because the list is full, the form stays on the typing slot and still sends the typed text.
    if (IsOnNewAliasSlot() && store_.AddAlias(typedAlias_))
        index_ = QueryAliasCount() - 1;
    store_.SetEmail(JoinEmail());
    store_.Save();
    started_ = true;
    notSent_ = !submission_.Start(url, MakeRecord(), timeoutMs);
    return kSubmitting;
}

ScoreSubmitForm::State ScoreSubmitForm::Poll() const {
    if (!started_)
        return State::Idle;
    // Asked before the submission, so a start that was refused reads as Failed at once.
    if (notSent_)
        return State::Failed;
    if (!submission_.IsDone())
        return State::Sending;
    switch (submission_.QueryResult().outcome) {
    case qmnet::HttpOutcome::Accepted:
        return State::Accepted;
    case qmnet::HttpOutcome::Refused:
        return State::Refused;
    default:
        return State::Failed;
    }
}
