#pragma once

#include "Storage/Record.h"

// One stored setting: its key and a value in the one column that suits the setting's type.
class AppSettingsRecord : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings rows come from the store")
    Q_CLASSINFO("tuvo.unique", "key")
    Q_CLASSINFO("tuvo.type.doubleValue", "real")
    Q_CLASSINFO("tuvo.type.boolValue", "flag")

    TUVO_FIELD(QString, key, Key)
    TUVO_FIELD(QString, stringValue, StringValue)
    TUVO_FIELD(QVariant, doubleValue, DoubleValue)
    TUVO_FIELD(QVariant, boolValue, BoolValue)

public:
    Q_INVOKABLE explicit AppSettingsRecord(QObject *parent = nullptr);
    AppSettingsRecord(
        const QString &key, const QString &stringValue, const QVariant &doubleValue, const QVariant &boolValue);
};
