#include "Storage/TextFold.h"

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
