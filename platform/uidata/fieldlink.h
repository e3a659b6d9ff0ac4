#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include <platform/ui/formrelease.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h> // before datasource.h, whose inline dataSet() needs Query

namespace db {
class Field;
class Query;
} // namespace db

class QKeyEvent;

namespace ui {

/// True when the key would change the text of an edit (typing, deleting, paste, cut, undo).
bool keyChangesText(const QKeyEvent *event);

/// The link between one data-aware control and one field of a data source's dataset.
///
/// The control gives two functions: load (show the field) and store (write the control's
/// text to the field). The link
///  - loads when the record changes (open, scroll, cancel, post) or the field is written by code,
///    and when the field name or the data source changes;
///  - asks edit() of the data source when the user starts changing the control (auto-edit puts a
///    browsing dataset in edit); a control that cannot edit rejects the change;
///  - stores when the control loses the focus, when the dataset posts or scrolls, and when the
///    form hands the focused value over (DataSource::updateData); only after the user changed
///    the control since it was last loaded;
///  - on focus loss stores before the control's own OnExit runs. A failing store (a text that is
///    no valid value) shows the error, gives the focus back and keeps OnExit from running;
///  - while the control is not on screen (its form hidden, its page not active) and mayDefer
///    allows, only marks its display stale: a run that writes many fields of a hidden editor
///    then formats and lays out nothing. The display comes up to date when the control is shown
///    or painted, takes the focus, gets a key or a click, starts an edit, or its own getters
///    read it (refresh()). The field itself is never deferred.
class FieldLink : public QObject, public FormReleasable
{
    Q_OBJECT
public:
    /// widget: the control (its focus loss stores; it parents the link).
    explicit FieldLink(QWidget *widget);
    ~FieldLink() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);
    const QString &dataField() const { return m_fieldName; }
    /// Binds another field at run time (the control shows it at once).
    void setDataField(const QString &name);

    /// The bound field of the active dataset; nullptr when unbound, closed or missing.
    db::Field *field() const;
    db::Query *dataSet() const;
    /// True when the control may not change the field (no field, read-only field or control,
    /// inactive dataset or data source disabled).
    bool isReadOnly() const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    /// True when the dataset is in edit or insert state.
    bool isEditing() const;

    /// The user changes the control: puts the dataset in edit when auto-edit allows.
    /// Returns false (the change must be rejected) when the field cannot be changed now.
    /// Exceptions of the dataset's events pass on.
    bool edit();
    /// Marks the control as changed by the user since its last load.
    void setModified(bool modified = true);
    bool isModified() const { return m_modified; }

    /// Shows the field again, now (drops what the user typed).
    void reload();
    /// Brings a deferred display up to date; nothing when it is.
    void refresh();
    /// True while the display waits for the control to be shown or read.
    bool isStale() const { return m_stale; }
    /// Writes the control to the field when it was modified. @throw what the field raises.
    void store();

    /// The control (or its form) is being destroyed: the link leaves its data source and from
    /// now on neither loads nor stores. The focus-out Qt sends to a dying widget then reaches
    /// nothing, and nothing typed is written by a control that goes.
    void release() override;
    ReleaseStage releaseStage() const override { return ReleaseStage::Link; }

    std::function<void()> load;
    std::function<void()> write;
    /// Whether the display may wait while the control is not on screen: only a control whose
    /// shown value is read through getters that call refresh(), and whose change of display
    /// nothing listens to (an OnChange that fires on a data change must fire at once). Unset:
    /// never.
    std::function<bool()> mayDefer;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The record or the field changed: reload, or mark the display stale (see above).
    void fieldChanged();
    /// True when the control was loaded with the field's current value and not changed since.
    bool showsCurrentValue();
    /// Notes the dataset's stamps of f's value as the value shown.
    void noteStamps(const db::Field *f);
    /// Tells the source what this link needs of it now: its update handler only with something
    /// typed; a post's notification only while typed or showing a calculated field.
    void followState();
    /// Loads the control, noting what it shows.
    void show();
    void connectSource();
    void leaveSource();

    QWidget *m_widget;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    // field() of the last lookup, valid while the dataset and its field set stay
    mutable const db::Query *m_lookedUpIn = nullptr;
    mutable quint64 m_lookedUpSet = 0;
    mutable db::Field *m_lookedUp = nullptr;
    QList<QMetaObject::Connection> m_connections;
    int m_handlerId = 0;
    int m_watchId = 0;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_storing = false;
    bool m_stale = false;
    // what the last load showed
    db::Field *m_shownField = nullptr;
    bool m_shownCalculated = false;
    quint64 m_shownSet = 0;
    QVariant m_shown;
    QString m_shownFormat;
    quint64 m_shownRecordStamp = 0;
    quint64 m_shownValueStamp = 0;
    // what the source was last told (its defaults when connected)
    bool m_handlerActive = true;
    bool m_hearsKept = true;
};

} // namespace ui
