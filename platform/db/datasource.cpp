#include "datasource.h"

#include "query.h"

#include <algorithm>

namespace db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    // no notifications from a dying source: its listeners may be gone already
    for (const auto &c : m_connections)
        disconnect(c);
    if (m_dataSet) {
        auto &s = m_dataSet->m_sources;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
}

void DataSource::setDataSet(Query *q)
{
    if (m_dataSet == q)
        return;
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
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT dataChanged(nullptr);
}

void DataSource::connectDataSet()
{
    Query *q = m_dataSet;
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
        Q_EMIT dataChanged(f);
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
    m_connections.push_back(connect(q, &QObject::destroyed, this, [this] {
        m_connections.clear();
        Q_EMIT rowsReset();
        Q_EMIT stateChanged();
    }));
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT dataChanged(nullptr);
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
    const DataSetState s = m_dataSet->state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

void DataSource::updateData()
{
    const std::vector<Handler> handlers = m_handlers;
    for (const Handler &h : handlers)
        if (h.receiver && h.fn)
            h.fn();
    Q_EMIT updateDataRequested();
}

int DataSource::addUpdateDataHandler(QObject *receiver, std::function<void()> handler)
{
    const int id = m_nextId++;
    m_handlers.push_back(Handler{id, receiver, std::move(handler)});
    if (receiver)
        connect(receiver, &QObject::destroyed, this, [this, id] { removeUpdateDataHandler(id); });
    return id;
}

void DataSource::removeUpdateDataHandler(int id)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [id](const Handler &h) { return h.id == id; }),
                     m_handlers.end());
}

} // namespace db
