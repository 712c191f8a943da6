/*
 * Resolves the links between records and the lists of their children, reading either from the
 * store only when first asked for. A link holds a row key and a guarded pointer; when the pointer
 * is empty, the key finds the record again through the context. Setting a link takes the record
 * out of the old parent's list, adds it to the new one's, then marks it changed and notifies.
 */
#include "Storage/Record.h"

#include "Storage/ModelContext.h"

#include <QMetaProperty>

Record::Record(QObject *parent) : QObject(parent)
{
}

Record::~Record() = default;

void Record::touch(const char *field)
{
    // Without a context there is nothing to save to, and values set while m_loading is on do not
    // count as edits.
    if (m_context && !m_loading)
        m_context->markDirty(this, field);
}

Record *Record::linkTarget(const char *field) const
{
    Link &link = m_links[field];
    if (!link.target && link.rowId > 0 && m_context) {
        const Schema::Column *column = Schema::table(metaObject()).column(field);
        link.target = m_context->recordFor(column->target, link.rowId);
    }
    // A deleted target reads as null, although the link still holds its key and pointer.
    return link.target && !link.target->m_deleted ? link.target.data() : nullptr;
}

void Record::setLinkTarget(const char *field, Record *target)
{
    Record *previous = linkTarget(field);
    if (previous == target)
        return;
    const Schema::Table &table = Schema::table(metaObject());
    auto adjust = [&](Record *parent, bool add) {
        if (!parent)
            return;
        for (const Schema::ChildList &list : Schema::table(parent->metaObject()).children) {
            if (list.childType != table.meta || list.link != field)
                continue;
            ChildList &children = parent->m_children[list.list];
            // A list that was never read is read from the store when first needed; only a list already
            // in memory (or one of a record not yet stored) is kept in step here.
            if (!children.loaded && parent->m_context)
                continue;
            // Marking the list of a parent without a context as loaded makes children() keep these
            // items once the parent is stored, instead of replacing them with a read.
            children.loaded = true;
            if (add)
                children.items.append(this);
            else
                children.items.removeOne(this);
            const QMetaObject *meta = parent->metaObject();
            meta->property(meta->indexOfProperty(list.list.constData())).notifySignal().invoke(parent);
        }
    };
    adjust(previous, false);
    // A target not yet inserted has row key 0, so the pointer alone carries the link.
    m_links[field] = Link { target ? target->m_rowId : 0, target };
    adjust(target, true);
    touch(field);
    const QMetaObject *meta = metaObject();
    meta->property(meta->indexOfProperty(field)).notifySignal().invoke(this);
}

QList<Record *> Record::children(const char *list) const
{
    ChildList &children = m_children[list];
    if (!children.loaded && m_context && m_rowId > 0) {
        const Schema::ChildList *spec = Schema::table(metaObject()).childList(list);
        children.items = m_context->childrenOf(const_cast<Record *>(this), *spec);
        children.loaded = true;
    }
    // Deleted records may still be in the list, so they are passed over here.
    QList<Record *> alive;
    alive.reserve(children.items.size());
    for (Record *r : children.items)
        if (!r->m_deleted)
            alive.append(r);
    return alive;
}
