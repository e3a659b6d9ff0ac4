// The document's totals and weight on the unified header: the total, the items' sums the
// document takes over after an item save, the events of the totals panel (which hand a changed
// products total, discount or expenses to the items' reprocessing), the weight from the items,
// and the import-invoice expenses against the total.
#include "totaissql.h"
#include "totalsroom.h"
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/ui/refusal.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/rounding.h>

#include <QTableView>
#include <QTimer>

#include <initializer_list>
#include <utility>

namespace {

namespace tsql = header::totaissql;

constexpr const char *kValorInvoice = "view_NotaEntradaInvoiceVALOR";

/// The value of a total's field (a null counts as 0).
double valorCampoTotal(ui::DBEdit *edit)
{
    return edit->field() ? edit->field()->asFloat() : 0;
}

/// The columns of the one row sql gives for the document (its sums) into the document's fields,
/// the row put into edit when needed.
void copiaParaNota(db::Query &nota, const QString &sql, const QVariant &chave,
                   std::initializer_list<std::pair<const char *, const char *>> campos)
{
    const QVariantMap linha =
        nota.database()
            .optionalRow(sql, {{QStringLiteral("sequencial_nota_entrada"), chave}})
            .value_or(QVariantMap());
    if (nota.state() != db::DataSetState::Edit && nota.state() != db::DataSetState::Insert)
        nota.edit();
    for (const auto &[campo, coluna] : campos)
        db::column(nota, campo).setValue(linha.value(QLatin1String(coluna), 0.0));
}

} // namespace

void header::TotalsRoom::Valor_Total()
{
    if (v_nf_importacao_cat108)
        return;
    db::Query *nota = documento();
    emEdicao();
    const double total = shell::round2(
        db::column(*nota, "TOTAL_PRODUTOS").asFloat() - db::column(*nota, "DESCONTOS").asFloat() +
        db::column(*nota, "FRETE").asFloat() + db::column(*nota, "DESPESAS_ACESSORIAS").asFloat() +
        db::column(*nota, "VALOR_IPI").asFloat() +
        db::column(*nota, "SUBSTITUICAO_ICMS").asFloat() +
        db::column(*nota, "VALOR_SERVICO").asFloat());
    db::Field &valorTotal = db::column(*nota, "VALOR_TOTAL");
    // Leaving a total edit without a change leaves the row unchanged. A total the column cannot
    // hold raises here and leaves the shown total as it was.
    if (valorTotal.isNull() || valorTotal.asFloat() != total)
        valorTotal.setValue(total);
}

void header::TotalsRoom::AtualizaValorNota()
{
    if (policy().neutral(Routine::AtualizaValorNota))
        return;
    copiaSomasParaNota();
    saveAndEdit();
}

void header::TotalsRoom::copiaSomasParaNota()
{
    if (policy().neutral(Routine::AtualizaValorNota))
        return;
    // The text made once: every item post reads the sums twice.
    static const QString somaItens = QString::fromUtf8(tsql::SomaItens);
    copiaParaNota(*documento(), somaItens, documentKey(),
                  {{"SUBSTITUICAO_ICMS", "valor_total_icms_st"},
                   {"FRETE", "valor_frete"},
                   {"VALOR_IMPOSTO_IMPORTACAO", "valor_imposto_importacao"}});
}

void header::TotalsRoom::PesoNota()
{
    if (policy().neutral(Routine::PesoNota))
        return;
    static const QString pesoNota = QString::fromUtf8(tsql::PesoNota);
    copiaParaNota(*documento(), pesoNota, documentKey(),
                  {{"PESO_BRUTO", "peso_bruto"}, {"PESO_LIQUIDO", "peso_liquido"}});
}

void header::TotalsRoom::DBEdit7Enter()
{
    old_total_produtos = valorCampoTotal(DBEdit7);
    if (FsolicitarBoletimOcorrencia != 1)
        return;
    if (Q_BO->isActive() && !Q_BO->isEmpty()) {
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Não é possível alterar o \"Valor Produtos\", pois existe "
                                  "Boletim de Ocorrencia vinculado na Nota de Entrada "),
                   [&] {
                       // The edit takes no typing until it is left.
                       m_produtosRecusados = DBEdit7->isReadOnly() ? 1 : 2;
                       DBEdit7->setReadOnly(true);
                   });
    }
    if (emEdicaoOuInsercao())
        DBEdit7->field()->setValue(0.0);
}

void header::TotalsRoom::DBEdit7Exit()
{
    if (m_produtosRecusados != 0) {
        DBEdit7->setReadOnly(m_produtosRecusados == 1);
        m_produtosRecusados = 0;
    }
    if (!emEdicaoOuInsercao())
        return;
    if (valorCampoTotal(DBEdit7) > 0)
        Valor_Total();
    new_total_produtos = valorCampoTotal(DBEdit7);
    RecalculaImpostoItens();
}

void header::TotalsRoom::DBEdit8Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    new_descontos = valorCampoTotal(DBEdit8);
    // A document discount and item discounts exclude each other.
    if (header::ItemServices *item = itemServices()) {
        for (ui::DBEdit *desconto : {item->DBEdit12, item->DBEdit17})
            if (desconto)
                desconto->setEnabled(new_descontos <= 0);
    }
    if (valorCampoTotal(DBEdit7) > 0)
        Valor_Total();
    RecalculaImpostoItens();
}

void header::TotalsRoom::DBEdit9Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    new_despesas_acessorias = valorCampoTotal(DBEdit9);
    if (valorCampoTotal(DBEdit7) > 0)
        Valor_Total();
    RecalculaImpostoItens();
}

void header::TotalsRoom::somaInvoices()
{
    ui::GridColumn *coluna = grd_NotaEntradaInvoice->columnByName(QLatin1String(kValorInvoice));
    if (!coluna || !Q_NotaEntradaInvoice->isActive()) {
        valor_total_invoice = QVariant();
        return;
    }
    const double soma = grd_NotaEntradaInvoice->dataModel()->footerValue(
        grd_NotaEntradaInvoice->columns().indexOf(coluna));
    valor_total_invoice = soma;
    if (soma > 0 && soma > documento()->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat()) {
        ui::dialogs().message(ui::MessageKind::Error,
                              QStringLiteral("A soma das despesas por Invoice não pode ultrapassar "
                                             "o Valor Total da Nota! "),
                              ui::Buttons::Ok);
        // The grid takes the focus through its table.
        QTableView *tabela = grd_NotaEntradaInvoice->tableView();
        if (tabela->isVisible() && tabela->isEnabled() && tabela->focusPolicy() != Qt::NoFocus)
            headerForm()->setActiveControl(tabela);
    }
}

void header::TotalsRoom::Panel24Exit()
{
    if (emEdicaoOuInsercao())
        Valor_Total();
}

void header::TotalsRoom::wireValores()
{
    DBEdit7->onEnter = [this] { DBEdit7Enter(); };
    header::aoSair(DBEdit7, [this] { DBEdit7Exit(); });
    DBEdit9->onEnter = [this] { old_despesas_acessorias = valorCampoTotal(DBEdit9); };
    header::aoSair(DBEdit9, [this] { DBEdit9Exit(); });
    header::aoSair(DBEdit8, [this] { DBEdit8Exit(); });
    for (ui::DBEdit *total : {DBEdit6, DBEdit27, DBEdit29, DBEdit26})
        header::aoSair(total, [this] {
            if (emEdicaoOuInsercao())
                Valor_Total();
        });
    DBEdit10->onEnter = [this] { Valor_Total(); };
}

void TF_Nota_Entrada_Detalhe_Novo::wireTotais()
{
    wireValores();
    wireSomaInvoices();
}

void header::TotalsRoom::wireSomaInvoices()
{
    // The expenses per invoice: the footer's sum under "Valor Despesa" is checked once after each
    // change while the tab shows it (after the event that changed it, never from painting: a
    // box there would paint again).
    ui::Form *form = headerForm();
    ui::GridColumn *valor =
        grd_NotaEntradaInvoice->createColumn(QLatin1String(kValorInvoice), QStringLiteral("VALOR"),
                                             QStringLiteral("Valor Despesa"), 100);
    valor->setFooter(ui::FooterKind::Sum, QStringLiteral("0.00"));
    grd_NotaEntradaInvoice->setFooterVisible(true);
    QObject::connect(grd_NotaEntradaInvoice->dataModel(), &ui::DataSetModel::footerChanged, form,
                     [this, form] {
                         if (m_somaInvoicesPendente)
                             return;
                         m_somaInvoicesPendente = true;
                         QTimer::singleShot(0, form, ui::guarded(form, [this] {
                                                m_somaInvoicesPendente = false;
                                                if (grd_NotaEntradaInvoice->isVisible())
                                                    somaInvoices();
                                            }));
                     });
}
