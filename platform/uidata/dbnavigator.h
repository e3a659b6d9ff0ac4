#pragma once

#include <platform/ui/panel.h>

#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

class SpeedButton;

/// The buttons of a DBNavigator, in the order they are shown.
enum class NavigateButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

/// A data navigator (TDBNavigator): a row of buttons that move through and change the dataset of
/// a data source. Each button is a child named "<navigator>_First", "<navigator>_Prior", ... and
/// is enabled by the dataset's state: First/Prior off at the first row, Next/Last off at the
/// last, Post/Cancel only while editing or inserting, Insert/Delete/Edit/Refresh only while an
/// active dataset browses (Delete/Edit need a row). Clicks run through the guard; Delete asks
/// "Deseja excluir registro?" and deletes only on Yes.
class DBNavigator : public Panel
{
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent, const QString &name = {});
    ~DBNavigator() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);

    /// Shows only the given buttons (the others are hidden).
    void setVisibleButtons(const QList<NavigateButton> &buttons);
    QList<NavigateButton> visibleButtons() const;

    SpeedButton *button(NavigateButton which) const;

    /// Runs the action of a button as a click does (nothing when the button is disabled).
    /// Exceptions pass to the caller.
    void btnClick(NavigateButton which);

    /// Runs before the action of a clicked button; throwing db::Abort stops the action.
    /// (Named apart from Control::onClick, which it would hide.)
    std::function<void(DBNavigator &, NavigateButton)> beforeAction;

    /// Enables the buttons from the dataset's state (called on every notification).
    void updateButtons();

    /// The name of a button ("First", "Prior", ...).
    static QString buttonName(NavigateButton which);

private:
    void runAction(NavigateButton which);

    QPointer<db::DataSource> m_source;
    std::vector<SpeedButton *> m_buttons;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace ui
