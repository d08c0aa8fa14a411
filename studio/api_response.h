// Answers the interface gives, and the editor's messages caught for them.
#pragma once
#include <string>
#include <vector>

#include "http_exchange.h"
#include "message_sink.h"

// {"error": message} with status.
HttpResponse errorResponse(int status, const std::string& message);

// 200 with image/png bytes.
HttpResponse pngResponse(const std::vector<unsigned char>& png);

// While it lives, the messages for the user are collected instead of
// printed; text() gives them without the last line end.
class CaughtMessages {
public:
    CaughtMessages();
    ~CaughtMessages();
    CaughtMessages(const CaughtMessages&) = delete;
    CaughtMessages& operator=(const CaughtMessages&) = delete;
    std::string text() const;

private:
    MessageSink previous_;
    std::string text_;
};
