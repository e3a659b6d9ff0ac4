#pragma once

#include <platform/db/types.h>
#include <platform/ui/form.h>

#include <QVariant>

namespace db {
class Query;
}
namespace ui {
class CheckBox;
class GroupBox;
class ListBox;
class Memo;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

/// One parameter of the filtered query, kept for the test and for the caller.
struct TParametroFiltro
{
    QVariant valor;
    QString nome;
    db::DataType tipo = db::DataType::Unknown;
};

/// The free-text filter and sort editor of the generation-2 browses.
class TF_FiltroGlobal : public ui::Form
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget *owner);

    /// The new SQL text for MainTable, or its current text when cancelled. Oculto runs OK at once.
    /// @throw db::Abort when the condition fails its test (the message was shown).
    QString Filtro(db::Query *&MainTable, bool Oculto);

    QString Expressao(const QString &titulo, const QString &operador);
    QString ExpressaoLike(int opcao);

    void B_OKClick();
    void B_CancelaClick();
    void B_adicionaClick();
    void B_RemoveClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton12Click();
    void ListFieldOrderDblClick();
    void ListFieldOrderSelectDblClick();
    void ListFieldWhereDblClick() {}

    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    ui::PageControl *PageControl1;
    ui::TabSheet *TabSheet1;
    ui::TabSheet *TabSheet2;
    ui::ListBox *ListFieldWhere;
    ui::Memo *MemoWhere;
    ui::SpeedButton *SpeedButton1;
    ui::SpeedButton *SpeedButton2;
    ui::GroupBox *GroupBox1;
    ui::ListBox *ListFieldOrder;
    ui::ListBox *ListFieldOrderSelect;
    ui::SpeedButton *B_adiciona;
    ui::SpeedButton *B_Remove;
    ui::CheckBox *ckDesc;
    db::Query *Query1;

    QString ResultCommand;
    QList<TParametroFiltro> ParametersValues;
    int ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    /// The values CONDICAO_EXTRA binds by name; Filtro adds them to ParametersValues.
    QList<TParametroFiltro> ParametrosCondicao;

private:
    void appendToMemo(const QString &text);
    QString selectedField() const;
    /// The typed value as SQL for the selected field; aborts with the message when unreadable.
    QString formatValue(const QString &value) const;

    db::Query *MTable = nullptr;
    QString StrWhere;
};
