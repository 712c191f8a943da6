#include "Storage/TextFold.h"

#include "Storage/Schema.h"

#include <sqlite3.h>

namespace {

void textFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto body = reinterpret_cast<Schema::TextFunctionBody>(sqlite3_user_data(ctx));
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString result = body(QString::fromUtf16(text, bytes / 2));
    sqlite3_result_text16(ctx, result.utf16(), int(result.size() * 2), SQLITE_TRANSIENT);
}

bool registerFunction(sqlite3 *db, const char *name, Schema::TextFunctionBody body)
{
    return sqlite3_create_function_v2(db, name, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, reinterpret_cast<void *>(body),
               textFunction, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

// tuvo_contains(text, key): whether `key` occurs in `text` as a literal, case folded by Unicode rules and
// accents kept. It reads SQLite's own buffers, so a scan of many rows allocates nothing per row.
void containsFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const QStringView key(
        static_cast<const char16_t *>(sqlite3_value_text16(argv[1])), sqlite3_value_bytes16(argv[1]) / 2);
    const QStringView text(
        static_cast<const char16_t *>(sqlite3_value_text16(argv[0])), sqlite3_value_bytes16(argv[0]) / 2);
    sqlite3_result_int(ctx, text.contains(key, Qt::CaseInsensitive) ? 1 : 0);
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
    return registerFunction(db, "tuvo_fold", TextFold::fold);
}

bool TextFold::registerSqlFunctions(sqlite3 *db)
{
    if (!registerSqlFunction(db)
        || sqlite3_create_function_v2(db, "tuvo_contains", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
               containsFunction, nullptr, nullptr, nullptr)
            != SQLITE_OK)
        return false;
    for (const auto &[name, body] : Schema::textFunctions())
        if (!registerFunction(db, name, body))
            return false;
    return true;
}
