/*
 * Defines a settings record and its schema entry, `table`, which is built during static
 * initialisation. The filling constructor delegates to the plain one, so its record starts without
 * a parent.
 */
#include "Models/AppSettingsRecord.h"

#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { AppSettingsRecord::staticMetaObject, 6 };
}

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
