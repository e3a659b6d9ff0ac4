/*
 * Builds a row of buttons that move through and change the dataset of a data source. A button
 * click or btnClick() leads to runAction(), which calls the beforeAction hook, performs the
 * operation and refreshes the enabled states; notifications from the watched source refresh them
 * too. The numeric value of NavigateButton indexes the texts, the button list and the enabled
 * flags, so these must all keep the order of the enum.
 */
#include "dbnavigator.h"

#include "sourcewatch.h"
#include <platform/ui/dialogs.h>
#include <platform/ui/guard.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/query.h>

#include <QHBoxLayout>

namespace ui {

namespace {

// The constructor creates the buttons in this order and button() looks them up by enum value, so
// an entry out of place would return the wrong button.
constexpr NavigateButton allButtons[] = {
    NavigateButton::First,  NavigateButton::Prior,  NavigateButton::Next, NavigateButton::Last,
    NavigateButton::Insert, NavigateButton::Delete, NavigateButton::Edit, NavigateButton::Post,
    NavigateButton::Cancel, NavigateButton::Refresh};

struct ButtonText
{
    const char *name;
    const char *caption;
    const char *hint;
};

const ButtonText &textOf(NavigateButton which)
{
    // Indexed by the enum value: Insert is 4 and picks the fifth entry. A new enum value needs its
    // entry at the same position.
    static const ButtonText texts[] = {
        {"First", "|<", "Primeiro"}, {"Prior", "<", "Anterior"},
        {"Next", ">", "Próximo"},    {"Last", ">|", "Último"},
        {"Insert", "+", "Inserir"},  {"Delete", "-", "Excluir"},
        {"Edit", "^", "Editar"},     {"Post", "\u2713", "Gravar"},
        {"Cancel", "x", "Cancelar"}, {"Refresh", "\u21bb", "Atualizar"}};
    return texts[int(which)];
}

} // namespace

DBNavigator::DBNavigator(QWidget *parent, const QString &name) : Panel(parent, name)
{
    registerVclClass("TDBNavigator", "TCustomPanel");
    setVclClass(this, "TDBNavigator");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (NavigateButton which : allButtons) {
        const ButtonText &t = textOf(which);
        auto *b = new SpeedButton(this, name + QLatin1Char('_') + QLatin1String(t.name),
                                  QString::fromUtf8(t.caption));
        b->setHint(QString::fromUtf8(t.hint));
        b->setFlat(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        // Clicks are wrapped by guarded(), whereas btnClick() calls runAction() directly and lets
        // exceptions reach its caller.
        connect(b, &QToolButton::clicked, this, guarded(this, [this, which] { runAction(which); }));
        m_buttons.push_back(b);
    }
    resize(240, 25);
    updateButtons();
}

DBNavigator::~DBNavigator() = default;

QString DBNavigator::buttonName(NavigateButton which)
{
    return QLatin1String(textOf(which).name);
}

SpeedButton *DBNavigator::button(NavigateButton which) const
{
    return m_buttons[size_t(which)];
}

void DBNavigator::setDataSource(db::DataSource *source)
{
    // The old source's connections are dropped first; otherwise its notifications would go on
    // refreshing a navigator that now shows another dataset.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source)
        m_connections = watchDataSource(source, this, [this] { updateButtons(); });
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<NavigateButton> &buttons)
{
    for (NavigateButton which : allButtons)
        button(which)->setVisible(buttons.contains(which));
}

QList<NavigateButton> DBNavigator::visibleButtons() const
{
    QList<NavigateButton> shown;
    // isHidden() is used because isVisible() is false for every button while the navigator itself
    // is not on screen.
    for (NavigateButton which : allButtons)
        if (!button(which)->isHidden())
            shown << which;
    return shown;
}

// Works out one flag per button from the dataset's state and position. An active dataset in browse
// state without rows enables Insert and Refresh but not Delete or Edit. While editing, Post and
// Cancel are on, and the four movement buttons still depend only on bof() and eof(). Without a
// source the state counts as Inactive and everything is off.
void DBNavigator::updateButtons()
{
    db::Query *q = m_source ? m_source->dataSet() : nullptr;
    const db::DataSetState state = m_source ? m_source->state() : db::DataSetState::Inactive;
    const bool active = q && state != db::DataSetState::Inactive;
    const bool browse = active && state == db::DataSetState::Browse;
    const bool editing = state == db::DataSetState::Edit || state == db::DataSetState::Insert;
    const bool hasRows = active && !q->isEmpty();
    const bool up = active && !q->bof();
    const bool down = active && !q->eof();
    // The entries follow the order of NavigateButton: First, Prior, Next, Last, Insert, Delete,
    // Edit, Post, Cancel, Refresh.
    const bool enabled[] = {up,
                            up,
                            down,
                            down,
                            browse,
                            browse && hasRows,
                            browse && hasRows,
                            active && editing,
                            active && editing,
                            browse};
    for (NavigateButton which : allButtons)
        button(which)->setEnabled(enabled[int(which)]);
}

void DBNavigator::btnClick(NavigateButton which)
{
    if (button(which)->isEnabled())
        runAction(which);
}

// Does not test whether the button is enabled; btnClick() does that, and a disabled button emits
// no clicks. An exception from the hook or the operation leaves at once, skipping the remaining
// steps and the refresh at the end.
void DBNavigator::runAction(NavigateButton which)
{
    db::Query *q = m_source ? m_source->dataSet() : nullptr;
    if (!q)
        return;
    if (beforeAction)
        beforeAction(*this, which);
    switch (which) {
    case NavigateButton::First:
        q->first();
        break;
    case NavigateButton::Prior:
        q->prior();
        break;
    case NavigateButton::Next:
        q->next();
        break;
    case NavigateButton::Last:
        q->last();
        break;
    case NavigateButton::Insert:
        q->insert();
        break;
    case NavigateButton::Edit:
        q->edit();
        break;
    case NavigateButton::Post:
        q->post();
        break;
    case NavigateButton::Cancel:
        q->cancel();
        break;
    case NavigateButton::Delete:
        if (confirm(QStringLiteral("Deseja excluir registro?")))
            q->deleteRecord();
        break;
    case NavigateButton::Refresh: {
        // Reopening drops the cache: refuse rather than lose the pending changes.
        if (q->updatesPending())
            throw db::UsageError(
                QStringLiteral("Há alterações pendentes: grave ou cancele antes de atualizar."));
        // The position must be read before close(). After reopening there may be fewer records, so
        // it is limited to the new count: record 8 of a dataset that now has 5 becomes min(8, 5) =
        // 5. With no valid position before, or no rows afterwards, the dataset stays where open()
        // put it.
        const int recNo = q->recNo();
        q->close();
        q->open();
        if (recNo > 0 && !q->isEmpty())
            q->setRecNo(std::min(recNo, q->recordCount()));
        break;
    }
    }
    // Refreshes the buttons after the operation, also when the user declined the deletion.
    updateButtons();
}

} // namespace ui
