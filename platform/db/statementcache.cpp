/*
 * Decides which SQL texts a session keeps prepared on the server and under which names, without
 * sending anything itself. A process-wide registry holds one cache per connection handle. A lookup
 * returns a name and whether to prepare it; the caller does so and reports back through
 * prepared(), and only then does the entry count as held. Names let go collect in m_freed until
 * takeDeallocations() hands them over as SQL. The text checks here feed StatementText, whose hash
 * and kept flag steer the lookup.
 */
#include "statementcache.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace db::detail {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// ASCII only: the bytes of a multi-byte UTF-8 character lie outside both ranges, so they end a
// word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Registry
{
    // Guards the map alone; a cache is used after the lock is released.
    std::mutex mutex;
    // Held by pointer, so a reference from of() survives a rehash of the map. drop() ends it.
    std::unordered_map<PGconn *, std::unique_ptr<StatementCache>> caches;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

StatementCache &StatementCache::of(PGconn *conn)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::unique_ptr<StatementCache> &cache = r.caches[conn];
    if (!cache)
        cache = std::make_unique<StatementCache>();
    return *cache;
}

void StatementCache::drop(PGconn *conn)
{
    if (!conn)
        return;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.caches.erase(conn);
}

bool StatementCache::keeps(const QByteArray &sql)
{
    const char *p = sql.constData();
    const char *end = p + sql.size();
    while (p < end) {
        if (isSpace(*p) || *p == '(') {
            ++p;
        } else if (*p == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            // An unclosed comment runs to the end of the text, which leaves an empty word and so
            // false.
            int depth = 0; // comments nest
            while (p < end) {
                if (*p == '/' && p + 1 < end && p[1] == '*') {
                    ++depth;
                    p += 2;
                } else if (*p == '*' && p + 1 < end && p[1] == '/') {
                    p += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++p;
                }
            }
        } else {
            break;
        }
    }
    const char *word = p;
    while (p < end && isLetter(*p))
        ++p;
    const auto n = std::size_t(p - word);
    static const char *const kept[] = {"SELECT", "WITH",   "VALUES", "TABLE",
                                       "INSERT", "UPDATE", "DELETE"};
    // The length is compared first, so WITHOUT does not pass as WITH.
    for (const char *k : kept)
        if (n == std::strlen(k) && strncasecmp(word, k, n) == 0)
            return true;
    return false;
}

void StatementCache::follow(PGconn *conn)
{
    const int backend = PQbackendPID(conn);
    // The handle alone is not enough: a reset connection keeps its address but gets another server
    // process.
    if (conn == m_conn && backend == m_backend)
        return;
    clear();
    m_conn = conn;
    m_backend = backend;
}

// Returns the UTF-16 code of the first NUL or unpaired surrogate, or -1 when there is none. D83D
// followed by DE00 is a pair and passes; D83D alone returns 55357.
int unsendableCharacter(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            return 0;
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a whole pair
            continue;
        }
        if (QChar::isSurrogate(c))
            return c;
    }
    return -1;
}

QString unsendableCharacterName(int code)
{
    return code == 0 ? QStringLiteral("nulo (código 0)")
                     : QStringLiteral("inválido (código %1)").arg(code);
}

StatementText::StatementText(const QString &sql)
    : m_utf8(sql.toUtf8()), m_hash(qHash(m_utf8)), m_unsendable(unsendableCharacter(sql)),
      m_kept(StatementCache::keeps(m_utf8))
{}

StatementCache::Use StatementCache::use(const StatementText &sql, const Oid *types, int count)
{
    return find(sql, types, count, false);
}

StatementCache::Use StatementCache::keep(const StatementText &sql, const Oid *types, int count)
{
    return find(sql, types, count, true);
}

StatementCache::Key StatementCache::probeOf(const StatementText &sql, const Oid *types, int count)
{
    // looked up with the caller's types in place; an entry made keeps a copy of them
    const auto typeBytes = qsizetype(count) * qsizetype(sizeof(Oid));
    // The types are not copied here, so this key is valid only while the caller's array lives.
    // Seeding with the text's hash avoids hashing the SQL again.
    return {sql.utf8(), QByteArray::fromRawData(reinterpret_cast<const char *>(types), typeBytes),
            qHashBits(types, std::size_t(typeBytes), sql.hash())};
}

// With use(), a text's first run only records it and goes unprepared; the second returns norva_s1,
// say, with prepare set; after prepared(), the third returns the same name without it and makes
// the entry proven. With atOnce the first run already gets a name.
StatementCache::Use StatementCache::find(const StatementText &sql, const Oid *types, int count,
                                         bool atOnce)
{
    if (!sql.kept())
        return {};
    const Key probe = probeOf(sql, types, count);
    auto it = m_entries.find(probe);
    if (it == m_entries.end()) {
        if (m_entries.size() - qsizetype(m_prepared) >= qsizetype(kSeen)) {
            // texts run once each: start counting afresh, keeping what is prepared
            for (auto e = m_entries.begin(); e != m_entries.end();)
                e = e->prepared ? std::next(e) : m_entries.erase(e);
        }
        Key key = probe;
        // A deep copy, since the entry outlives the caller's array.
        key.types = QByteArray(probe.types.constData(), probe.types.size());
        it = m_entries.insert(key, Entry{QByteArray(), false, false, ++m_clock});
        if (!atOnce)
            return {};
    }
    it->lastUse = ++m_clock;
    if (it->prepared) {
        if (!it->proven)
            prove(*it);
        return {it.key(), it->name, false};
    }
    if (m_freed.size() >= kPrepared)
        return {}; // a long transaction freed many: no more on the server until they go
    if (m_prepared >= kPrepared) {
        evictOldest();
        // Erasing from a QHash can move entries, so the iterator is looked up again. This entry is
        // not prepared yet, so it cannot be the one evicted.
        it = m_entries.find(probe);
    }
    // a new name each time: a freed statement may still be on the server
    it->name = "norva_s" + QByteArray::number(++m_serial);
    return {it.key(), it->name, true};
}

void StatementCache::prepared(const Use &use)
{
    auto it = m_entries.find(use.key);
    // The entry may have been evicted or cleared, or given a newer name by another lookup; the
    // server still holds the old name, so it must be freed.
    if (it == m_entries.end() || it->name != use.name) {
        m_freed.push_back(use.name); // let go while it was being prepared
        return;
    }
    // A second report of the same name must not count twice.
    if (it->prepared)
        return;
    it->prepared = true;
    ++m_prepared;
}

// Expects a prepared entry not yet proven. At the limit one is demoted first, so m_proven stays at
// kProven.
void StatementCache::prove(Entry &e)
{
    if (m_proven >= kProven) {
        // the least recently used proven one goes back among the others, still prepared
        Entry *oldest = nullptr;
        for (Entry &o : m_entries)
            if (o.proven && (!oldest || o.lastUse < oldest->lastUse))
                oldest = &o;
        if (oldest) {
            oldest->proven = false;
            --m_proven;
        }
    }
    e.proven = true;
    ++m_proven;
}

// Queues the name and corrects both counts but leaves the entry in the hash. After forget(), the
// next run therefore prepares it at once under a new name.
void StatementCache::release(Entry &e)
{
    if (!e.prepared)
        return;
    m_freed.push_back(e.name);
    e.prepared = false;
    if (e.proven) {
        e.proven = false;
        --m_proven;
    }
    --m_prepared;
}

void StatementCache::forget(const Key &key)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end())
        release(*it);
}

void StatementCache::evictOldest()
{
    // the least recently used of those not proven; there is one while kProven < kPrepared
    auto oldest = m_entries.end();
    // When called at 256 prepared, at most 192 are proven, so at least 64 are candidates.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->prepared && !it->proven &&
            (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
            oldest = it;
    if (oldest == m_entries.end())
        return;
    release(*oldest);
    // Unlike forget(), this drops the entry too, so the text's next run counts as its first.
    m_entries.erase(oldest);
}

// m_serial is not reset, so names do not repeat within this cache. Pending names are dropped
// without a DEALLOCATE, as the server no longer has them.
void StatementCache::clear()
{
    m_entries.clear();
    m_freed.clear();
    m_prepared = 0;
    m_proven = 0;
}

// Empties the list as it builds the text, for example "DEALLOCATE norva_s3;DEALLOCATE norva_s7;",
// so the caller holds the only record of those names. This also lets find() prepare again after
// m_freed had reached kPrepared.
QByteArray StatementCache::takeDeallocations()
{
    QByteArray sql;
    for (const QByteArray &name : m_freed)
        sql += "DEALLOCATE " + name + ";";
    m_freed.clear();
    return sql;
}

} // namespace db::detail
