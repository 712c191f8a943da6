#include "Storage/TextFold.h"

#include <sqlite3.h>

namespace {

void foldFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded = TextFold::fold(QString::fromUtf16(text, bytes / 2));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

QString TextFold::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    QString folded = kept.toCaseFolded();
    // Full folding maps ß to ss; Qt folds simply, so the one common multi-letter case is done here.
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    return folded;
}

bool TextFold::registerSqlFunction(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "tuvo_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
               nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
