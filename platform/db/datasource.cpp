/*
 * Passes a dataset's notifications on as the source's own signals and callbacks while enabled, and
 * lets controls hook in twice: handlers run when typed text must be written back, and watches hear
 * of a change to one field or to the whole record. The link to the dataset is two-sided, so its
 * m_sources list and the connections kept here change together. Handlers and watches draw ids from
 * one rising counter, so id order is the order of adding. A run over either list uses that order,
 * with a change count, to find its place again after a callback altered the list.
 */
#include "datasource.h"

#include "field.h"
#include "query.h"

#include <algorithm>

namespace db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    // no notifications from a dying source: its listeners may be gone already
    for (const auto &c : m_connections)
        disconnect(c);
    // The dataset lists its sources by plain pointer, so this one must take itself out or a dead
    // pointer would stay there.
    if (m_dataSet) {
        auto &s = m_dataSet->m_sources;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
}

void DataSource::setDataSet(Query *q)
{
    if (m_dataSet == q)
        return;
    // The old links are cut before the new dataset is stored; otherwise notifications of both
    // would come out of this source.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_dataSet) {
        auto &s = m_dataSet->m_sources;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    m_dataSet = q;
    if (q) {
        q->m_sources.push_back(this);
        connectDataSet();
    }
    // Sent even while disabled. As announceData is not told of a relay here, watches that skip
    // kept records hear this one too.
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    announceData(nullptr);
}

void DataSource::connectDataSet()
{
    Query *q = m_dataSet;
    // Keeps each connection, so that setDataSet and the destructor can cut exactly these and leave
    // other listeners of the dataset alone.
    auto relay = [this](auto signal, auto emitter) {
        m_connections.push_back(connect(m_dataSet.data(), signal, this, emitter));
    };
    relay(&Query::stateChanged, [this] {
        if (!m_enabled)
            return;
        Q_EMIT stateChanged();
        if (onStateChange)
            onStateChange(*this);
    });
    relay(&Query::dataChanged, [this](Field *f) {
        if (!m_enabled)
            return;
        // The order is the dataChanged signal, the field watches, then onDataChange. The true
        // marks the dataset's own notification, the only kind that can count as a kept record.
        announceData(f, true);
        if (onDataChange)
            onDataChange(*this, f);
    });
    relay(&Query::fieldChanged, [this](Field *f) {
        if (m_enabled)
            Q_EMIT recordChanged(f);
    });
    relay(&Query::rowsReset, [this] {
        if (m_enabled)
            Q_EMIT rowsReset();
    });
    relay(&Query::rowInserted, [this](int r) {
        if (m_enabled)
            Q_EMIT rowInserted(r);
    });
    relay(&Query::rowRemoved, [this](int r) {
        if (m_enabled)
            Q_EMIT rowRemoved(r);
    });
    relay(&Query::rowChanged, [this](int r) {
        if (m_enabled)
            Q_EMIT rowChanged(r);
    });
    relay(&Query::currentRowChanged, [this](int r) {
        if (m_enabled)
            Q_EMIT currentRowChanged(r);
    });
    // By the time destroyed is emitted the QPointer is already null, so listeners that ask state()
    // get Inactive. The connections died with the dataset and are only forgotten. Unlike the
    // relays above, this one runs while disabled too.
    m_connections.push_back(connect(q, &QObject::destroyed, this, [this] {
        m_connections.clear();
        Q_EMIT rowsReset();
        Q_EMIT stateChanged();
        tellFieldWatches(nullptr, false); // the controls show that nothing is left
    }));
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    // Set before the signals, so a listener that calls state() already sees the new condition:
    // Inactive after switching off, the dataset's own state after switching on.
    m_enabled = on;
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    announceData(nullptr);
}

DataSetState DataSource::state() const
{
    if (!m_dataSet || !m_enabled)
        return DataSetState::Inactive;
    return m_dataSet->state();
}

bool DataSource::edit()
{
    if (!m_dataSet || !m_enabled || !m_dataSet->isActive())
        return false;
    if (m_autoEdit && m_dataSet->state() == DataSetState::Browse)
        m_dataSet->edit();
    // Read again after the call, not assumed: the result is what the dataset's state really
    // became. With autoEdit off it is still true for a dataset that was already in edit or insert.
    const DataSetState s = m_dataSet->state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

void DataSource::updateData()
{
    // A handler may add or remove handlers: the ones of the call's start run, in order, found
    // again by id after a change (every post asks a hundred controls: nothing is copied ahead).
    if (m_activeHandlers == 0) { // none to ask (a dataset's rows built by code): no guard made
        Q_EMIT updateDataRequested();
        return;
    }
    // The highest id given out so far. A handler added during the run gets a greater one, which
    // ends the loop before it is reached.
    const int last = m_nextId - 1;
    const QPointer<DataSource> alive(this);
    size_t i = 0;
    quint64 changes = m_handlerChanges;
    // The active count is tested on each pass, so the walk ends early once no handler is left to
    // run.
    while (m_activeHandlers > 0 && i < m_handlers.size() && m_handlers[i].id <= last) {
        const int id = m_handlers[i].id;
        if (m_handlers[i].active && m_handlers[i].receiver && m_handlers[i].fn) {
            const std::function<void()> fn = m_handlers[i].fn; // it may remove its own
            fn();
            if (!alive)
                return;
        }
        // With no addition or removal the index still points at the handler just run, and the next
        // one is simply i + 1.
        if (changes == m_handlerChanges) {
            ++i;
            continue;
        }
        changes = m_handlerChanges;
        // Goes to the first handler with a greater id. With ids 3, 5, 8, when 5 removes 3 the list
        // becomes 5, 8; stepping from index 1 to 2 would miss 8, while the search gives index 1,
        // which is 8.
        i = size_t(std::upper_bound(m_handlers.begin(), m_handlers.end(), id,
                                    [](int v, const Handler &h) { return v < h.id; }) -
                   m_handlers.begin());
    }
    Q_EMIT updateDataRequested();
}

int DataSource::addUpdateDataHandler(QObject *receiver, std::function<void()> handler)
{
    const int id = m_nextId++;
    m_handlers.push_back(Handler{id, receiver, std::move(handler)}); // ids ascending
    ++m_handlerChanges;
    ++m_activeHandlers;
    // This connection is not kept. If the handler was removed earlier, the late call finds no such
    // id and erases nothing, since ids are not reused.
    if (receiver)
        connect(receiver, &QObject::destroyed, this, [this, id] { removeUpdateDataHandler(id); });
    return id;
}

void DataSource::removeUpdateDataHandler(int id)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [id, this](const Handler &h) {
                                        if (h.id != id)
                                            return false;
                                        // An inactive handler was already taken off the count when
                                        // it was switched off; taking it off twice would wrap the
                                        // unsigned count.
                                        m_activeHandlers -= h.active ? 1 : 0;
                                        return true;
                                    }),
                     m_handlers.end());
    ++m_handlerChanges;
}

void DataSource::setUpdateDataHandlerActive(int id, bool active)
{
    auto h = std::lower_bound(m_handlers.begin(), m_handlers.end(), id,
                              [](const Handler &x, int v) { return x.id < v; });
    // Leaving when nothing changes keeps m_activeHandlers exact. m_handlerChanges stays as it is,
    // because positions do not move and updateData reads the flag afresh for each handler.
    if (h == m_handlers.end() || h->id != id || h->active == active)
        return;
    h->active = active;
    if (active)
        ++m_activeHandlers;
    else
        --m_activeHandlers;
}

void DataSource::announceData(Field *field, bool relayed)
{
    Q_EMIT dataChanged(field);
    // read after the signal: any notification its listeners brought about ends the kept one
    tellFieldWatches(field, relayed && !field && m_dataSet && m_dataSet->isTellingKeptRecord());
}

void DataSource::tellFieldWatches(Field *field, bool kept)
{
    // For a kept record with no watch willing to hear it, the walk over the watches is saved.
    if (m_fieldWatches.empty() || (kept && m_keptHearers == 0))
        return;
    // ids first: a watcher may add or remove watches (its own too)
    std::vector<int> ids;
    if (field) {
        // Keys are stored in lower case, so the field's lower-case name finds its watches whatever
        // case they were added with.
        auto it = m_fieldWatchesByKey.constFind(field->lowerName());
        if (it == m_fieldWatchesByKey.constEnd())
            return;
        if (it->size() == 1) {
            // the usual single control on the field: nothing to copy ahead
            auto w = m_fieldWatches.find(it->front());
            if (w == m_fieldWatches.end() || !w->second.receiver)
                return;
            const std::function<void(Field *)> fn = w->second.fn; // it may end its own watch
            fn(field);
            return;
        }
        // Copied, because a watcher that adds, moves or removes a watch changes the list in the
        // hash.
        ids = *it;
    } else {
        // every watch of the call's start, in order, found again by id after a change
        const int last = m_nextId - 1;
        const QPointer<DataSource> alive(this);
        quint64 changes = m_watchChanges;
        for (auto w = m_fieldWatches.begin(); w != m_fieldWatches.end() && w->first <= last;) {
            const int id = w->first;
            if (w->second.receiver && (!kept || w->second.hearsKept)) {
                const std::function<void(Field *)> fn = w->second.fn; // it may end its own watch
                fn(nullptr);
                if (!alive)
                    return;
            }
            // A removal may have erased the entry w points to, so w is advanced only when the
            // count shows no change; otherwise the search starts from the saved id.
            if (changes == m_watchChanges) {
                ++w;
                continue;
            }
            changes = m_watchChanges;
            w = m_fieldWatches.upper_bound(id);
        }
        return;
    }
    const QPointer<DataSource> alive(this); // a watcher may even take the source away
    for (int id : ids) {
        if (!alive)
            return;
        auto it = m_fieldWatches.find(id);
        if (it == m_fieldWatches.end() || !it->second.receiver)
            continue;
        const std::function<void(Field *)> fn = it->second.fn; // it may end its own watch
        fn(field);
    }
}

int DataSource::watchField(QObject *receiver, const QString &name, std::function<void(Field *)> fn)
{
    const int id = m_nextId++;
    const QString key = name.toLower();
    FieldWatch &w = m_fieldWatches[id];
    w.receiver = receiver;
    w.key = key;
    w.fn = std::move(fn);
    if (receiver)
        w.receiverGone =
            connect(receiver, &QObject::destroyed, this, [this, id] { removeFieldWatch(id); });
    m_fieldWatchesByKey[key].push_back(id); // the newest id is the greatest
    ++m_watchChanges;
    // A new watch hears kept records by default, so it counts from the start.
    ++m_keptHearers;
    return id;
}

void DataSource::setWatchedField(int id, const QString &name)
{
    auto it = m_fieldWatches.find(id);
    if (it == m_fieldWatches.end())
        return;
    const QString key = name.toLower();
    if (key == it->second.key)
        return;
    // Must come before the new list is fetched: dropping an emptied key from the hash may move
    // other entries, and the reference ids would no longer hold.
    unlistFieldWatch(id, it->second.key);
    std::vector<int> &ids = m_fieldWatchesByKey[key];
    // Inserted in id order, not at the end, so the watch keeps its turn: id 3 moving to a field
    // with 2 and 5 gives 2, 3, 5.
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
    it->second.key = key;
}

void DataSource::unlistFieldWatch(int id, const QString &key)
{
    auto ids = m_fieldWatchesByKey.find(key);
    if (ids == m_fieldWatchesByKey.end())
        return;
    ids->erase(std::remove(ids->begin(), ids->end(), id), ids->end());
    if (ids->empty())
        m_fieldWatchesByKey.erase(ids);
}

void DataSource::removeFieldWatch(int id)
{
    auto it = m_fieldWatches.find(id);
    if (it == m_fieldWatches.end())
        return;
    // Done while the entry still exists, since the key passed by reference lives in it.
    unlistFieldWatch(id, it->second.key);
    disconnect(it->second.receiverGone);
    m_keptHearers -= it->second.hearsKept ? 1 : 0;
    m_fieldWatches.erase(it);
    ++m_watchChanges;
}

void DataSource::setWatchHearsKeptRecord(int id, bool hears)
{
    auto it = m_fieldWatches.find(id);
    if (it == m_fieldWatches.end() || it->second.hearsKept == hears)
        return;
    it->second.hearsKept = hears;
    if (hears)
        ++m_keptHearers;
    else
        --m_keptHearers;
}

} // namespace db
