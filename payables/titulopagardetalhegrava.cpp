// The title editor's value, boleto fee, discount kind and due-date exits, the exchange row they
// read and the checks of the save button.
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "gravasql.h"
#include "titulopagardetalhecusto.h"

#include <platform/db/column.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <shell/U_NORVA.h>

#include <memory>

namespace {

// Takes a pointer so the exits can pass MainTable unchecked: a null query simply counts as not
// being edited.
bool editando(const db::Query *q)
{
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

} // namespace

void TF_Titulo_Pagar_Detalhe::ligaValoresEGrava()
{
    Q_Cotacao->beforeOpen = [this](db::Query &q) { Q_CotacaoBeforeOpen(q); };
    Q_Cotacao->afterOpen = [this](db::Query &q) { Q_CotacaoAfterOpen(q); };
    DBEdit7->onExit = [this](QObject *sender) { DBEdit7Exit(sender); };
    // Both value edits share one exit, so leaving either of them recomputes costs, percentages and
    // converted amounts.
    DBEdit3->onExit = [this](QObject *sender) { DBEdit7Exit(sender); };
    dbEdtTaxaBoleto->onExit = [this](QObject *sender) { dbEdtTaxaBoletoExit(sender); };
    DBComboBox1->onExit = [this](QObject *sender) { DBComboBox1Exit(sender); };
    DBDateEdit3->onExit = [this](QObject *sender) { DBDateEdit3Exit(sender); };
    B_Grava->onClick = [this] { B_GravaClick(); };
}

// Runs at each opening of Q_Cotacao, so the parameters follow the radio group and the title row as
// they stand at that moment. DBEdit7Exit relies on this when it reopens the query.
void TF_Titulo_Pagar_Detalhe::Q_CotacaoBeforeOpen(db::Query &DataSet)
{
    const int item = RG_Origem->itemIndex();
    const QStringList valores = RG_Origem->values();
    // An item index outside the list of values, such as -1, binds a null string instead of reading
    // past the list.
    DataSet.paramByName(QStringLiteral("ORIGEM"))
        .setAsString(item >= 0 && item < valores.size() ? valores.at(item) : QString());
    // These stay null when there is no open title, and the query then opens with null parameters.
    QVariant cambio, indice, emissao;
    if (MainTable && MainTable->isActive()) {
        cambio = db::column(*MainTable, "VALOR_CAMBIO").value();
        indice = db::column(*MainTable, "CODIGO_INDICE").value();
        const QVariant data = db::column(*MainTable, "DATA_EMISSAO").value();
        if (!data.isNull())
            emissao = QDateTime(data.toDateTime().date(), QTime(0, 0));
    }
    DataSet.paramByName(QStringLiteral("VALOR")).setValue(cambio);
    DataSet.paramByName(QStringLiteral("CODIGO_INDICE")).setValue(indice);
    // HOJE receives the title's issue date cut to midnight, not the current date: an issue at
    // 14:35 is bound as 00:00 of the same day.
    DataSet.paramByName(QStringLiteral("HOJE")).setValue(emissao);
}

void TF_Titulo_Pagar_Detalhe::Q_CotacaoAfterOpen(db::Query &DataSet)
{
    for (const char *nome : {"VALOR_CAMBIO", "COTACAO_HOJE"})
        db::column(DataSet, nome).setDisplayFormat(QStringLiteral(",0.00"));
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject *)
{
    // Costs and the two percentage exits run in any dataset state; only the exchange part below is
    // limited to a new title.
    GeraCustoTituloPagar();
    // Fine and daily interest are percentages of the value.
    dbMultaPerc->onExit(DBEdit7);
    dbMoraPerc->onExit(DBEdit7);
    db::Query &titulo = *MainTable;
    // A stored title keeps its totals and exchange columns.
    if (titulo.state() != db::DataSetState::Insert)
        return;
    // Closed before opening so that Q_CotacaoBeforeOpen binds the index and issue date the row
    // holds now.
    Q_Cotacao->close();
    Q_Cotacao->open();
    const double f = CotacaoIndiceHoje(db::column(titulo, "CODIGO_INDICE").value());
    const double valor = db::column(titulo, "VALOR").asFloat();
    // The index code decides which column takes the converted amount. With a value of 100 and a
    // rate of 5, code 1 gives VALOR_TOTAL 500 and VALOR_TITULO 100; another code gives 100 and
    // 500.
    if (db::column(titulo, "CODIGO_INDICE").asFloat() != 1) {
        db::column(titulo, "VALOR_TOTAL").setValue(valor);
        db::column(titulo, "VALOR_TITULO").setValue(valor * f);
    } else {
        db::column(titulo, "VALOR_TOTAL").setValue(valor * f);
        db::column(titulo, "VALOR_TITULO").setValue(valor);
    }
    db::column(titulo, "VALOR_ATUALIZADO").setValue(valor * f);
    db::column(titulo, "VALOR_ABERTO").setValue(valor);
    // Written after the query was opened with the previous VALOR_CAMBIO as a parameter; the next
    // opening is bound to the value stored here.
    db::column(titulo, "VALOR_CAMBIO").setValue(db::column(*Q_Cotacao, "VALOR_CAMBIO").value());
    db::column(titulo, "COTACAO_HOJE").setValue(db::column(*Q_Cotacao, "COTACAO_HOJE").value());
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject *)
{
    if (editando(MainTable) && db::column(*MainTable, "TAXA_BOLETO").asFloat() != 0)
        Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject *)
{
    db::Query *titulo = MainTable;
    if (!editando(titulo))
        return;
    if (db::column(*titulo, "DESCONTO").asFloat() != 0) {
        // Enabled before it is focused, because a disabled control cannot take the focus.
        DBDateEdit4->setEnabled(true);
        DBDateEdit4->setFocus();
        // The two discounts exclude each other here: a nonzero DESCONTO sets DESCONTO_DIARIO to
        // zero.
        if (db::column(*titulo, "DESCONTO_DIARIO").asFloat() != 0)
            db::column(*titulo, "DESCONTO_DIARIO").setValue(0);
    } else {
        db::column(*titulo, "DATA_DESCONTO").clear();
        DBDateEdit4->setEnabled(false);
        DBEdit16->setFocus();
    }
    // Comes after both branches so the net value is computed from the discount columns as they
    // were just changed.
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject *)
{
    // Disabled by the show's rules, the date loses the focus without the user leaving it.
    if (!DBDateEdit3->isEnabled())
        return;
    if (db::column(*MainTable, "DATA_VENCIMENTO").isNull()) {
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Atenção! Informe a data de vencimento! "),
                   [&] { payables::devolveFoco(DBDateEdit3); });
    }
    const QDateTime desconto = DBDateEdit4->date();
    // Only the days are compared and equal days pass: with the due date on the 10th, a discount
    // limit on the 10th is kept and one on the 11th is erased. An empty limit skips the check.
    if (desconto.isValid() && DBDateEdit3->date().date() < desconto.date()) {
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser "
                                             "maior que a Data de Vencimento do Título!"),
                              ui::Buttons::Ok);
        DBDateEdit4->setDate(QDateTime());
        // The discount date is disabled while the title has no discount, hence the test before
        // focusing.
        if (DBDateEdit4->canFocus())
            DBDateEdit4->setFocus();
    }
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick()
{
    // Both checks come before edit(), so a refused click leaves the dataset in the state it was
    // in.
    if (db::column(*MainTable, "NUMERO_TITULO").asString().isEmpty()) {
        ui::dialogs().message(ui::MessageKind::Error,
                              QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"),
                              ui::Buttons::Ok);
        return;
    }
    // The species exit empties the code of a species the user may not use.
    if (db::column(*MainTable, "CODIGO_ESPECIE").asString().isEmpty()) {
        ui::dialogs().message(
            ui::MessageKind::Error,
            QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
            ui::Buttons::Ok);
        return;
    }
    // The inherited save runs on a title in edit or insert state, so a title only being browsed is
    // put into edit first.
    if (!editando(MainTable))
        MainTable->edit();
    TF_DetailGrid2::B_GravaClick();
}
