// The return occurrence reports of a return document: link, unlink, the totals they give the
// document and the financial rule a card-paid order fixes.
#include "returnreportsroom.h"
#include "returnssql.h"

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/guard.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <optional>

// Builds the report list in one of two layouts, then connects the buttons and the pop-up to the
// same two click methods. Only one of DBGrid10 and view_BoletimOcorrencia is created here, so code
// using either must know the layout. The policy must supply at least five names, since index 4 is
// read in both layouts.
void header::ReturnReportsRoom::wireBoletim()
{
    const QStringList nomes = policy().returnReportListNames();
    // One table feeds both layouts, which keeps their columns in step; the name is used only by
    // the grid view. Captions are read as UTF-8 because they hold accented letters.
    const struct
    {
        const char *name;
        const char *field;
        const char *caption;
        int width;
    } colunas[] = {
        {"view_BoletimOcorrenciaID", "ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 50},
        {"view_BoletimOcorrenciaDATA", "DATA", "Data", 70},
        {"view_BoletimOcorrenciaPEDIDO", "SEQUENCIAL_PEDIDO", "Pedido", 60},
        {"view_BoletimOcorrenciaNF", "NF", "N.F.", 60},
        {"view_BoletimOcorrenciaTIPO", "TIPO_DEVOLUCAO", "Tipo Devolução", 90},
    };
    const bool classica = policy().returnReportListOfClassicLayout();
    QWidget *lista = nullptr;
    if (classica) {
        DBGrid10 = new ui::DBGrid(GroupBox6, nomes.at(0));
        DBGrid10->setReadOnly(true);
        DBGrid10->setMultiSelect(true);
        DBGrid10->setDataSource(DS_BO);
        for (const auto &c : colunas)
            DBGrid10->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption),
                                c.width);
        // the list under the buttons, the rule group under the list
        DBGrid10->setBounds(6, 42, 372, 70);
        GRB_RegraFinanceira->setBounds(6, 116, 250, 58);
        cxDB_RegraFinanceira->setBounds(4, 14, 242, 40);
        cxDB_RegraFinanceira->setItems(
            {QStringLiteral("Reembolso"), QStringLiteral("Compensação")});
        // Values pair with the items by position: "Reembolso" stores R and "Compensação" stores C,
        // so both lists must keep the same order.
        cxDB_RegraFinanceira->setValues({QStringLiteral("R"), QStringLiteral("C")});
        cxDB_RegraFinanceira->setColumns(2);
        lista = DBGrid10;
    } else {
        view_BoletimOcorrencia = new ui::GridTableView(GroupBox6, nomes.at(0));
        view_BoletimOcorrencia->setBounds(6, 40, 180, 84);
        view_BoletimOcorrencia->setReadOnly(true);
        view_BoletimOcorrencia->setDataSource(DS_BO);
        for (const auto &c : colunas)
            view_BoletimOcorrencia->createColumn(QString::fromLatin1(c.name),
                                                 QString::fromLatin1(c.field),
                                                 QString::fromUtf8(c.caption), c.width);
        lista = view_BoletimOcorrencia;
    }
    SpeedButton8->setHint(QStringLiteral("Adiciona registro "));
    SpeedButton9->setHint(QStringLiteral("Exclui registro "));
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton9->onClick = [this] { SpeedButton9Click(); };
    PopupBoletim = new ui::PopupMenu(lista, nomes.at(1));
    MenuItem9 = PopupBoletim->addItem(nomes.at(2), QStringLiteral("Adiciona"),
                                      classica ? QKeySequence(Qt::Key_Insert) : QKeySequence());
    if (classica) {
        // "Modifica" has no handler: hidden, so it cannot be chosen
        MenuItem10Boletim = PopupBoletim->addItem(nomes.at(3), QStringLiteral("Modifica"));
        MenuItem10Boletim->setVisible(false);
    }
    MenuItem11Boletim =
        PopupBoletim->addItem(nomes.at(4), QStringLiteral("Exclui"),
                              classica ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    // The menu links only where the button may: not on a closed document.
    MenuItem9->onClick = [this] {
        if (SpeedButton8->isEnabled())
            SpeedButton8Click();
    };
    // No enabled test is needed here, since SpeedButton9Click makes it itself.
    MenuItem11Boletim->onClick = [this] { SpeedButton9Click(); };
    ui::setPopupMenu(lista, PopupBoletim);
}

void header::ReturnReportsRoom::SetsolicitarBoletimOcorrencia(double valor)
{
    FsolicitarBoletimOcorrencia = valor;
}

// --- link and unlink ----------------------------------------------------------------------------

void header::ReturnReportsRoom::gravaVinculo(const QVariant &BO, bool vinculado)
{
    // Only the link statement receives the document key; unlinking identifies the report by its
    // own id. A failed statement throws, and the callers rely on that to start their undo.
    db::Binds binds{{QStringLiteral("id_boletim_ocorrencia_dev"), BO},
                    {QStringLiteral("atualiza_boletim"), v_atualiza_boletim ? 1 : 0}};
    if (vinculado)
        binds.insert(QStringLiteral("sequencial_nota_entrada"), documentKey());
    documento()->database().exec(
        QString::fromUtf8(vinculado ? returnssql::VinculaBoletim : returnssql::DesvinculaBoletim),
        binds);
}

void header::ReturnReportsRoom::aplicaRegraCartao()
{
    if (!GRB_RegraFinanceira->isVisibleTo(GroupBox6))
        return;
    // Enabled first, so that a rule locked by an earlier card order is released once no linked
    // report calls for the lock. The value R stays in the field after the release.
    cxDB_RegraFinanceira->setEnabled(true);
    if (boletimPedidoCartao(documentKey())) {
        emEdicao();
        campo("REGRA_FINANCEIRA_DEVOLUCAO").setValue(QStringLiteral("R"));
        cxDB_RegraFinanceira->setEnabled(false);
    }
}

void header::ReturnReportsRoom::SpeedButton8Click()
{
    // Links the chosen report in a fixed order: check its items, add its total, save the document
    // if it is the first report, write the link, then read the list again. Totals are changed
    // before the link is written, so a failure has to undo both.
    if (policy().neutral(Routine::SpeedButton8Click))
        return;
    db::Query *nota = documento();
    const db::Binds filtro{{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                           {QStringLiteral("codigo_cliente"), campo("CODIGO_CLIENTE").value()},
                           {QStringLiteral("cgc_cliente"), campo("CGC_CLIENTE").value()}};
    const QVariant bo = F_PesquisaGlobal5->Open(QString::fromUtf8(returnssql::PesquisaBoletim), 1,
                                                1, 1, pgStyle::pgWordSearch, QString(), filtro);
    // The document's totals, its items and the rule follow whatever happened.
    const auto depois = [this] {
        // Also runs when the lookup returns nothing and when a refusal is on its way out. The card
        // rule comes last, after the totals and any reopening of the items.
        AtualizaValorNota();
        Valor_Total();
        PesoNota();
        if (policy().returnReportLinkReopensItems())
            reabreItens();
        aplicaRegraCartao();
    };
    try {
        if (!bo.isNull()) {
            // The lookup has just closed and the header is not the active window again yet: the
            // edit that had the focus is the one the form gives it back to.
            if (headerForm()->activeControl() == policy().returnReportLeavesEdit(*this) &&
                ui::control(DBEdit29)->canFocus())
                headerForm()->setActiveControl(DBEdit29);
            // Checked before any total is touched, so a report without items is refused with
            // nothing to undo.
            if (nota->database()
                    .value(QString::fromUtf8(returnssql::ItensBoletim),
                           {{QStringLiteral("id_boletim_ocorrencia_dev"), bo}})
                    .toInt() == 0)
                ui::refuse(ui::MessageKind::Warning,
                           QStringLiteral("Não foram encontrados itens para este B.O. "
                                          "selecionado ! Favor verificar este B.O. "));
            // Copied before PreencherDados changes them, so the undo can put back the exact
            // earlier figures instead of subtracting.
            const QVariant totalProdutos = campo("TOTAL_PRODUTOS").value();
            const QVariant valorTotal = campo("VALOR_TOTAL").value();
            const auto desfaz = [&] {
                emEdicao();
                campo("TOTAL_PRODUTOS").setValue(totalProdutos);
                campo("VALOR_TOTAL").setValue(valorTotal);
                // A link the failed statement did not write needs no undoing: the failure shown
                // is the link's.
                try {
                    gravaVinculo(bo, false);
                } catch (const db::Error &) {
                }
            };
            try {
                // Must be read before the list is reopened, as the new link would make it
                // non-empty. PreencherDados makes the same test on the list to choose between
                // adding and starting afresh.
                const bool primeiro = !Q_BO->isActive() || Q_BO->isEmpty();
                PreencherDados(true, bo);
                // The first report may fill in the header, so the document is saved before the
                // link is written with its key.
                if (primeiro) {
                    emEdicao();
                    saveAndEdit();
                }
                gravaVinculo(bo, true);
                reopenByKey(Q_BO);
            } catch (const db::Abort &) {
                // The refusal was shown where it was raised.
                desfaz();
                // Passed on so that the caller's action stops too; this handler stands ahead of
                // the general one to keep the refusal from being shown a second time.
                throw;
            } catch (const std::exception &e) {
                // Other failures are undone, shown and ended here, so control goes on to the
                // closing recalculation below the outer handler.
                desfaz();
                ui::showError(QStringLiteral("Problemas ao adicionar o B.O.! ") +
                              ui::exceptionMessage(e));
            }
        }
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

void header::ReturnReportsRoom::SpeedButton9Click()
{
    if (policy().neutral(Routine::SpeedButton9Click))
        return;
    // The button's state is tested here because the pop-up item calls this method even when the
    // button is disabled.
    if (!SpeedButton9->isEnabled() || !Q_BO->isActive() || Q_BO->isEmpty())
        return;
    // Taken before the list is read again, when the current row may change.
    const QVariant bo = Q_BO->fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).value();
    // Several selected rows are left as they are; the list is read again all the same.
    const bool umaLinha = !policy().returnReportUnlinksOneRow() || DBGrid10->selectedRowCount() < 2;
    // DBGrid10 is consulted only when the policy limits unlinking to one row; the other layout
    // never creates that grid here.
    try {
        if (umaLinha && ui::confirm(QStringLiteral("Deseja excluir o registro selecionado?"))) {
            // The link goes first, then the report's total is taken off the document. Declining
            // the question skips both, but the list and the card rule are still refreshed.
            gravaVinculo(bo, false);
            PreencherDados(false, bo);
        }
        reopenByKey(Q_BO);
        // The report removed may have been the card-paid one, so the rule is worked out again and
        // may be unlocked.
        aplicaRegraCartao();
    } catch (const std::exception &e) {
        // A link the failed unlink left in place needs no restoring: the failure shown is the
        // unlink's.
        try {
            // The failure may have come after the unlink succeeded, for instance while adjusting
            // totals, so the link is written back in every case.
            gravaVinculo(bo, true);
        } catch (const db::Error &) {
        }
        ui::showError(QStringLiteral("Problemas ao excluir o B.O.! ") + ui::exceptionMessage(e));
    }
}

void header::ReturnReportsRoom::PreencherDados(bool Adiciona, const QVariant &BO)
{
    // Adjusts the product total by one report, and must run before Q_BO is reopened because it
    // reads the list as it was. With a total of 500 and a report of 120, removing gives 380 and
    // adding to a non-empty list gives 620; adding to an empty or closed list gives 120, replacing
    // the 500.
    if (policy().neutral(Routine::PreencherDados))
        return;
    // Under this policy an imported document keeps its own figures, and linking or unlinking
    // leaves them alone.
    if (policy().returnReportKeepsImportedTotals() && campo("IMPORTADA").asInteger() != 0)
        return;
    db::Database &database = documento()->database();
    const std::optional<QVariantMap> boletim = database.optionalRow(
        QString::fromUtf8(returnssql::TotalBoletim),
        {{QStringLiteral("id_boletim_ocorrencia_dev"), BO},
         {QStringLiteral("por_unidade"), policy().returnReportRoundsPerUnit() ? 1 : 0}});
    // A report without a total row counts as 0, so adding it to others or removing it changes
    // nothing.
    const double total = boletim ? boletim->value(QStringLiteral("total")).toDouble() : 0.0;
    emEdicao();
    db::Field &produtos = campo("TOTAL_PRODUTOS");
    if (!Adiciona) {
        produtos.setValue(produtos.asFloat() - total);
    } else if (Q_BO->isActive() && !Q_BO->isEmpty()) {
        produtos.setValue(produtos.asFloat() + total);
    } else {
        // The first report decides the customer, which is cleared if the report gave no row.
        // Setting the field in code does not take the user out of the edit, so its exit handler is
        // called by hand.
        campo("CODIGO_CLIENTE")
            .setValue(boletim ? boletim->value(QStringLiteral("codigo_cliente")) : QVariant());
        DBEdit1Exit(DBEdit1);
        // An issue date already present is kept; the server's date only fills a blank.
        if (campo("DATA_EMISSAO").isNull())
            campo("DATA_EMISSAO")
                .setValue(database.value(QString::fromUtf8(returnssql::DataServidor)));
        produtos.setValue(total);
    }
    // The document value is set equal to the products here; SpeedButton8Click calls Valor_Total
    // afterwards.
    campo("VALOR_TOTAL").setValue(produtos.value());
}

bool header::ReturnReportsRoom::boletimPedidoCartao(const QVariant &sequencial_nota_entrada)
{
    if (policy().neutral(Routine::boletimPedidoCartao))
        return false;
    // Only a result of 1 counts as a card order; a null converts to 0 and gives false.
    return documento()
               ->database()
               .value(QString::fromUtf8(returnssql::BoletimPedidoCartao),
                      {{QStringLiteral("sequencial_nota_entrada"), sequencial_nota_entrada}})
               .toInt() == 1;
}

void header::ReturnReportsRoom::verificaRegraFinanceira()
{
    if (policy().neutral(Routine::verificaRegraFinanceira))
        return;
    // An item index below 0 means no option is chosen. The choice is demanded only while a report
    // is linked and the rule group is shown, so users are not stopped over a field they cannot
    // see.
    if (Q_BO->isActive() && !Q_BO->isEmpty() && GRB_RegraFinanceira->isVisibleTo(GroupBox6) &&
        cxDB_RegraFinanceira->itemIndex() < 0)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Para continuar escolha a Regra Financeira na aba "
                                  "Dados!"));
}

void header::ReturnReportsRoom::PesquisaBO(const QVariant &BO)
{
    // Returning normally means that no note was found for the report; otherwise the refusal names
    // the note that holds it.
    const std::optional<QVariantMap> nota =
        documento()->database().optionalRow(QString::fromUtf8(returnssql::NotaDoBoletim),
                                            {{QStringLiteral("id_boletim_ocorrencia_dev"), BO}});
    if (nota)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Este B.O. já está cadastrado para a Nota Fiscal de Nº ") +
                       nota->value(QStringLiteral("nota_entrada")).toString() +
                       QStringLiteral(". Verifique esta Nota Fiscal ou selecione um novo B.O. !"));
}
