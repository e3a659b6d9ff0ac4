#include "pipeline.h"

#include "error.h"

namespace db::detail {

Pipeline::Pipeline(PGconn *conn) : m_conn(conn), m_open(PQenterPipelineMode(conn) == 1) {}

Pipeline::~Pipeline()
{
    leave();
}

void Pipeline::markBroken()
{
    if (!m_broken)
        m_brokenText = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    m_broken = true;
}

bool Pipeline::queuedIf(int ok)
{
    if (!ok) {
        markBroken();
        return false;
    }
    ++m_queued;
    return true;
}

bool Pipeline::send(const char *sql)
{
    if (m_broken || !m_open)
        return false;
    return queuedIf(PQsendQueryParams(m_conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
}

bool Pipeline::send(const QByteArray &sql, const Binder &b)
{
    if (m_broken || !m_open)
        return false;
    return queuedIf(PQsendQueryParams(m_conn, sql.constData(), b.count(), b.types(), b.values(),
                                      b.lengths(), b.formats(), 0));
}

bool Pipeline::sendPrepare(const char *name, const QByteArray &sql, int count, const Oid *types)
{
    if (m_broken || !m_open)
        return false;
    return queuedIf(PQsendPrepare(m_conn, name, sql.constData(), count, types));
}

bool Pipeline::sendPrepared(const char *name, const Binder &b)
{
    if (m_broken || !m_open)
        return false;
    return queuedIf(
        PQsendQueryPrepared(m_conn, name, b.count(), b.values(), b.lengths(), b.formats(), 0));
}

bool Pipeline::sendDescribePrepared(const char *name)
{
    if (m_broken || !m_open)
        return false;
    return queuedIf(PQsendDescribePrepared(m_conn, name));
}

bool Pipeline::sync(const ResultHandler &onResult)
{
    return sendSync() && readSync(onResult);
}

bool Pipeline::sendSync()
{
    // after a failed send the commands queued before it are still read, for the caller to undo
    // what they did; after reading broke off nothing more can be told apart
    if (!m_open || m_syncsPending > 0 || PQstatus(m_conn) == CONNECTION_BAD)
        return false;
    // (sent at once: the connection blocks, so the sync point flushes what is queued)
    if (!PQpipelineSync(m_conn)) {
        markBroken();
        return false;
    }
    m_synced = m_queued;
    m_queued = 0;
    ++m_syncsPending;
    return true;
}

bool Pipeline::readSync(const ResultHandler &onResult)
{
    if (!m_open || m_syncsPending == 0)
        return false;
    const std::size_t count = m_synced;
    m_synced = 0;
    return readToSync(count, &onResult) && !m_broken;
}

bool Pipeline::readToSync(std::size_t count, const ResultHandler *onResult)
{
    // libpq ends each command's results with a null; two in a row mean nothing more is queued
    std::size_t index = 0;
    int nulls = 0;
    while (true) {
        PGresult *r = PQgetResult(m_conn);
        if (!r) {
            if (PQstatus(m_conn) == CONNECTION_BAD || ++nulls > 2) {
                markBroken();
                return false;
            }
            ++index;
            continue;
        }
        nulls = 0;
        Result result(r);
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            --m_syncsPending;
            return true;
        }
        if (onResult && index < count)
            (*onResult)(index, std::move(result));
    }
}

void Pipeline::leave()
{
    if (!m_open)
        return;
    m_open = false;
    // Results still pending (a send failed, reading stopped early or a handler threw): read them
    // to a sync point, sending one when the last commands have none. A lost connection leaves
    // pipeline mode when it is made again.
    for (int round = 0; round < 3 && !PQexitPipelineMode(m_conn); ++round) {
        if (PQstatus(m_conn) == CONNECTION_BAD)
            return;
        if (m_syncsPending == 0) {
            if (!PQpipelineSync(m_conn))
                return;
            m_queued = 0;
            ++m_syncsPending;
        }
        if (!readToSync(0, nullptr))
            return;
    }
}

void Pipeline::raiseBroken(const QString &sql, std::source_location loc) const
{
    if (PQstatus(m_conn) == CONNECTION_BAD)
        raise(m_conn, nullptr, sql, loc);
    QString message = m_brokenText;
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Falha na comunicação com o banco de dados");
    throwError(message, QString(), sql, loc, PQtransactionStatus(m_conn) == PQTRANS_INERROR);
}

} // namespace db::detail
