#pragma once

#include "bookmark.h"
#include "database.h"
#include "field.h"
#include "params.h"
#include "rowlist.h"
#include "sqllines.h"
#include "statementtext.h"
#include "types.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

typedef struct pg_result PGresult;

namespace db {

namespace detail {
class LocalDateTimes;
class Binder;
} // namespace detail

class Database;
class SaveScope;
class UpdateSql;
struct ModifyParts;
class FilterExpression;
class DataSource;
class MemoryTable;

/// The dataset: an SQL text with parameters, its rows (kept as the server sent them and converted
/// when read), a current row, fields, states, events and cached updates.
///
/// Events are std::function members (`q.beforePost = [](db::Query &q) {...};`). A handler may
/// throw; db::Abort from a Before* handler stops the action and leaves the state unchanged.
/// Notifications for data-aware controls and grids are Qt signals (relayed by DataSource); they
/// are held back between disableControls() and enableControls().
///
/// The database: a query constructed with a Database uses it; otherwise it finds the database
/// named databaseName() (default "Data_Base", letter case ignored) through Database::byName when
/// it opens.
class Query : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    explicit Query(Database &db, QObject *parent = nullptr);
    ~Query() override;

    // --- database ---
    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    void setDatabase(Database *db);
    /// The database this query runs on. @throw UsageError when none is found.
    Database &database() const;

    // --- SQL and parameters ---
    /// The SQL lines. Changing them closes the query and re-parses the parameters (values of
    /// parameters that keep their name survive).
    SqlLines &sql() { return m_sql; }
    const SqlLines &sql() const { return m_sql; }
    void setSql(const QString &text) { m_sql.setText(text); }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    /// @throw UsageError when the SQL has no such parameter.
    Param &paramByName(const QString &name) { return m_params.byName(name); }
    /// Sets each named parameter to its value.
    /// @throw UsageError when the SQL has no such parameter.
    void setParamValues(const Binds &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_params.byName(it.key()).setValue(it.value());
    }
    int paramCount() const { return m_params.count(); }

    // --- open / close / exec ---
    /// Runs the SQL and makes the first row current. @throw Error; UsageError when the statement
    /// returns no rows or no database is found.
    void open(std::source_location loc = std::source_location::current());
    /// Opens with no rows, taking the columns from the statement's description (the statement is
    /// not executed). Rows then live only in the cache (cached updates).
    void openEmpty(std::source_location loc = std::source_location::current());
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active);
    /// Opens that run read-only, for SQL that holds a condition the user typed: under the role
    /// norva_consulta (it may only read, and cannot call set_config, advisory locks or signal
    /// other backends) and the time-out of the setting norva.consulta_tempo_limite (default 30 s;
    /// "A consulta excedeu o tempo limite."). The statement cannot write or change session
    /// state, and the open transaction, if any, stays as it was.
    bool readOnlyOpen() const { return m_readOnlyOpen; }
    void setReadOnlyOpen(bool on) { m_readOnlyOpen = on; }
    /// Runs a statement that needs no cursor (DML, CALL). OUT/INOUT values of a CALL are read
    /// back into the parameters. @throw Error.
    void execSql(std::source_location loc = std::source_location::current());
    /// Rows affected by the last execSql.
    int rowsAffected() const { return m_rowsAffected; }

    // --- navigation ---
    void first();
    void last();
    void next();
    void prior();
    /// Moves by n rows (negative backwards); returns the number of rows actually moved.
    int moveBy(int n);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return rowCount() == 0; }
    /// 1-based number of the current row (0 when empty).
    int recNo() const
    {
        placePending();
        return m_current < 0 ? 0 : m_current + 1;
    }
    void setRecNo(int recNo);
    int recordCount() const { return rowCount(); }
    /// Finds the first row whose fields (names separated by ';') equal the values and makes it
    /// current. values: one QVariant per field (a QVariantList for several fields).
    bool locate(const QString &fieldNames, const QVariant &values, LocateOptions options = {});

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &b) const;
    /// @throw UsageError when the bookmark is not valid.
    void gotoBookmark(const Bookmark &b);
    /// The bookmark of row (0-based, in the dataset's order) without moving to it; a null one
    /// when the row does not exist.
    Bookmark bookmarkAt(int row) const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- fields ---
    int fieldCount() const { return int(m_fieldList.size()); }
    /// @throw UsageError when index is out of range.
    Field &field(int index) const;
    /// Letter case ignored; the first of duplicate names wins. @throw UsageError when missing.
    Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name) const;
    /// fieldByName for a name code writes as an ASCII literal (db::column): the same literal is
    /// found again without a text made for it. @throw UsageError when missing.
    Field &fieldByLiteral(const char *name) const;
    const std::vector<Field *> &fields() const { return m_fieldList; }
    /// A number no other field list had: it changes whenever the fields or their names may have
    /// changed (an open whose columns differ from the last one's, a calculated field added), so
    /// a lookup by name may be kept while it stays.
    quint64 fieldSetId() const { return m_fieldSetId; }
    /// Stamps of the current record's values, for a control asking whether what it shows may
    /// have changed: recordStamp() moves at every notification of the whole record (open,
    /// scroll, cancel, insert, refresh, ...) but a post's, which keeps the values;
    /// valueStamp(column) at every write of that data field. Both as they were: the data field
    /// holds the value it held (calculated fields are not followed).
    quint64 recordStamp() const { return m_recordStamp; }
    quint64 valueStamp(int column) const
    {
        return size_t(column) < m_valueStamps.size() ? m_valueStamps[size_t(column)] : 0;
    }
    /// True while dataChanged(nullptr) tells the record again with the values it held (a post),
    /// until any other notification starts.
    bool isTellingKeptRecord() const { return m_tellingKept; }
    QStringList fieldNames() const;
    /// A field that onCalcFields sets for each row; kept across reopenings.
    /// @throw UsageError while active.
    Field &addCalculatedField(const QString &name, FieldKind kind, int size = 0);

    // --- states ---
    DataSetState state() const { return m_state; }
    /// Inserts a new row before the current one: beforeInsert, (new row), onNewRecord, afterInsert.
    void insert();
    /// The same, at the end.
    void append();
    /// Edits the current row (inserts when the dataset is empty).
    void edit();
    /// Writes the edited row: controls hand over their text (updateDataRequested), beforePost,
    /// required-field check, write (to the cache, or at once through the update object),
    /// afterPost. @throw Error; Abort from beforePost (state unchanged).
    void post();
    void cancel();
    /// Deletes the current row (to the cache, or at once through the update object).
    void deleteRecord();
    /// True in edit/insert state when a field was written since edit/insert began.
    bool isModified() const { return m_modified; }

    // --- cached updates ---
    bool cachedUpdates() const { return m_cachedUpdates; }
    /// @throw UsageError while updates are pending.
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *u) { m_updateObject = u; }
    /// Runs the update object's statement for every pending row, in the order the rows were
    /// changed, all under one savepoint (pipelined, each statement prepared once). On a failure
    /// the database is as before the call, the cache is still pending, and Error is thrown.
    /// Outside a transaction the rows are written in one transaction of their own.
    void applyUpdates(std::source_location loc = std::source_location::current());
    /// Accepts the applied rows: the cache is cleared, current values become the fetched ones.
    void commitUpdates();
    /// commitUpdates for a save joined to an outer unit (scope is not the outermost): the rows
    /// count as written while the unit goes on (a second save of the unit writes only what
    /// changed since); when the unit commits they stay accepted, when it rolls back every row
    /// accepted so is pending again as it was before the first such save, with its values as
    /// they are then, so that the save can be repeated.
    void commitUpdatesInUnit(SaveScope &scope);
    /// Writes the pending rows at once in a save unit of their own, joined to an open one: the
    /// rows are accepted now, or, inside a unit, for that unit (commitUpdatesInUnit).
    void writePendingNow(std::source_location loc = std::source_location::current());
    /// Restores every row as fetched: deleted rows come back, inserted rows go.
    void cancelUpdates();
    /// Restores the current row only.
    void revertRecord();
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    UpdateStatus updateStatusAt(int row) const;
    /// The single-row refresh: the current row takes values (by field position) as its values
    /// as fetched, without writing anything and without touching other pending rows. A modified
    /// row becomes unmodified; an inserted row keeps its status. Browse state required.
    void refreshRecord(const QVariantList &values);
    /// The same with the values of other's current row (by position).
    void refreshRecord(const Query &other);

    // --- client-side filter ---
    const QString &filter() const { return m_filterText; }
    /// `Situacao = 'P'`: =, <>, <, >, <=, >=, AND, OR, NOT, parentheses, quoted texts (a trailing
    /// * matches a prefix), numbers, NULL. @throw UsageError (Portuguese) for a bad expression.
    void setFilter(const QString &text);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);

    // --- grid access (no move of the current row, no copy of rows) ---
    int rowCount() const { return int(m_visible.size()); }
    /// 0-based current row, -1 when empty or inactive.
    int currentRow() const
    {
        placePending();
        return m_current;
    }
    /// Makes row current (scroll events run). @throw UsageError when out of range.
    void setCurrentRow(int row);
    /// The value of field column in row (the edit buffer for the current row while editing;
    /// calculated fields are computed for that row).
    QVariant valueAt(int row, int column) const;
    QString displayTextAt(int row, int column) const;

    // --- events ---
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onNewRecord, onCalcFields;

Q_SIGNALS:
    void stateChanged();
    /// The shown data changed: field = that field, nullptr = the whole record (scroll, open).
    void dataChanged(db::Field *field);
    /// A field value was written by code or a control.
    void fieldChanged(db::Field *field);
    /// Post asks the controls to write their text to their fields.
    void updateDataRequested();
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    friend class Field;
    friend class DataSource;
    friend class MemoryTable;
    struct Column;
    struct Record;
    struct ResultDeleter
    {
        void operator()(PGresult *r) const;
    };

    // rows: ref >= 0 is a row of the result as fetched; ref < 0 is m_records[-ref - 1]
    QVariant refValue(qint32 ref, int column) const;
    // A record's value as posted, also while the edit buffer holds the record's values.
    const QVariant &heldValue(size_t record, size_t column) const;
    QVariant fetchedValue(int source, int column) const;
    QVariant currentValue(int column) const;
    bool currentIsNull(int column) const;
    /// The current value where it is held as a QVariant (the edit buffer, a written row), so a
    /// reader may look at it in place; nullptr where it is decoded or computed when read.
    const QVariant *currentHeld(int column) const;
    /// Where the current value of a data or calculated column is: held as a QVariant (the edit
    /// buffer, a written row, a calculated value), the server's text of a fetched row, or NULL.
    struct Cell
    {
        const QVariant *held = nullptr;
        const char *text = nullptr; // with held null and text null: NULL
        int length = 0;
    };
    Cell currentCell(int column) const
    {
        // a row being written reads its own buffer, which holds the data columns while it is
        // (in the header: the reads of the fields a row is built from are many)
        if (m_contextRow < 0 && m_current >= 0 &&
            (m_state == DataSetState::Edit || m_state == DataSetState::Insert) &&
            size_t(column) < m_buffer.size())
            return {&m_buffer[size_t(column)]};
        return cellElsewhere(column);
    }
    QVariant oldValueOf(int column) const;
    void setCurrentValue(Field &f, const QVariant &v);
    /// v is given away: it is left with the value it replaced (or none).
    void setCurrentValue(Field &f, QVariant &&v);
    // setCurrentValue's whole way: events, controls, conversions, checks and refusals.
    void writeValue(Field &f, QVariant &&v);
    // The write of a row built with its controls held back, to a field without events, of a
    // value needing nothing: what writeValue would do, done without a call; false, nothing done,
    // for any other.
    bool writtenPlainly(Field &f, QVariant &v);
    // setCurrentValue of a number: made where its cell is kept when writtenPlainly would take it
    // and the cell holds no value yet (the first write of a field of a row appended).
    void setCurrentNumber(Field &f, double d);
    // A plain write's marks: the cell's stamp, the field and the row modified.
    void markWritten(size_t column, char &flags)
    {
        m_valueStamps[column] = ++m_lastStamp;
        flags |= kModified;
        m_modified = true;
        m_calcRow = -1;
        m_tellingKept = false;
    }
    bool fieldModified(int column) const;
    void setFieldModified(int column, bool modified);
    /// The row's own record, made from its fetched values when it has none; a caller that gives
    /// the record its values at once (a post) passes taking, whose values the record takes instead.
    Record &recordFor(int row, std::vector<QVariant> *taking = nullptr);
    qint32 refAt(int row) const { return m_visible[size_t(row)]; }

    void run(bool describeOnly, std::source_location loc);
    // The end of an open: browse state, the first row current, controls told, afterOpen.
    void showOpened();
    void buildFields();
    bool sameColumns(PGresult *r) const;
    void reparse();
    void checkActive() const;
    // A row being edited or inserted is posted (or cancelled when unwritten), and the rows are
    // placed.
    void checkBrowse();
    // checkBrowse's post or cancel alone (an append's: the rows may stay unplaced).
    void leaveEdit();
    void scrollTo(int row, bool bofFlag, bool eofFlag);
    void afterRowChange();
    void computeCalc(int row) const;
    void notifyData(Field *f);
    // the whole record told again with the values it holds (a post)
    void notifyKeptRecord();
    void notifyState();
    void rebuildVisible();
    // After rebuildVisible: current row (clamped), flags and a reset for the controls.
    void showRebuiltRows(int current);
    void refilter();
    bool rowPasses(qint32 ref) const;
    void beginInsert(bool append);
    bool applyPending(std::source_location loc, bool lastTry); // false: applied nothing, again
    void writeRow(UpdateStatus kind, const std::vector<QVariant> &values, qint32 ref,
                  std::source_location loc);
    // cached updates' narrowing (queryapply.cpp)
    // What an assignment of a modify statement reads: fields (their new values); rule, the
    // field of its column's name when its value is a rule on it (NVL(:X, 0)); derived, the value
    // reads fields but not its column's; copied, the other field whose value alone it writes to
    // the column of the field column (X = :X1); else -1.
    struct AssignmentReads
    {
        std::vector<int> fields;
        int rule = -1;
        bool derived = false;
        int copied = -1;
        int column = -1;
    };
    std::vector<AssignmentReads> assignmentReads(const ModifyParts &parts) const;
    // The same, kept for the parts' text and the field set they were read for: a post applies
    // the same 200-column modify again and again.
    const std::vector<AssignmentReads> &
    keptAssignmentReads(const std::shared_ptr<const ModifyParts> &parts) const;
    // The assignments of a modify statement a modified row with values sends: k for those whose
    // value reads a field that changed and, with any of them, -k - 1 for those sent along (that
    // read no field, the rules on a NULL, the values of other fields).
    std::vector<int> changedAssignments(const std::vector<AssignmentReads> &reads, qint32 ref,
                                        const std::vector<QVariant> &values) const;
    // The condition that column (written as target) still holds field's old value, bound as
    // param and read as the column's declared type (the rounding its store did).
    QString stillHolds(const QString &target, int field, const QString &param) const;
    // The old value of column bound in an update statement: the stored text where it is known.
    void bindOld(detail::Binder &b, qint32 ref, int column, DataType type, unsigned oid) const;
    // The row's values become its old ones (accepted): the stored texts its last statement
    // returned are kept, those of columns whose value changed otherwise are dropped.
    void acceptRow(Record &rec);
    std::vector<QVariant> refValues(qint32 ref) const;
    QVariant baseValue(qint32 ref, int column) const;
    void requestUpdateData();
    void removeRef(qint32 ref);
    // m_all made again from m_visible, where it was not kept (see m_allAsShown)
    void keepAllRows();
    // The row ref, shown at pos, leaves both lists.
    void dropShown(qint32 ref, int pos);
    void endUnit(bool committed);
    int columnCount() const;

    // memory tables (memorytable.cpp): declared fields, rows only here, kept in sort order
    void openInMemory();
    // Row a before row b in the sort, told by their keys when the keys tell it.
    bool rowBefore(qint32 a, const detail::SortKey &aKey, qint32 b,
                   const detail::SortKey &bKey) const;
    const detail::SortKey &sortKeyOf(qint32 ref) const;
    // After a post: the current row goes to its place in the sort order. wasPlaced: it was in
    // its place before the edit, so a key that came out the same leaves it there. appended: a
    // new row posted at the end, which with the controls held back waits there (m_unplaced).
    void placeSorted(bool wasPlaced, bool appended);
    // placeSorted's search and move of the current row, ref.
    void moveToPlace(bool wasPlaced, qint32 ref);
    // Row a goes before row b in the sort (whole keys by their bytes alone).
    bool rowAhead(qint32 a, const detail::SortKey &aKey, qint32 b,
                  const detail::SortKey &bKey) const;
    // The rows appended and posted while the controls were held back go to their places, with
    // the order and the current row that placing each at its post gives; first thing in every
    // call that reads the rows' order or a position.
    void placePending() const
    {
        if (!m_unplaced.empty())
            const_cast<Query *>(this)->placeUnplaced();
    }
    void placeUnplaced();
    // Narrows [from, to) to the rows that can match a locate, by the sort order; match: the
    // first of them when the sort keys alone show that it matches.
    void sortedRange(const std::vector<Field *> &fields, const QVariantList &values,
                     LocateOptions options, int &from, int &to, int &match) const;
    Field &declareField(const QString &name, FieldKind kind, int size,
                        const QString &displayFormat);
    // The declared fields, then the calculated ones, numbered and found by name.
    void indexMemoryFields();
    // The sort key of m_records[record] from its values, kept in m_sortKeys and the row lists.
    void keepSortKey(size_t record);
    // The memory row edited in place goes back into its record: as edited, or as it was.
    void endEditInPlace(bool keep);

    QPointer<Database> m_db; // cleared when the database goes
    bool m_bound = false;    // constructed with (or given) a database: never looked up by name
    QString m_databaseName = QStringLiteral("Data_Base");
    SqlLines m_sql;
    Params m_params;
    QString m_parsedSql;
    detail::StatementText m_statement; // m_parsedSql as it is sent, made with it
    bool m_parsed = false;

    /// currentCell of any other row, or of a calculated column.
    Cell cellElsewhere(int column) const;
    DataSetState m_state = DataSetState::Inactive;
    std::unique_ptr<PGresult, ResultDeleter> m_result;
    mutable std::unique_ptr<detail::LocalDateTimes> m_dateTimes; // made at the first read of one
    std::vector<Column> m_columns;
    std::vector<Field *> m_fieldList;            // data fields, then calculated fields
    std::vector<std::unique_ptr<Field>> m_owned; // every Field ever made (stable pointers)
    std::vector<Field *> m_calcFields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> first index
    // names as callers spell them -> index, found through m_fieldIndex; emptied with it
    mutable QHash<QString, int> m_spelledIndex;
    quint64 m_fieldSetId;
    // fields found by a literal's address, good while the field set and the spelling stay
    struct LiteralSlot
    {
        const char *name = nullptr;
        quint64 fieldSet = 0;
        int index = -1;
    };
    mutable std::array<LiteralSlot, 64> m_literals; // by the address's hash
    quint64 m_generation = 0;
    struct KeptReads
    {
        std::shared_ptr<const ModifyParts> parts; // held, so that its address names it
        quint64 fieldSet = 0;
        std::vector<AssignmentReads> reads;
    };
    mutable KeptReads m_keptReads; // queryapply.cpp

    // records live in blocks made a few at a time, so that a row appended costs no allocation
    // of its own; their addresses stay while the dataset is open
    std::vector<Record *> m_records;
    std::vector<std::unique_ptr<Record[]>> m_recordBlocks;
    Record *m_recordsNext = nullptr; // the last block's records not yet handed out
    Record *m_recordsEnd = nullptr;
    Record &newRecord();
    void clearRecords();
    detail::RowList m_all;     // every row in order, deleted ones included
    // a memory table opened unfiltered, no row filtered out nor kept deleted since: m_all is not
    // kept, its rows being m_visible's (an insert or a move is then made in one list, not two)
    bool m_allAsShown = false;
    detail::RowList m_visible; // rows shown (not deleted, passing the filter)
    // Rows of a sorted memory table appended and posted with the controls held back, in the
    // order of their posts, not yet in their sorted place: they lie in m_visible from
    // m_unplacedFrom on, the rows before them in order, after them at most the row being
    // inserted (placed all at once by placePending: a run of appends costs one sort, not a
    // search and a move each).
    std::vector<qint32> m_unplaced;
    size_t m_unplacedFrom = 0;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    quint64 m_changeSeq = 0;
    quint64 m_lastStamp = 0;
    quint64 m_recordStamp = 0;
    std::vector<quint64> m_valueStamps; // by data field
    bool m_tellingKept = false;

    std::vector<QVariant> m_buffer; // edit buffer (data fields)
    // A memory row's nulls, given back by the post of an inserted row: the next insert's row
    // takes them instead of making its own (a row appended in turn makes one set, not two).
    std::vector<QVariant> m_nullRow;
    // per data field: kModified, kOldKept
    std::vector<char> m_modifiedFlags;
    static constexpr char kModified = 1, kOldKept = 2;
    // A memory row being edited lends its values to the buffer (no copy of the whole row at each
    // edit); the values as posted of the fields written are kept aside until post or cancel.
    qint64 m_editRecord = -1;
    std::vector<std::pair<int, QVariant>> m_editOld;
    bool m_modified = false;
    bool m_mayRequire = false; // a field was made required: posts look for required fields
    mutable std::vector<QVariant> m_calc; // calculated values of the row in m_calcRow
    mutable int m_calcRow = -1;
    mutable int m_contextRow = -1; // row read by fields while computing calculated values
    mutable bool m_inCalc = false;

    bool m_readOnlyOpen = false;
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    QString m_filterText;
    std::unique_ptr<FilterExpression> m_filter;
    bool m_filtered = false;
    int m_disableCount = 0;
    int m_rowsAffected = 0;
    std::vector<DataSource *> m_sources;
    bool m_inMemory = false;
    std::vector<int> m_sortColumns;
    std::vector<detail::SortKey> m_sortKeys; // by record; missing or empty: compare the values
    // a row may stand out of its sorted place (refreshRecord moves none): every post places it
    bool m_sortUnplaced = false;
};

/// The controls of a dataset held back for a scope (disableControls ... enableControls), also
/// when the scope ends in an exception.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(Query &query) : m_query(query) { m_query.disableControls(); }
    ~ControlsDisabled() { m_query.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    Query &m_query;
};

} // namespace db
