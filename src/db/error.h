#pragma once
// Database errors carry the engine's own text, which screens show as it
// stands, and the engine's result codes, by which callers tell one kind of
// failure from another ("not a database", "busy") without reading the text.

#include <QString>
#include <stdexcept>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int code = 0, int extendedCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code), extendedCode_(extendedCode) {}
    const QString& message() const { return message_; }
    // The engine's primary and extended result codes (SQLITE_NOTADB, ...);
    // 0 for failures the program itself found.
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }

private:
    QString message_;
    int code_;
    int extendedCode_;
};

// The operator cancelled a long piece of work; nothing of it was kept.
class Cancelled : public Error {
public:
    Cancelled() : Error(QStringLiteral("操作已取消")) {}
};

} // namespace db
