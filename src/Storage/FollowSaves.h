#pragma once

#include "Storage/ModelContext.h"

#include <QObject>
#include <QPointer>

// Makes `receiver` follow the saves of `next` in place of the context `held` names: what the old context
// had connected to it is cut, `onSaved` (a member function or callable taking the save's StoreChanges)
// is called after each save of the new one. False, changing nothing, when `next` is the one held.
template<typename Receiver, typename Slot>
bool followSaves(QPointer<ModelContext> &held, ModelContext *next, Receiver *receiver, Slot onSaved)
{
    if (held == next)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = next;
    if (held)
        QObject::connect(held, &ModelContext::saved, receiver, onSaved);
    return true;
}
