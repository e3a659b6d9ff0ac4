/*
 * Lets the user list the administrative or judicial proceedings behind one item's amount not
 * withheld, and type the amount for each. FormShow opens the query for the item, kind and company
 * given to the constructor. Adding a row runs the after-insert handler, which fills its keys, and
 * then the suspension lookup, which fills its proceeding columns; the amount is typed last in the
 * grid. Each post passes the amount check and is then flushed from the query's cache to the
 * database. The caller reads the result through the total, which walks the same query.
 */
#include "U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "itemprevidenciasql.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/editlook.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridcellstyle.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QBoxLayout>
#include <QTableView>

namespace {

// An appended row is in Insert and a reopened one in Edit. The handlers test for both before they
// post or cancel, and call edit() only when neither holds.
bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// Shared by the amount column and its footer sum, so that rows and total read alike, with two
// decimals.
const QString kFormatoValor = QStringLiteral("R$ ,0.00");

} // namespace

TF_Nota_Entrada_Detalhe_Item_Processos::TF_Nota_Entrada_Detalhe_Item_Processos(
    QWidget *AOwner, double pSequencialItemEntrada, const QString &pTipo, double pCodigoEmpresa)
    : TF_Single_Form5(AOwner, QStringLiteral("F_Nota_Entrada_Detalhe_Item_Processos")),
      FSequencialItemEntrada(pSequencialItemEntrada), FTipo(pTipo), FCodigoEmpresa(pCodigoEmpresa)
{
    setCaption(QStringLiteral("Valores não retidos por Processos Administrativos/Judiciais"));
    resize(860, 360);

    qryItemProcesso = new db::Query(this);
    qryItemProcesso->setObjectName(QStringLiteral("qryItemProcesso"));
    qryItemProcesso->setSql(QString::fromUtf8(items::previdenciasql::ItemProcesso));
    updItemProcesso = new db::UpdateSql(this);
    updItemProcesso->setObjectName(QStringLiteral("updItemProcesso"));
    updItemProcesso->setInsertSql(QString::fromUtf8(items::previdenciasql::ItemProcessoInsere));
    updItemProcesso->setModifySql(QString::fromUtf8(items::previdenciasql::ItemProcessoModifica));
    updItemProcesso->setDeleteSql(QString::fromUtf8(items::previdenciasql::ItemProcessoExclui));
    // With cached updates a post or delete stays in memory until it is flushed. The after-post and
    // after-delete handlers do that, using the three statements of updItemProcesso.
    qryItemProcesso->setCachedUpdates(true);
    qryItemProcesso->setUpdateObject(updItemProcesso);
    qryItemProcesso->afterInsert = [this](db::Query &q) { qryItemProcessoAfterInsert(q); };
    qryItemProcesso->beforePost = [this](db::Query &q) { qryItemProcessoBeforePost(q); };
    qryItemProcesso->afterPost = [this](db::Query &q) { qryItemProcessoAfterPost(q); };
    qryItemProcesso->afterDelete = [this](db::Query &q) { qryItemProcessoAfterDelete(q); };
    // The mask splits twenty digits as 7.2.4.1.2.4, so 12345678901234567890 reads
    // 1234567.89.0123.4.56.7890. The 0 in its second part keeps the points out of the stored text.
    qryItemProcesso->afterOpen = [](db::Query &q) {
        db::column(q, "NUMERO_PROCESSO")
            .setEditMask(QStringLiteral("9999999\\.99\\.9999\\.9\\.99\\.9999;0;_"));
        db::column(q, "VALOR").setDisplayFormat(kFormatoValor);
    };
    dsrItemProcesso = new db::DataSource(this);
    dsrItemProcesso->setObjectName(QStringLiteral("dsrItemProcesso"));
    dsrItemProcesso->setDataSet(qryItemProcesso);

    auto *corpo = new ui::Panel(this, QStringLiteral("pnlClient"));
    corpo->setAlign(ui::Align::Client);
    auto *linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(4, 4, 4, 4);
    linha->setSpacing(4);

    auto *grade = new ui::GridTableView(corpo, QStringLiteral("grdProcessosItemEntrada"));
    grdProcessosItemEntradaDBTableView1 = grade;
    grade->setDataSource(dsrItemProcesso);
    ui::GridColumn *processo =
        grade->createColumn(QStringLiteral("grdProcessosItemEntradaDBTableView1numero_processo"),
                            QStringLiteral("NUMERO_PROCESSO"), QStringLiteral("Processo"), 170);
    // The number is chosen through the button and not typed, because the lookup must also set
    // ID_REINF_PROCESSO_SUSPENSAO, which a typed number would leave unchanged.
    processo->setReadOnly(true);
    auto *botao = new ui::GridEditProperties(
        grade, QStringLiteral("grdProcessosItemEntradaDBTableView1numero_processoProperties"),
        ui::GridEditProperties::Kind::Button);
    botao->onButtonClick = [this](ui::GridColumn *, int) {
        numero_processoPropertiesButtonClick();
    };
    processo->setProperties(botao);
    const struct
    {
        const char *nome, *campo, *titulo;
        int largura;
    } exibidas[] = {
        {"descricao_tipo_processo", "DESCRICAO_TIPO_PROCESSO", "Tipo", 100},
        {"codigo_suspensao", "CODIGO_SUSPENSAO", "Código Indicativo", 110},
        {"descricao_indicativo_suspensao", "DESCRICAO_INDICATIVO_SUSPENSAO",
         "Indicativo de Suspensão", 200},
        {"data_decisao", "DATA_DECISAO", "Data Decisão", 85},
    };
    // These columns only display what the lookup copied from the chosen suspension, so they are
    // closed to typing.
    for (const auto &c : exibidas)
        grade
            ->createColumn(QStringLiteral("grdProcessosItemEntradaDBTableView1") +
                               QString::fromLatin1(c.nome),
                           QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura)
            ->setReadOnly(true);
    ui::GridColumn *valor =
        grade->createColumn(QStringLiteral("grdProcessosItemEntradaDBTableView1valor"),
                            QStringLiteral("VALOR"), QStringLiteral("Valor Retido"), 100);
    valor->setFooter(ui::FooterKind::Sum, kFormatoValor);
    grade->setFooterVisible(true);
    // The grid as a whole must accept edits for VALOR to be typed; the other columns carry their
    // own read-only flag.
    grade->setReadOnly(false);
    // the typed amount stands out among the columns read from the proceeding
    grade->onCustomDrawCell = [valor](ui::GridTableView *, int, ui::GridColumn *coluna,
                                      ui::GridCellStyle &estilo) {
        // A selected cell keeps the selection colour, otherwise the highlight would vanish on this
        // column.
        if (coluna == valor && !estilo.selected)
            estilo.background = ui::colorFromVcl(ui::clTypedValue);
    };
    linha->addWidget(grade, 1);

    auto *botoes = new QVBoxLayout;
    b_add_obj_custo_empenho = new ui::SpeedButton(corpo, QStringLiteral("b_add_obj_custo_empenho"),
                                                  QStringLiteral("Adiciona"));
    b_exc_obj_custo_empenho = new ui::SpeedButton(corpo, QStringLiteral("b_exc_obj_custo_empenho"),
                                                  QStringLiteral("Exclui"));
    botoes->addWidget(b_add_obj_custo_empenho);
    botoes->addWidget(b_exc_obj_custo_empenho);
    botoes->addStretch(1);
    linha->addLayout(botoes);
    b_add_obj_custo_empenho->onClick = [this] { b_add_obj_custo_empenhoClick(); };
    b_exc_obj_custo_empenho->onClick = [this] { b_exc_obj_custo_empenhoClick(); };
}

void TF_Nota_Entrada_Detalhe_Item_Processos::FormShow()
{
    TF_Single_Form5::FormShow();
    db::Query &q = *qryItemProcesso;
    // Closing first makes each showing read the rows again with the parameters bound below.
    q.close();
    q.setParamValues({{QStringLiteral("sequencial_item_entrada"), FSequencialItemEntrada},
                      {QStringLiteral("codigo_empresa"), FCodigoEmpresa},
                      {QStringLiteral("tipo"), FTipo}});
    q.open();
}

// Moves the query's cursor through the list and leaves it at the end, so the current row changes.
// Amounts of 100, empty and 50.50 give 150.50; a query never opened gives 0.
double TF_Nota_Entrada_Detalhe_Item_Processos::valorTotalDosProcessos()
{
    db::Query &q = *qryItemProcesso;
    if (!q.isActive())
        return 0;
    double total = 0;
    q.first();
    while (!q.eof()) {
        total += db::column(q, "VALOR").asFloat();
        q.next();
    }
    return total;
}

void TF_Nota_Entrada_Detalhe_Item_Processos::B_SairClick()
{
    db::Query &q = *qryItemProcesso;
    // The post comes before the base close because a refused amount must stop the exit while the
    // row can still be corrected.
    if (q.isActive() && emEdicao(q) && q.isModified())
        q.post();
    TF_Single_Form5::B_SairClick();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::b_add_obj_custo_empenhoClick()
{
    db::Query &q = *qryItemProcesso;
    // The row being edited is settled before a new one is appended. If its amount is refused, no
    // row is added and the user stays on it.
    if (emEdicao(q))
        q.post();
    q.append();
    // The lookup opens at once on the new row; cancelling it finds the row in Insert and drops it
    // again.
    numero_processoPropertiesButtonClick();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::numero_processoPropertiesButtonClick()
{
    db::Query &q = *qryItemProcesso;
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        QString::fromUtf8(items::previdenciasql::PesquisaSuspensao), 1, 2, 1, pgWordSearch,
        QString(), {{QStringLiteral("codigo_empresa"), FCodigoEmpresa}});
    if (escolhido.isNull()) {
        // Cancelling undoes the whole row, not just the proceeding: an appended row disappears,
        // and an existing one also loses an amount typed but not posted.
        if (emEdicao(q))
            q.cancel();
        return;
    }
    // The button can be pressed on a row that is only being browsed, which must enter edit before
    // its columns are set.
    if (!emEdicao(q))
        q.edit();
    db::column(q, "ID_REINF_PROCESSO_SUSPENSAO").setValue(escolhido);
    // The lookup returns only the id, so the descriptive columns are read separately. If no row is
    // found, the empty map clears all five of them.
    const QVariantMap s =
        q.database()
            .optionalRow(QString::fromUtf8(items::previdenciasql::Suspensao),
                         {{QStringLiteral("id_reinf_processo_suspensao"), escolhido}})
            .value_or(QVariantMap());
    // Fields are named in upper case and the map's keys in lower case, hence the conversion:
    // NUMERO_PROCESSO is read from numero_processo. The row is left unposted so that the amount
    // can still be typed.
    for (const char *coluna : {"NUMERO_PROCESSO", "DESCRICAO_TIPO_PROCESSO", "CODIGO_SUSPENSAO",
                               "DESCRICAO_INDICATIVO_SUSPENSAO", "DATA_DECISAO"})
        db::column(q, coluna).setValue(s.value(QString::fromLatin1(coluna).toLower()));
}

void TF_Nota_Entrada_Detalhe_Item_Processos::b_exc_obj_custo_empenhoClick()
{
    db::Query &q = *qryItemProcesso;
    // An empty list has no row to delete. A deletion is written at once by the after-delete
    // handler.
    if (q.isActive() && !q.isEmpty())
        q.deleteRecord();
    grdProcessosItemEntradaDBTableView1->tableView()->setFocus();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::qryItemProcessoAfterInsert(db::Query &q)
{
    // The key is drawn when the row is appended, before the lookup opens.
    db::column(q, "ID_ITEM_ENTRADA_PROCESSO")
        .setAsFloat(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_ITEM_ENTRADA_PROCESSO")));
    // Item and kind are the same values FormShow filters by, so a new row belongs to the list
    // being shown.
    db::column(q, "SEQUENCIAL_ITEM_ENTRADA").setAsFloat(FSequencialItemEntrada);
    db::column(q, "TIPO").setAsString(FTipo);
}

void TF_Nota_Entrada_Detalhe_Item_Processos::qryItemProcessoBeforePost(db::Query &q)
{
    const db::Field &valor = db::column(q, "VALOR");
    // Empty, zero and negative amounts all count as missing. The amount is demanded only once a
    // proceeding is chosen: with a number filled in, 0 is refused and 0.01 passes.
    const bool semValor = valor.isNull() || valor.asFloat() <= 0;
    if (semValor && !db::column(q, "NUMERO_PROCESSO").asString().isEmpty())
        ui::refuse(ui::MessageKind::Error, QStringLiteral("O valor retido não foi informado"));
}

void TF_Nota_Entrada_Detalhe_Item_Processos::qryItemProcessoAfterPost(db::Query &q)
{
    // Without this the posted row would remain only in the query's cache.
    q.writePendingNow();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::qryItemProcessoAfterDelete(db::Query &q)
{
    q.writePendingNow();
}
