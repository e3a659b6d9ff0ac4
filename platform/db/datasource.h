#pragma once

#include "types.h"

#include <QObject>
#include <QPointer>

#include <functional>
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
    struct Handler
    {
        int id;
        QPointer<QObject> receiver;
        std::function<void()> fn;
    };

    QPointer<Query> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
    std::vector<Handler> m_handlers;
    int m_nextId = 1;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace db
