#pragma once

#include <QString>

// The system texts of the four AI operations.
namespace AIPrompts {

QString analyze();
QString ask();
QString suggestQuestions();
QString defineConcept();

// `prompt` followed by the reply-language instruction naming `what` in `language` (trimmed of spaces and
// tabs), then `after`; the prompt alone when the language is blank.
QString withLanguage(const QString &prompt, const QString &what, const QString &after, const QString &language);

} // namespace AIPrompts
