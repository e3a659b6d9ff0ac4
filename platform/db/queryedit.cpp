// Query: states, editing and writing rows.

#include "query.h"

#include "savescope.h"

#include "database.h"
#include "error.h"
#include "queryprivate.h"
#include "updatesql.h"

#include <algorithm>

namespace db {

// Edits a query's rows in memory and, unless updates are cached or the table is an in-memory one,
// writes each change to the database. A row is known by a ref: zero or more points at a fetched
// row, a negative one at a Record, so -1 is m_records[0] and -3 is m_records[2]. m_visible holds
// the refs shown and m_all the full order, which stays unfilled while m_allAsShown says both are
// alike. Typing goes to m_buffer, and post() moves it into the record, while cancel() drops it.
// Cached changes wait as record statuses until commitUpdates() settles them or cancelUpdates()
// undoes them.
Query::Record &Query::newRecord()
{
    if (m_recordsNext == m_recordsEnd) {
        // doubling from a few, so that a small table keeps little unused
        const size_t n = m_records.empty() ? 8 : std::min<size_t>(m_records.size(), 256);
        // Records live in blocks that do not move, so pointers and references to them hold while
        // more are added, until clearRecords(). Block sizes run 8, 8, 16, 32 and so on up to 256.
        m_recordBlocks.push_back(std::make_unique<Record[]>(n));
        m_recordsNext = m_recordBlocks.back().get();
        m_recordsEnd = m_recordsNext + n;
    }
    Record *rec = m_recordsNext++;
    m_records.push_back(rec);
    return *rec;
}

// Negative refs left in m_visible or m_all point at nothing after this, so those lists must be
// refilled before they are read. Both block pointers become null together, which makes the next
// newRecord() allocate.
void Query::clearRecords()
{
    m_records.clear();
    m_recordBlocks.clear();
    m_recordsNext = m_recordsEnd = nullptr;
}

// Gives the row's record, making one when the row is still only a fetched one. The values in
// taking are moved out only when a record is made; for a row that already has one they stay with
// the caller, which is why post() works out beforehand which case it has.
Query::Record &Query::recordFor(int row, std::vector<QVariant> *taking)
{
    qint32 ref = refAt(row);
    if (ref < 0)
        return *m_records[size_t(-ref - 1)];
    Record &rec = newRecord();
    rec.source = ref;
    // decoding every column of a wide row only to overwrite it is most of a post's own cost
    if (taking)
        rec.cur = std::move(*taking);
    else
        rec.cur = refValues(ref);
    // newRecord() has already added the record, so the size is its one-based number: the first
    // record gets -1.
    const qint32 newRef = -qint32(m_records.size());
    m_visible.set(size_t(row), newRef);
    // If the full order was not yet kept apart, it is copied here with newRef already in it, and
    // the search below finds nothing to replace. Otherwise the old ref is still in m_all and must
    // be swapped there too.
    keepAllRows();
    const qint64 at = m_all.indexOf(ref);
    if (at >= 0)
        m_all.set(size_t(at), newRef);
    return rec;
}

// Gives a memory row back the values edit() lent to the buffer, with the written columns first put
// back when keep is false. It must run before m_buffer is cleared, or the row's values are lost.
// For other edits and for inserts m_editRecord is negative and nothing happens.
void Query::endEditInPlace(bool keep)
{
    if (m_editRecord < 0)
        return;
    if (!keep)
        for (auto &[column, old] : m_editOld)
            m_buffer[size_t(column)] = std::move(old);
    m_records[size_t(m_editRecord)]->cur.swap(m_buffer);
    m_editRecord = -1;
    m_editOld.clear();
}

void Query::removeRef(qint32 ref)
{
    keepAllRows();
    const qint64 at = m_all.indexOf(ref);
    if (at >= 0)
        m_all.erase(size_t(at));
}

// Splits the full order from the shown one. Call it before m_visible loses a row that must stay in
// m_all, since the copy is taken from m_visible as it stands.
void Query::keepAllRows()
{
    if (!m_allAsShown)
        return;
    m_allAsShown = false;
    m_all.assign(m_visible);
}

// For a row that leaves both lists. While they are alike only m_visible is touched, which spares
// the copy removeRef() would make.
void Query::dropShown(qint32 ref, int pos)
{
    if (!m_allAsShown)
        removeRef(ref);
    m_visible.erase(size_t(pos));
}

void Query::beginInsert(bool append)
{
    checkActive();
    if (append)
        leaveEdit(); // the rows posted before it may wait for their place
    else
        checkBrowse();
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    Record &rec = newRecord();
    // post() leaves a spare row of nulls in m_nullRow after a memory insert; taking it here saves
    // building one per row.
    if (m_nullRow.size() == size_t(columnCount()))
        rec.cur.swap(m_nullRow);
    else
        rec.cur.resize(size_t(columnCount())); // nulls, made in place
    rec.status = UpdateStatus::Inserted;
    rec.posted = false;
    const qint32 ref = -qint32(m_records.size());
    // An insert takes the current row's place and pushes it down: with five rows and row 2
    // current, the new row is 2 and the old one becomes 3. An append, or an insert with no current
    // row, goes to the end.
    int pos = append || m_current < 0 ? rowCount() : m_current;
    if (pos >= rowCount()) {
        m_visible.push_back(ref);
        if (!m_allAsShown)
            m_all.push_back(ref);
    } else {
        // Done before m_visible changes, because the row now at pos is what marks the place in the
        // full order.
        if (!m_allAsShown)
            m_all.insert(size_t(m_all.indexOf(m_visible[size_t(pos)])), ref);
        m_visible.insert(size_t(pos), ref);
    }
    m_buffer.clear();
    m_buffer.resize(size_t(columnCount()));
    m_modifiedFlags.assign(size_t(columnCount()), 0);
    m_current = pos;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    m_calcRow = -1;
    if (!controlsDisabled()) {
        Q_EMIT rowInserted(pos);
        Q_EMIT currentRowChanged(pos);
    }
    notifyState();
    notifyData(nullptr);
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // the new row goes again, as if it never came
        placePending();
        // The record is flagged, not erased: a ref encodes a position in m_records, so erasing one
        // would shift the meaning of the refs after it.
        m_records.back()->removed = true;
        dropShown(ref, pos);
        m_state = DataSetState::Browse;
        m_current = qMin(pos, rowCount() - 1);
        m_buffer.clear();
        if (!controlsDisabled())
            Q_EMIT rowRemoved(pos);
        notifyState();
        notifyData(nullptr);
        throw;
    }
    // What onNewRecord wrote counts as defaults, so a row with nothing else typed is not modified.
    m_modified = false;
    std::fill(m_modifiedFlags.begin(), m_modifiedFlags.end(), 0);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Query::insert()
{
    beginInsert(false);
}

void Query::append()
{
    beginInsert(true);
}

// Fills the buffer in one of three ways: borrowed from a memory row, copied from a record, or
// taken from refValues(). An empty query starts an insert instead, and a row already being edited
// is left as it is.
void Query::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (rowCount() == 0) {
        insert();
        return;
    }
    placePending();
    if (beforeEdit)
        beforeEdit(*this);
    const qint32 ref = refAt(m_current);
    if (m_inMemory && ref < 0 && m_records[size_t(-ref - 1)]->cur.size() == size_t(columnCount())) {
        // a memory row lends its values to the buffer: rows edited one after another (the XML
        // import's mapping rows) copy only the fields they write
        m_buffer.clear();
        // The record's cur is empty from here until post() or endEditInPlace() swaps the values
        // back, so nothing may read it meanwhile.
        m_buffer.swap(m_records[size_t(-ref - 1)]->cur);
        // The ref turned into a record index: -3 gives 2.
        m_editRecord = -qint64(ref) - 1;
        m_editOld.clear();
    } else if (ref < 0 && m_records[size_t(-ref - 1)]->cur.size() == size_t(columnCount())) {
        // a row kept in memory is copied into the buffer's own storage
        const std::vector<QVariant> &cur = m_records[size_t(-ref - 1)]->cur;
        m_buffer.assign(cur.begin(), cur.end());
    } else {
        m_buffer = refValues(ref);
    }
    m_modifiedFlags.assign(size_t(columnCount()), 0);
    m_modified = false;
    m_state = DataSetState::Edit;
    notifyState();
    if (afterEdit)
        afterEdit(*this);
}

// Checks come first, then the write, then the change of state. An exception from beforePost, the
// required check or the database write therefore leaves the row in editing with its buffer intact.
void Query::post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    requestUpdateData();
    // a control's pending value whose field events posted the row: nothing is left to post
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    // Runs after beforePost, so that handler can still fill a required field.
    if (m_mayRequire)
        for (Field *f : m_fieldList)
            if (f->isRequired() && !f->isCalculated() && m_buffer[size_t(f->index())].isNull())
                throw Error(
                    QStringLiteral("O campo '%1' deve ser informado").arg(f->displayLabel()));
    const bool appended = m_state == DataSetState::Insert;
    // a memory row edited in its place keeps it unless a sort field was written
    const bool wasPlaced =
        m_inMemory && m_state == DataSetState::Edit && m_editRecord >= 0 && !m_sortUnplaced;
    // A new row, or one not yet in its place, needs placing in any case; an edited one only if a
    // sort column had its old value set aside.
    bool keyWritten = !wasPlaced;
    for (size_t i = 0; i < m_sortColumns.size() && !keyWritten; ++i)
        keyWritten = (m_modifiedFlags[size_t(m_sortColumns[i])] & kOldKept) != 0;
    if (m_cachedUpdates) {
        // a fetched row's record is made here and takes the buffer's values
        const bool made = refAt(m_current) >= 0;
        Record &rec = recordFor(m_current, &m_buffer);
        if (m_state == DataSetState::Insert) {
            rec.posted = true;
            rec.seq = ++m_changeSeq;
        } else if (rec.status == UpdateStatus::Unmodified) {
            // Only the first change since the row was unmodified keeps a base and takes a number;
            // later posts keep both. A row with a source needs no base here, as its values can be
            // fetched again. An inserted row edited after its post matches neither branch and
            // stays a single insert.
            if (rec.base.empty() && rec.source < 0)
                rec.base = std::move(rec.cur);
            rec.status = UpdateStatus::Modified;
            rec.seq = ++m_changeSeq;
        }
        // the buffer is emptied below: its values move to the row, not copied
        if (!made)
            rec.cur = std::move(m_buffer);
    } else {
        // The database comes before the record, so a failed write leaves the record as it was.
        if (!m_inMemory)
            writeRow(m_state == DataSetState::Insert ? UpdateStatus::Inserted
                                                     : UpdateStatus::Modified,
                     m_buffer, refAt(m_current), std::source_location::current());
        const bool made = !m_inMemory && refAt(m_current) >= 0;
        Record &rec = recordFor(m_current, made ? &m_buffer : nullptr);
        if (m_inMemory) { // a memory row's old values are its posted ones
            // For a row edited in place this returns the lent values, now with the changes, so
            // endEditInPlace() is not called and its marks are cleared by hand.
            rec.cur.swap(m_buffer);
            // an inserted row's own values were its nulls, untouched while the buffer was written
            if (m_state == DataSetState::Insert)
                m_nullRow.swap(m_buffer);
            m_editRecord = -1;
            m_editOld.clear();
        } else {
            if (!made)
                rec.cur = std::move(m_buffer);
            acceptRow(rec);
        }
        rec.status = UpdateStatus::Unmodified;
        rec.posted = true;
    }
    // Set before the signals and afterPost, so that listeners find the query browsing.
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modifiedFlags.clear();
    m_modified = false;
    m_calcRow = -1;
    if (m_inMemory && keyWritten)
        placeSorted(wasPlaced, appended);
    notifyState();
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_current);
    notifyKeptRecord();
    if (afterPost)
        afterPost(*this);
}

// Does nothing outside Edit and Insert, which lets cancelUpdates() and revertRecord() call it
// without asking for the state.
void Query::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    placePending();
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = m_state == DataSetState::Insert;
    const int pos = m_current;
    endEditInPlace(false);
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modifiedFlags.clear();
    m_modified = false;
    m_calcRow = -1;
    if (inserting) {
        const qint32 ref = refAt(pos);
        m_records[size_t(-ref - 1)]->removed = true;
        dropShown(ref, pos);
        // The row that moved up into pos becomes current, or the last one: dropping row 4 of five
        // gives 3, and dropping the only row gives -1.
        m_current = qMin(pos, rowCount() - 1);
        m_eof = m_bof = rowCount() == 0;
        if (!controlsDisabled()) {
            Q_EMIT rowRemoved(pos);
            Q_EMIT currentRowChanged(m_current);
        }
    } else if (!controlsDisabled()) {
        Q_EMIT rowChanged(pos);
    }
    notifyState();
    notifyData(nullptr);
    if (afterCancel)
        afterCancel(*this);
}

// During an insert this is just a cancel, and the delete handlers do not run. Otherwise the
// database write comes before any change in memory, so when it throws the row, and an edit open on
// it, remain.
void Query::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    placePending();
    if (rowCount() == 0 || m_current < 0)
        throw UsageError(QStringLiteral("%1: não há registro para excluir").arg(objectName()));
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    const int pos = m_current;
    const qint32 ref = refAt(pos);
    if (!m_cachedUpdates && !m_inMemory)
        writeRow(UpdateStatus::Deleted, refValues(ref), ref, std::source_location::current());
    if (m_state == DataSetState::Edit) {
        endEditInPlace(false);
        m_state = DataSetState::Browse;
        m_buffer.clear();
        m_modifiedFlags.clear();
        m_modified = false;
        notifyState();
    }
    Record &rec = recordFor(pos);
    // Read again because recordFor() may have given a fetched row a new, negative ref.
    const qint32 recRef = refAt(pos);
    if (!m_cachedUpdates || rec.status == UpdateStatus::Inserted) {
        rec.removed = true;
        dropShown(recRef, pos);
    } else { // kept among all the rows, no longer shown
        // The full order must be split off before the erase below, or the pending delete would
        // vanish from it and could not be shown again by cancelUpdates().
        keepAllRows();
        rec.status = UpdateStatus::Deleted;
        rec.seq = ++m_changeSeq;
        m_visible.erase(size_t(pos));
    }
    m_current = qMin(pos, rowCount() - 1);
    m_bof = rowCount() == 0;
    m_eof = rowCount() == 0;
    m_calcRow = -1;
    if (!controlsDisabled()) {
        Q_EMIT rowRemoved(pos);
        Q_EMIT currentRowChanged(m_current);
    }
    notifyData(nullptr);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// ---------------------------------------------------------------- cache

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    if (updatesPending())
        throw UsageError(QStringLiteral("%1: há atualizações pendentes").arg(objectName()));
    if (on && m_inMemory)
        throw UsageError(QStringLiteral("%1: uma tabela em memória não guarda atualizações "
                                        "pendentes")
                             .arg(objectName()));
    m_cachedUpdates = on;
}

// An insert still being typed is not counted until it is posted; a cached delete is.
bool Query::updatesPending() const
{
    for (const auto &rec : m_records)
        if (!rec->removed && rec->posted && rec->status != UpdateStatus::Unmodified)
            return true;
    return false;
}

UpdateStatus Query::updateStatusAt(int row) const
{
    placePending();
    if (row < 0 || row >= rowCount())
        return UpdateStatus::Unmodified;
    qint32 ref = refAt(row);
    // A row without a record was never changed here.
    if (ref >= 0)
        return UpdateStatus::Unmodified;
    return m_records[size_t(-ref - 1)]->status;
}

UpdateStatus Query::updateStatus() const
{
    return updateStatusAt(m_current);
}

// Settles the records only and writes nothing to the database; that is applyUpdates()'s part in
// writePendingNow(). An open edit is posted first, so its row is settled too.
void Query::commitUpdates()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record &rec = *m_records[i];
        if (rec.removed || !rec.posted)
            continue;
        if (rec.status == UpdateStatus::Deleted) {
            rec.removed = true;
            // Record 2 has ref -3. A deleted row already left m_visible, so only the full order is
            // touched.
            removeRef(-qint32(i + 1));
        } else if (rec.status != UpdateStatus::Unmodified) {
            acceptRow(rec);
            rec.status = UpdateStatus::Unmodified;
        }
    }
}

void Query::writePendingNow(std::source_location loc)
{
    SaveScope unidade(database());
    applyUpdates(loc);
    unidade.commit();
    // The outermost commit is final and the changes can be settled for good. Inside another unit
    // they may still be rolled back, so the records must remember what they were.
    if (unidade.isOutermost())
        commitUpdates();
    else
        commitUpdatesInUnit(unidade);
}

void Query::commitUpdatesInUnit(SaveScope &scope)
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    bool any = false;
    for (auto &r : m_records) {
        Record &rec = *r;
        if (rec.removed || !rec.posted || rec.status == UpdateStatus::Unmodified)
            continue;
        any = true;
        // Only the first write within the unit is remembered. A row written, changed and written
        // again must go back to what it was before the first write, not the second.
        if (!rec.inUnit) {
            rec.inUnit = true;
            rec.unitStatus = rec.status;
            rec.unitBase = rec.base;
            rec.unitStored = rec.stored;
            rec.unitSeq = rec.seq;
        }
        if (rec.status == UpdateStatus::Deleted) {
            rec.removed = true; // kept in the row order, to come back on a rollback
        } else {
            acceptRow(rec);
            rec.status = UpdateStatus::Unmodified;
        }
    }
    if (!any)
        return;
    QPointer<Query> self(this);
    const quint64 generation = m_generation;
    auto end = [self, generation](bool committed) {
        // The outer unit may end after this query is destroyed, closed or given another
        // m_generation; the records are then no longer those the callback was meant for. Several
        // writes in one unit register several callbacks, and the later ones find inUnit already
        // cleared.
        if (self && self->isActive() && self->m_generation == generation)
            self->endUnit(committed);
    };
    scope.whenUnitEnds([end] { end(true); }, [end] { end(false); });
}

// After a commit only the inUnit marks go. After a rollback the written changes become pending
// again, with their old base, stored values and number, while cur keeps the values the row has
// now.
void Query::endUnit(bool committed)
{
    bool restored = false;
    for (auto &r : m_records) {
        Record &rec = *r;
        if (!rec.inUnit)
            continue;
        rec.inUnit = false;
        if (committed)
            continue;
        const UpdateStatus was = rec.unitStatus;
        if (was == UpdateStatus::Inserted) {
            if (rec.removed)
                continue; // deleted again before the unit ended: it never was in the database
            rec.status = UpdateStatus::Inserted;
        } else {
            // A delete counts whether it was written in the unit or made after the write. Anything
            // else becomes Modified, even if the row reads Unmodified now, because the rollback
            // took its written values out of the database.
            const bool deleted =
                rec.removed || rec.status == UpdateStatus::Deleted || was == UpdateStatus::Deleted;
            rec.removed = false;
            rec.status = deleted ? UpdateStatus::Deleted : UpdateStatus::Modified;
        }
        rec.base = std::move(rec.unitBase);
        rec.unitBase.clear();
        rec.stored = std::move(rec.unitStored);
        rec.unitStored.clear();
        rec.returned.clear();
        rec.seq = rec.unitSeq;
        restored = true;
    }
    if (!restored)
        return;
    // the edit buffer is left alone: a row being edited keeps what is typed
    const qint32 currentRef = m_current >= 0 ? refAt(m_current) : 0;
    rebuildVisible();
    const qint64 at = m_visible.indexOf(currentRef);
    showRebuiltRows(at >= 0 ? int(at) : m_current);
}

// Drops the open edit, then undoes the pending changes: inserts are removed, other changed rows
// get their old values back. Deleted rows are still in the full order, so once Unmodified they can
// be shown again by the rebuild.
void Query::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    placePending();
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record &rec = *m_records[i];
        if (rec.removed)
            continue;
        const qint32 ref = -qint32(i + 1);
        if (rec.status == UpdateStatus::Inserted) {
            rec.removed = true;
            // Only the full order is mended here; m_visible is rebuilt once after the loop.
            removeRef(ref);
            continue;
        }
        rec.returned.clear();
        if (rec.status == UpdateStatus::Unmodified)
            continue;
        // The base goes before the fetched values, since refreshRecord() may have made it newer
        // than the source row.
        if (!rec.base.empty())
            rec.cur = rec.base;
        else if (rec.source >= 0)
            for (int c = 0; c < columnCount(); ++c)
                rec.cur[size_t(c)] = fetchedValue(rec.source, c);
        rec.status = UpdateStatus::Unmodified;
    }
    rebuildVisible();
    showRebuiltRows(m_current);
}

void Query::revertRecord()
{
    if (!isActive() || m_current < 0)
        return;
    cancel();
    placePending();
    // Checked again because cancelling an insert may have left no rows.
    if (m_current < 0)
        return;
    const int pos = m_current;
    const qint32 ref = refAt(pos);
    if (ref >= 0)
        return;
    Record &rec = *m_records[size_t(-ref - 1)];
    if (rec.status == UpdateStatus::Inserted) {
        rec.removed = true;
        dropShown(ref, pos);
        m_current = qMin(pos, rowCount() - 1);
        if (!controlsDisabled())
            Q_EMIT rowRemoved(pos);
    } else if (rec.status == UpdateStatus::Modified) {
        if (!rec.base.empty())
            rec.cur = rec.base;
        else if (rec.source >= 0)
            for (int c = 0; c < columnCount(); ++c)
                rec.cur[size_t(c)] = fetchedValue(rec.source, c);
        rec.status = UpdateStatus::Unmodified;
        if (!controlsDisabled())
            Q_EMIT rowChanged(pos);
    }
    m_calcRow = -1;
    notifyData(nullptr);
}

// Values are matched by column position. A shorter list leaves the remaining columns alone, so
// three values for five columns set columns 0 to 2, and extra values are ignored.
void Query::refreshRecord(const QVariantList &values)
{
    checkActive();
    if (m_state != DataSetState::Browse)
        throw UsageError(QStringLiteral("%1: a releitura do registro exige o modo de navegação")
                             .arg(objectName()));
    placePending();
    if (m_current < 0)
        return;
    Record &rec = recordFor(m_current);
    for (int c = 0; c < columnCount() && c < values.size(); ++c)
        rec.cur[size_t(c)] = m_fieldList[size_t(c)]->coerce(values[c]);
    if (m_inMemory) {
        // recordFor() made sure the ref is negative, so this is a record index.
        keepSortKey(size_t(-refAt(m_current) - 1));
        m_sortUnplaced = !m_sortColumns.empty(); // left where it is: its next post places it
    }
    // The fresh values become the ones a later cancelUpdates() returns to, and a pending change to
    // the row is dropped. An inserted row stays a pending insert and gets no base.
    if (rec.status != UpdateStatus::Inserted) {
        rec.base = rec.cur;
        rec.stored.clear(); // the fresh values are the stored ones
        if (rec.status == UpdateStatus::Modified)
            rec.status = UpdateStatus::Unmodified;
    }
    m_calcRow = -1;
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_current);
    notifyData(nullptr);
}

// Copies the other query's current row by position, so both must list their columns in the same
// order.
void Query::refreshRecord(const Query &other)
{
    QVariantList values;
    for (int c = 0; c < other.columnCount(); ++c)
        values << other.currentValue(c);
    refreshRecord(values);
}

} // namespace db
