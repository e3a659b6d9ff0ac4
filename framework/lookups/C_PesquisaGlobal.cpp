/*
 * A modal lookup dialog that runs the caller's query, shows the rows in a read-only grid and
 * returns one field of the row accepted with OK. Open stores the binds, resets the dialog and runs
 * the query through FormShow and abreQuery, then shows the form and copies the chosen row into
 * Results before closing the query. Each new search closes the query and goes through abreQuery
 * again with the same binds. WordSearch is the flag that turns the text search on, while
 * Word_Search is the edit box; the flag, ResultField and the SQL have to be set before Open.
 */
#include <framework/lookups/C_PesquisaGlobal.h>

#include <framework/filters/titlesort.h>
#include <framework/forms/formframe.h>
#include <framework/lookups/lookupresult.h>
#include <framework/lookups/pesquisaglobalbase.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/dbgrid.h>

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

// A QPointer, so it becomes null by itself when the form is destroyed.
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_PesquisaGlobal"))
{
    const framework::OkCancelaFrame frame =
        framework::buildOkCancelaFrame(this, QStringLiteral("Pesquisa "));
    QVBoxLayout *layout = frame.layout;
    B_OK = frame.B_OK;
    B_Cancela = frame.B_Cancela;
    B_Tabela = framework::addToolBarButton(frame.ToolBar1, QStringLiteral("B_Tabela"),
                                           QStringLiteral("&Tabela"), {});
    B_Tabela->setVisible(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    panel->addWidget(Word_Search);
    panel->addWidget(
        new ui::Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:")));
    // Each entry pairs the address of a member with its object name, caption and hint, so that the
    // loop can create the button and store it in the right member.
    const std::tuple<QRadioButton **, const char *, const char *, const char *> radios[] = {
        {&RadioButton1, "RadioButton1", "Conteúdo",
         "Considera o conteúdo do campo para executar a pesquisa"},
        {&RadioButton2, "RadioButton2", "Iniciado por",
         "Considera o início do campo para executar a pesquisa"},
        {&RadioButton3, "RadioButton3", "Finalizado por",
         "Considera o final do campo para executar a pesquisa"}};
    for (const auto &[radio, name, caption, hint] : radios) {
        *radio = new QRadioButton(QString::fromUtf8(caption), Panel1);
        (*radio)->setObjectName(QString::fromLatin1(name));
        (*radio)->setToolTip(QString::fromUtf8(hint));
        panel->addWidget(*radio);
    }
    // The three buttons share Panel1 as parent, which makes them exclusive in Qt. One is checked
    // from the start, so abreQuery has a mode for its first pattern.
    RadioButton1->setChecked(true);
    B_Pesquisa =
        new ui::SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    panel->addWidget(B_Pesquisa);
    layout->addWidget(Panel1);
    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                     QKeySequence(Qt::Key_Return));
    // Return is a shortcut in both menus, so the menu's control decides its meaning: in the search
    // panel it searches, in the grid it accepts the row.
    ui::setPopupMenu(Panel1, PopupMenu2);

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1, 1);
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                     QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"),
                              QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape));
    ui::setPopupMenu(DBGrid1, PopupMenu1);

    B_OK->onClick = [this] { setModalResult(ui::ModalResult::Ok); };
    B_Cancela->onClick = [this] { setModalResult(ui::ModalResult::Cancel); };
    OK1->onClick = [this] { B_OK->click(); };
    Cancela1->onClick = [this] { B_Cancela->click(); };
    Pesquisar1->onClick = [this] { B_Pesquisa->click(); };
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    // Moves the focus to the grid after the search, so that a second Return accepts the current
    // row.
    Pesquisar2->onClick = [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    };
    DBGrid1->onDblClick = [this] { B_OK->click(); };
    DBGrid1->onTitleClick = [this](ui::GridColumn *c) { DBGrid1TitleClick(c); };
    // the list's menu cancels on Esc only while the list has the focus; from the search panel
    // Esc cancels too
    setKeyPreview(true);
    onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            // Zero marks the key as used, so that Esc is not processed further after the cancel.
            key = 0;
            B_Cancela->click();
        }
    };
    // Only sets the focus, which needs a visible form. The reset in FormShow is not bound to this
    // event, as Open calls it directly and a second run would repeat the query.
    onShow = [this] {
        if (WordSearch)
            Word_Search->setFocus();
    };
    resize(600, 400);
}

QVariant TF_PesquisaGlobal::Open()
{
    return Open({});
}

QVariant TF_PesquisaGlobal::Open(const db::Binds &parametros)
{
    m_binds = parametros;
    // Emptied first, so that after a cancel GetResults cannot return values of an earlier lookup.
    Results.clear();
    // opened before the dialog shows, so that an error in the caller's SQL reaches the caller
    FormShow();
    QVariant result;
    // OK on an empty list counts as a cancel: the result stays an invalid QVariant and Results
    // stays empty.
    if (showModal() == ui::ModalResult::Ok && !Query->isEmpty()) {
        result = framework::currentRowValue(*Query, ResultField);
        // Fields are counted from 1, so field 1 lands in Results[0]; GetResults takes the same
        // 1-based number.
        for (int i = 1; i <= Query->fieldCount(); ++i)
            Results << framework::currentRowValue(*Query, i);
    }
    // Closed only now, because the values above are read from the current row.
    Query->close();
    return result;
}

// GetResults(1) gives the first field; 0, a negative index or one past the last field gives an
// invalid QVariant.
QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return index >= 1 && index <= Results.size() ? Results[index - 1] : QVariant();
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before abreQuery reads it, so the first list is opened with an empty search text.
    // The search mode is not reset and stays as last chosen.
    Word_Search->setText(QString());
    Panel1->setVisible(WordSearch);
    Query->close();
    abreQuery();
}

void TF_PesquisaGlobal::abreQuery()
{
    // Binds without a matching parameter in the SQL are skipped. All values have to be in place
    // before the query opens.
    for (auto it = m_binds.cbegin(); it != m_binds.cend(); ++it)
        if (db::Param *p = Query->params().find(it.key()))
            p->setValue(it.value());
    if (WordSearch) {
        // Typing " abc " gives "ABC", and so "%ABC%" for content, "ABC%" for beginning and "%ABC"
        // for ending. The text is upper-cased, so the SQL has to compare it with upper-case
        // values.
        const QString text = Word_Search->text().toUpper().trimmed();
        const QString pattern = RadioButton2->isChecked() ? text + QLatin1Char('%')
                                : RadioButton3->isChecked()
                                    ? QLatin1Char('%') + text
                                    : QLatin1Char('%') + text + QLatin1Char('%');
        // The SQL needs a parameter of this name whenever the flag is set. It is written after the
        // binds, so it wins over a bind with the same name.
        Query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern);
    }
    Query->open();
    framework::fitLookupColumns(DBGrid1);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // Lives until the end of the method, so it covers both the closing and the reopening of the
    // query.
    ui::WaitCursor wait;
    Query->close();
    abreQuery();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::GridColumn *Column)
{
    ui::DBGrid *grid = DBGrid1;
    AlternaOrdemColuna(grid, Column);
}
