#include "Models/AppSettingsRecord.h"

AppSettingsRecord::AppSettingsRecord(QObject *parent) : Record(parent)
{
}

AppSettingsRecord::AppSettingsRecord(
    const QString &key, const QString &stringValue, const QVariant &doubleValue, const QVariant &boolValue)
    : AppSettingsRecord()
{
    m_key = key;
    m_stringValue = stringValue;
    m_doubleValue = doubleValue;
    m_boolValue = boolValue;
}
