#pragma once

#include "types.h"

#include <QObject>
#include <QPointer>

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace db {

class Field;
class Query;

/// Links a dataset to data-aware controls and grids. Relays the dataset's notifications while
/// enabled. A control asks edit() when the user types; the form broadcasts updateData() so that
/// every control writes its text to its field ("ExecutaOnExit"; Query::post does it too).
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *q);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    /// The dataset's state (Inactive without a dataset or while disabled).
    DataSetState state() const;

    /// The user starts typing: with autoEdit, puts a browsing dataset into edit. Returns whether
    /// the dataset is now in edit or insert state. Exceptions of the dataset's events pass on.
    bool edit();

    /// Asks every control to write its text to its field: first the handlers added with
    /// addUpdateDataHandler (they may throw; the exception passes to the caller), then the
    /// updateDataRequested signal.
    void updateData();
    /// A handler for updateData; removed when receiver is destroyed. Returns an id.
    int addUpdateDataHandler(QObject *receiver, std::function<void()> handler);
    void removeUpdateDataHandler(int id);
    /// Whether the handler of id runs at updateData (default: it does); a control with nothing
    /// typed has nothing to write, and a post asks every control of every source.
    void setUpdateDataHandlerActive(int id, bool active);

    /// Runs fn (in receiver's context, after the dataChanged signal) on every notification of
    /// dataChanged for the whole record (field nullptr) and for each field whose name is name,
    /// letter case ignored: a control bound to one field hears only of that field's writes,
    /// however many controls share the source; and (field nullptr) when the dataset goes. Watchers
    /// run in the order they were added; one removed meanwhile is not run. Returns an id; the watch
    /// ends with removeFieldWatch or when receiver is destroyed.
    int watchField(QObject *receiver, const QString &name, std::function<void(Field *)> fn);
    /// The watch of id now follows the field named name (it keeps its place in the order).
    void setWatchedField(int id, const QString &name);
    void removeFieldWatch(int id);
    /// Whether the watch of id hears the whole record told again with the values it held (a
    /// post, Query::isTellingKeptRecord; default: it does). A control that shows its data
    /// field's value, with nothing typed, has nothing to learn from it.
    void setWatchHearsKeptRecord(int id, bool hears);

    /// Callbacks as in the original (OnDataChange field = nullptr for the whole record).
    std::function<void(DataSource &, Field *)> onDataChange;
    std::function<void(DataSource &)> onStateChange;

Q_SIGNALS:
    /// field = the field whose value changed; nullptr = the whole record (open, scroll, cancel).
    void dataChanged(db::Field *field);
    void stateChanged();
    /// A field value was written (by code or a control).
    void recordChanged(db::Field *field);
    void updateDataRequested();
    // for grids
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    friend class Query;
    void connectDataSet();
    /// The dataChanged signal, then the field watchers; relayed: the dataset's own notification.
    void announceData(Field *field, bool relayed = false);
    void tellFieldWatches(Field *field, bool kept);
    void unlistFieldWatch(int id, const QString &key);
    struct FieldWatch
    {
        QPointer<QObject> receiver;
        QString key; // the field name in lower case
        std::function<void(Field *)> fn;
        QMetaObject::Connection receiverGone;
        bool hearsKept = true;
    };
    struct Handler
    {
        int id;
        QPointer<QObject> receiver;
        std::function<void()> fn;
        bool active = true;
    };

    QPointer<Query> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
    std::vector<Handler> m_handlers;
    int m_nextId = 1;
    std::map<int, FieldWatch> m_fieldWatches;             // by id: the order they were added in
    QHash<QString, std::vector<int>> m_fieldWatchesByKey; // ids, ascending
    std::vector<QMetaObject::Connection> m_connections;
    // counts of additions and removals, for the runs over handlers and watches
    quint64 m_handlerChanges = 0;
    quint64 m_watchChanges = 0;
    size_t m_activeHandlers = 0;
    size_t m_keptHearers = 0;
};

} // namespace db
