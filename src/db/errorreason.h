#pragma once
// The reason behind a failure in words the operator understands: messages
// such as "备份数据失败，请重试！" are followed by it, while the engine's
// own (English) text goes to the log.

#include "db/error.h"

#include <QString>
#include <exception>

namespace db {

// The reason in Chinese: disk full, no permission, damaged file, not one of
// the program's databases, … by the engine's code; the program's own message
// for failures it found itself (and for a rule's refusal raised in the
// database).
QString reasonOf(const Error& e);
// The same for any failure: a db::Error by its code, anything else by its text.
QString reasonOf(const std::exception& e);

// Why the database at path could not be opened (or made): as reasonOf, but a
// folder the program may not write to is named as such (the engine then
// says only that it cannot open the file).
QString openFailureReason(const Error& e, const QString& path);

// text, a new line and "原因：" with the reason.
QString withReason(const QString& text, const std::exception& e);

} // namespace db
