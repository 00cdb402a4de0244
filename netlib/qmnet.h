#pragma once
// The network library's C exports, for callers outside the game. Each one blocks its caller until
// the request ends (at most its time-out), so the game itself posts through ScoreSubmission on a
// worker thread instead. Texts are zero-terminated; the library keeps none after a call.
extern "C" {

// Posts body to url and copies the answer into out (cut to outSize - 1 bytes and a terminating
// zero). 1 when the server accepted the post (a 2xx status); 0 for a refusal, a failure, or a null
// url, body or out, or an outSize below 1 (then nothing is written).
int QMNetSendHttp(const char* url, const char* body, char* out, int outSize);

// 1 when the configured host answered the probe within its wait.
int QMNetIsInternetAvailable();

// Posts one score record (see ScoreRecord for the fields) to url: 1 when the ranking service
// accepted it, 0 when it refused it (its HTTP status), could not be reached, the address is not
// HTTPS (or plain HTTP to the loopback), or a text is null.
int QMNetSendVorlashScore(const char* url, const char* alias, const char* email, const char* productCode, float version,
                          int gameValue, int score, const char* label, int clean, int endType, const char* summary);
}
