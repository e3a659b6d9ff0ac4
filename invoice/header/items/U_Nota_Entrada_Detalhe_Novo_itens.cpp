// The items tab of the unified header: adding, changing, selecting, deleting and searching
// items, a new item's defaults, the item dataset's display formats and what a posted or deleted
// item does to the document.

#include "itemeventssql.h"
#include "itemsroom.h"
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>

#include <framework/filters/titlesort.h>
#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/editorcycle.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/text/formats.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QDateTime>
#include <QKeySequence>
#include <QRegularExpression>
#include <QScopeGuard>

#include <initializer_list>

namespace {

void setZero(db::Query &q, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        q.fieldByName(QLatin1String(name)).setAsFloat(0);
}

void setFormat(db::Query &q, const QString &format, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        q.fieldByName(QLatin1String(name)).setDisplayFormat(format);
}

/// Whether the serial list must be read again after the item's write: it shows another item (or
/// none yet), or the write may have generated the item's assets (the trigger on the item does only
/// for an item with a first asset code).
bool seriesPodemTerMudado(db::Query &series, const db::Query &item)
{
    const QVariant mostrado = series.paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
    const QVariant chave = db::column(item, "SEQUENCIAL_ITEM_ENTRADA").value();
    if (!series.isActive() || mostrado.isNull() || chave.isNull() ||
        mostrado.toDouble() != chave.toDouble())
        return true;
    const db::Field *primeiroBem = item.findField(QStringLiteral("CODIGO_BEM_INICIAL"));
    return !primeiroBem || !primeiroBem->isNull();
}

} // namespace

void header::ItemsRoom::b_add_itemClick()
{
    if (!b_add_item->isEnabled())
        return;
    // The document exists in the database before its first item is written.
    saveAndEdit();
    // The document's save may leave the item rows closed; the new row needs them open.
    if (!Q_Item_Entrada->isActive())
        reabreItens();
    if (header::ItemServices *item = itemServices())
        item->editor()->NovoRegistro(Q_Item_Entrada);
    habilitaDesabilitaCampos();
    reopenByKey(Q_Item_Entrada);
}

void header::ItemsRoom::Q_Item_EntradaAfterInsert(db::Query &q)
{
    db::Query *nota = browseContext()->notaEntrada();
    header::ItemServices *item = itemServices();
    const QVariant chave = documentKey();
    const QVariant categoria = db::column(*nota, "SEQUENCIAL_CATEGORIA_ENTRADA").value();
    // The material may be typed in a new item.
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(chave);
    db::column(q, "CODIGO_MATERIAL").setReadOnly(false);
    if (item) {
        item->b_fornecedor->setEnabled(true);
        item->DBEdit11->setEnabled(true);
        item->b_almoxarifado->setEnabled(true);
    }
    // The credits the category grants.
    const auto creditos =
        q.database().optionalRow(QString::fromUtf8(header::sql::CreditosCategoria),
                                 {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
    if (creditos) {
        db::column(q, "CREDITA_IPI").setValue(creditos->value(QStringLiteral("credita_ipi")));
        db::column(q, "CREDITA_ICMS").setValue(creditos->value(QStringLiteral("credita_icms")));
    } else {
        db::column(q, "CREDITA_ICMS").setAsFloat(1);
        db::column(q, "CREDITA_IPI").setAsFloat(0);
    }
    // The keys of the new item.
    db::column(q, "CREDITA_PIS").setAsFloat(0);
    db::column(q, "CREDITA_COFINS").setAsFloat(0);
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
    db::column(q, "SEQUENCIAL_ITEM_ENTRADA")
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_item_entrada")));
    // Values start at zero.
    setZero(q, {"VALOR_UNITARIO_ITEM",
                "PERCENTUAL_DESCONTO_ITEM",
                "VALOR_DESCONTO_ITEM",
                "VALOR_MERCADORIA",
                "APLICACAO_DIRETA",
                "VALOR_BASE_DEPRECIACAO_BEM",
                "VIDA_UTIL_BEM",
                "TAXA_DEPRECIACAO_BEM",
                "VALOR_DEPRECIACAO_ACUMULADA",
                "VALOR_BASE_CIAP_BEM",
                "VALOR_ORIGINAL_CIAP_BEM",
                "GERAR_CIAP_BEM",
                "CREDITA_ICMS_ST",
                "BASE_CALCULO_ICMS_ST",
                "ALIQUOTA_ICMS_ST",
                "ALIQUOTA_REDUCAO_ICMS_ST",
                "VALOR_ICMS_ST",
                "DESPESAS_ACESSORIAS",
                "TRIBUTACAO_ALTERADA_MANUAL",
                "ALIQUOTA_PERCENTUAL_PIS",
                "ALIQUOTA_PERCENTUAL_COFINS",
                "CREDITO_PRESUMIDO_PIS_COFINS",
                "VALOR_PIS_NFE",
                "VALOR_COFINS_NFE",
                "BASE_CALCULO_PIS",
                "BASE_CALCULO_COFINS",
                "VALOR_ISS",
                "ALIQUOTA_ISS",
                "BASE_CALCULO_ISS",
                "BASE_CALCULO_IMPORTACAO",
                "VALOR_IMPOSTO_IMPORTACAO",
                "DESPESAS_ADUANEIRAS",
                "IOF",
                "DESTACA_IPI_BASE_CALCULO_ICMS",
                "DESCONTO_NOTA",
                "VALOR_ICMS_ST_RETIDO",
                "IMPRIME_OBS_LIVROS",
                "IMPORT_VALOR_ADICIONAL_RENOV",
                "NAO_CONSIDERA_DESCONTO",
                "LIBERADO_VALOR_ICMS_NFE1",
                "LIBERADO_VALOR_IPI_NFE1",
                "LIBERADO_VALOR_PIS_NFE1",
                "LIBERADO_VALOR_COFINS_NFE1",
                "LIBERADO_VALOR_ISS1",
                "LIBERA_RETENCAO_PRINCIPAL",
                "LIBERA_RETENCAO_ADICIONAL",
                "BASE_DIFERENCIAL_ALIQUOTA",
                "LIBERA_BASE_DIF_ALIQUOTA",
                "ICMS_DIFERIDO",
                "VALOR_ICMS_DESTACADO_NFE",
                "ALIQUOTA_ESTADO_ORIGEM",
                "VALOR_DIFERENCIAL_ALIQUOTA",
                "PREV_POSSUI_CONTRIBUICAO"});
    if (policy().itemHasIcmsRelief())
        setZero(q, {"ALIQUOTA_DESONERACAO", "VALOR_DESONERACAO", "LIBERA_VALOR_DESONERACAO1"});
    // Defaults: depreciation, intermediary and the category's DIFAL credit.
    db::column(q, "CALCULAR_DEPRECIACAO").setAsFloat(1);
    db::column(q, "TPVIA_TRANSPORTE_INTERMEDIARIO").setAsFloat(1);
    db::column(q, "IMPORT_TIPO_INTERMEDIADOR").setAsFloat(1);
    db::column(q, "CREDITA_DIFERENCIAL_ALIQUOTA")
        .setValue(BuscaValor(QStringLiteral("NORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                             QStringLiteral("CREDITA_DIFERENCIAL_ALIQUOTA"),
                             QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), categoria));
    // An import's item starts without its DI type.
    if (db::column(*nota, "importacao").asFloat() == 1) {
        db::column(q, "TIPO_DI").setAsFloat(0);
        if (item)
            item->cxDBRadioGroup2->setItemIndex(0);
    }
    // The last item's CFOP and situations carry over.
    const auto ultimo =
        q.database().optionalRow(QString::fromUtf8(header::sql::UltimoItem),
                                 {{QStringLiteral("sequencial_nota_entrada"), chave}});
    if (ultimo) {
        const QVariant cfop = ultimo->value(QStringLiteral("codigo_natureza_operacao"));
        if (!cfop.isNull()) {
            db::column(q, "CODIGO_NATUREZA_OPERACAO").setValue(cfop);
            // A refused CFOP ends the insertion: the row goes again, so that no row is left in
            // insert without its editor.
            if (item)
                try {
                    item->DBEdit18Exit(item->DBEdit18);
                } catch (const db::Abort &) {
                    q.cancel();
                    throw;
                }
        }
        const QVariant st = ultimo->value(QStringLiteral("codigo_situacao_tributaria"));
        if (!st.isNull())
            db::column(q, "CODIGO_SITUACAO_TRIBUTARIA").setAsString(st.toString());
    }
    // PIS and COFINS situations, by the company's country.
    const QString pisCofins = policy().newItemPisCofinsSituation();
    db::column(q, "SITUACAO_TRIBUTARIA_PIS").setAsString(pisCofins);
    db::column(q, "SITUACAO_TRIBUTARIA_COFINS").setAsString(pisCofins);
    db::Query *config = browseContext()->configNorva();
    if (config && config->isActive() && !config->isEmpty() &&
        config->fieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).asFloat() == 5860)
        db::column(q, "SITUACAO_TRIBUTARIA_IPI").setAsString(QStringLiteral("003"));
    // The item editor's fields open for typing.
    if (item) {
        item->DBEdit1->setReadOnly(false);
        item->DBEdit1->setEnabled(true);
        item->DBEdit1->setColor(ui::clWindow);
        item->b_fornecedor->setEnabled(true);
        // the new row's intermediary type (2: on account and order, 3: by order)
        const double tipo = db::column(q, "IMPORT_TIPO_INTERMEDIADOR").asFloat();
        const bool intermediador = tipo == 2 || tipo == 3;
        for (QWidget *w :
             std::initializer_list<QWidget *>{item->lbIntermediador, item->DBIntermediador,
                                              item->b_Intermediador, item->DBTxtIntermediador})
            if (w)
                w->setVisible(intermediador);
    }
}

void header::ItemsRoom::Q_Item_EntradaAfterOpen(db::Query &q)
{
    setFormat(q, QStringLiteral("###,###,##0.00"),
              {"VALOR_TOTAL",
               "I.VALOR_TOTAL",
               "VALOR_IPI",
               "VALOR_MERCADORIA",
               "ICMS",
               "IPI",
               "PERCENTUAL_DESCONTO",
               "PERCENTUAL_ACRESCIMO",
               "VALOR_DESCONTO",
               "VALOR_ACRESCIMO",
               "VALOR_BASE_DEPRECIACAO_BEM",
               "VALOR_DEPRECIACAO_ACUMULADA",
               "BASE_CALCULO_ICMS_ST",
               "VALOR_ICMS_ST",
               "VALOR_ICMS_NFE",
               "BASE_CALCULO_ICMS",
               "DIFERENCIAL_ALIQUOTA",
               "VALOR_FRETE",
               "VALOR_IPI_NFE",
               "BASE_CALCULO_IPI",
               "BASE_CALCULO_PIS",
               "BASE_CALCULO_COFINS",
               "VALOR_PIS_NFE",
               "VALOR_COFINS_NFE",
               "BASE_CALCULO_ISS",
               "VALOR_ISS",
               "DESPESAS_ACESSORIAS",
               "DESPESAS_ADUANEIRAS",
               "IOF",
               "BASE_CALCULO_IMPORTACAO",
               "VALOR_IMPOSTO_IMPORTACAO",
               "BASE_CALCULO_ICMS_ST_RETIDO",
               "DESCONTO_NOTA",
               "VALOR_ICMS_ST_RETIDO",
               "IMPRIME_OBS_VALOR_ICMS",
               "IMPRIME_OBS_BASE_CALCULO_ICMS",
               "DIFAL_BASE_ICMS_DESTINO",
               "DIFAL_VALOR_ICMS_INICIO",
               "DIFAL_VALOR_ICMS_DESTINO",
               "DIFAL_VALOR_COMBATE_POBREZA",
               "BASE_DIFERENCIAL_ALIQUOTA",
               "VALOR_DESONERACAO",
               "VALOR_ICMS_DESTACADO_NFE",
               "VALOR_DIFERENCIAL_ALIQUOTA"});
    setFormat(q, QStringLiteral("###,###,##0.0000"),
              {"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS", "ALIQUOTA_REDUCAO_ICMS_ST"});
    setFormat(q, QStringLiteral(",0.0000"), {"QUANTIDADE_UND", "ICMS_DIFERIDO"});
    setFormat(q, QStringLiteral("###,##0.0000000"), {"VALOR_UNITARIO"});
    setFormat(q, QStringLiteral(",0.0000000"), {"VALOR_UNITARIO_ITEM"});
    setFormat(q, QStringLiteral("###,##0.000000"), {"CUSTO_MEDIO"});
    setFormat(q, QStringLiteral(",0.00"),
              {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "TAXA_DEPRECIACAO_BEM",
               "VALOR_ORIGINAL_CIAP_BEM"});
    setFormat(q, QStringLiteral(",0.000"), {"VALOR_BASE_CIAP_BEM"});
    // the social-security withholding page
    setFormat(q, QStringLiteral(",0.00"),
              {"PREV_BASE_CALCULO", "PREV_RETENCAO_PRINCIPAL", "PREV_RETENCAO_SUBCONTRATADO",
               "PREV_VALOR_PROCESSO_PRINCIPAL", "PREV_TOTAL_PRINCIPAL", "PREV_BASE_15_ANOS",
               "PREV_BASE_20_ANOS", "PREV_BASE_25_ANOS", "PREV_RETENCAO_ADICIONAL",
               "PREV_VALOR_PROCESSO_ADICIONAL", "PREV_TOTAL_ADICIONAL", "PREV_TOTAL_GERAL"});
    setFormat(q, QStringLiteral(",0.00 %"),
              {"PREV_ALIQUOTA", "PREV_ALIQUOTA_15_ANOS", "PREV_ALIQUOTA_20_ANOS",
               "PREV_ALIQUOTA_25_ANOS"});
    setFormat(q, QStringLiteral("#0.00"),
              {"ALIQUOTA_ICMS_ST", "CREDITO_PRESUMIDO_PIS_COFINS", "ALIQUOTA_ICMS_INTERNO",
               "ALIQUOTA_ISS", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO",
               "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
               "IMPORT_VALOR_ADICIONAL_RENOV", "DIFAL_ALIQUOTA_ICMS_DESTINO",
               "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
               "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_PERCENTUAL_POBREZA", "ALIQUOTA_DESONERACAO",
               "ALIQUOTA_ESTADO_ORIGEM"});
    setFormat(q, QStringLiteral("#0.0000"),
              {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"});
    const bool composicao =
        !q.isEmpty() && q.fieldByName(QStringLiteral("POSSUI_COMPOSICAO")).asFloat() != 0;
    q.fieldByName(QStringLiteral("QUANTIDADE_CAIXA"))
        .setDisplayFormat(composicao ? QStringLiteral(",0.00") : QStringLiteral(",0"));
}

// --- posted and deleted items -------------------------------------------------------------------

void header::ItemsRoom::Q_Item_EntradaBeforeEdit(db::Query &q)
{
    vSelecao = false;
    m_selecionadoAoEditar = q.fieldByName(QStringLiteral("SELECIONADO")).value();
}

void header::ItemsRoom::Q_Item_EntradaBeforeInsert(db::Query &)
{
    vSelecao = false;
    m_selecionadoAoEditar = QVariant();
}

// Compared with the value the edit began with, not with the fetched one, so that a ticked row
// changed in the item editor is still checked, applied and its tax lines regenerated.
bool header::ItemsRoom::soMarcouSelecao(db::Query &q) const
{
    const QVariant selecionado = q.fieldByName(QStringLiteral("SELECIONADO")).value();
    return selecionado.isNull() != m_selecionadoAoEditar.isNull() ||
           (!selecionado.isNull() && selecionado.toDouble() != m_selecionadoAoEditar.toDouble());
}

void header::ItemsRoom::Q_Item_EntradaAfterPost(db::Query &q)
{
    if (policy().itemPostSkipsTicksAndIncomplete()) {
        // The post only recorded a tick in the grid.
        if (soMarcouSelecao(q))
            return;
        // An incomplete item waits in the cache for the item editor's own apply.
        if (db::column(q, "CODIGO_MATERIAL").isNull() ||
            db::column(q, "VALOR_UNITARIO_ITEM").asFloat() <= 0 ||
            db::column(q, "VALOR_MERCADORIA").asFloat() <= 0)
            return;
    }
    header::ItemServices *item = itemServices();
    db::Database &database = q.database();
    db::Query *nota = browseContext()->notaEntrada();
    // The item row, the removal of the automatic lines, the new ones and the document's totals
    // read again after them are one unit; in the item editor's save it is the save's, and a
    // failure leaves the row pending for a retry. Any failure fails it whole, so its statements
    // need no savepoint each.
    db::SaveScope unidade(database);
    {
        db::AllOrNothing inteira(database);
        // The item row.
        q.applyUpdates();
        if (!unidade.isOutermost())
            q.commitUpdatesInUnit(unidade);
        // The discount field is set up again.
        if (item && !ui::ownEnabled(DBEdit8))
            item->configurarCampoDesconto(0, 0, QStringLiteral("S"));
        // The document's totals, unless an import's close redoes them once after the last item.
        // Nothing below reads the stored document, so it is saved once, with the sums read
        // again at the end.
        if (!m_notaRefeitaNoFim) {
            copiaSomasParaNota();
            Valor_Total();
        }
        // Buying by grid keeps the material's code locked.
        const bool compraGrade = LeConfiguracao(QStringLiteral("compra_grade")).toInt() == 1;
        if (item) {
            item->DBEdit1->setReadOnly(compraGrade);
            item->b_fornecedor->setEnabled(!compraGrade);
        }
        // The cost date is typed only from the cost system's start.
        const QVariant inicioCusto = LeConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
        const db::Field &entrada = nota->fieldByName(QStringLiteral("Data_Entrada"));
        DBDateEdit1->setEnabled(inicioCusto.isNull() || entrada.isNull() ||
                                inicioCusto.toDateTime() <= entrada.asDateTime());
        // The automatic tax lines are rebuilt.
        if (!m_notaRefeitaNoFim) {
            static const QString apaga =
                QString::fromUtf8(header::itemeventssql::ApagaTributacaoAutomatica);
            database.exec(apaga, {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()}});
            runCommittingBlock(header::sql::GeraTributacaoItem);
        }
        // The serial numbers and plates follow the item. The list already shown for this item
        // changes only by the assets the item's write generates, which needs a first asset code.
        if (item && item->Q_SeriePlaca && !item->Q_SeriePlaca->sql().isEmpty() &&
            seriesPodemTerMudado(*item->Q_SeriePlaca, q)) {
            item->Q_SeriePlaca->close();
            item->Q_SeriePlaca->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
                .setValue(db::column(q, "SEQUENCIAL_ITEM_ENTRADA").value());
            item->Q_SeriePlaca->open();
        }
        // The document read again with what the item changed.
        if (!m_notaRefeitaNoFim)
            AtualizaValorNota();
    }
    unidade.commit();
    if (unidade.isOutermost())
        q.commitUpdates();
}

void header::ItemsRoom::refazNotaDosItens()
{
    if (policy().neutral(Routine::refazNotaDosItens))
        return;
    db::Database &database = browseContext()->notaEntrada()->database();
    db::SaveScope unidade(database);
    AtualizaValorNota();
    Valor_Total();
    database.exec(QString::fromUtf8(header::itemeventssql::ApagaTributacaoAutomatica),
                  {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()}});
    runCommittingBlock(header::sql::GeraTributacaoItem);
    unidade.commit();
    AtualizaValorNota();
}

void header::ItemsRoom::Q_Item_EntradaBeforeDelete(db::Query &q)
{
    db::Database &database = q.database();
    const QVariant chaveItem = q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
    // The selection is dropped.
    vSelecao = false;
    // Batches and validity of the item.
    Q_VerificaLoteValidade->close();
    Q_VerificaLoteValidade->paramByName(QStringLiteral("sequencial_item_entrada"))
        .setValue(chaveItem);
    Q_VerificaLoteValidade->open();
    if (!Q_VerificaLoteValidade->isEmpty() &&
        !ui::confirm(QStringLiteral("Atenção!Existem etiquetas impressas para o lote de validade!"
                                    "Se confirmar a exclusão as etiquetas deverão ser "
                                    "substituídas!Deseja continuar?")))
        throw db::Abort();
    // A physical reception's adjustment is deleted with the item, after a question.
    if (database.value(QString::fromUtf8(header::itemeventssql::AjustesRecepcaoFisica),
                       {{QStringLiteral("codigo_material"),
                         q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()},
                        {QStringLiteral("sequencial_nota_entrada"), documentKey()}})
                .toInt() > 0 &&
        !ui::confirm(QStringLiteral("Atenção! Este item possui ajuste de recepção física, e caso "
                                    "seja excluído o ajuste será excluído também. Deseja "
                                    "Continuar?")))
        throw db::Abort();
    // No commit of their own, so that a failing delete of the item keeps them.
    for (const char *sql : {header::itemeventssql::ExcluiAdicoes, header::itemeventssql::ExcluiBens,
                            header::itemeventssql::ExcluiLocalizacoes})
        database.exec(QString::fromUtf8(sql),
                      {{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chaveItem}});
    header::ItemServices *item = itemServices();
    if (item)
        item->excluirCiapItem(chaveItem.toDouble());
    // The discount field gives the item's discount back.
    if (item && !ui::ownEnabled(DBEdit8))
        item->configurarCampoDesconto(
            0, -q.fieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).oldValue().toDouble(),
            QStringLiteral("S"));
}

void header::ItemsRoom::Q_Item_EntradaAfterDelete(db::Query &q)
{
    if (!q.isEmpty())
        return;
    db::Query *nota = browseContext()->notaEntrada();
    ExcluiTitulosDifal(nota->fieldByName(QStringLiteral("Codigo_Empresa")).asFloat(),
                       documentKey().toDouble());
}

void header::ItemsRoom::ExcluiTitulosDifal(double codigo_empresa, double sequencial_nota_entrada)
{
    db::Database &database = Q_Item_Entrada->database();
    const std::optional<QVariantMap> parametro =
        database.optionalRow(QString::fromUtf8(header::itemeventssql::GeraTituloPagarDifal),
                             {{QStringLiteral("codigo_empresa"), codigo_empresa}});
    if (!parametro || parametro->value(QStringLiteral("gerar_titulo_pagar_difal")).toInt() != 1)
        return;
    database.exec(QString::fromUtf8(header::itemeventssql::ExcluiTitulosDifal),
                  {{QStringLiteral("sequencial_nota_entrada"), sequencial_nota_entrada}});
}

void header::ItemsRoom::Q_Item_Entrada_GradeAfterInsert(db::Query &q)
{
    db::column(q, "id_item_entrada_grade")
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_item_entrada_grade")));
    db::column(q, "sequencial_item_entrada")
        .setValue(db::column(*Q_Item_Entrada, "SEQUENCIAL_ITEM_ENTRADA").value());
    setZero(q, {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "quantidade",
                "quantidade_total", "quantidade_total_geral"});
    db::column(q, "tipo").setAsFloat(2);
}

// --- scrolling, selection and the grid ----------------------------------------------------------

void header::ItemsRoom::Q_Item_EntradaBeforeScroll(db::Query &)
{
    if (grd_ItensEntrada && grd_ItensEntrada->groupingColumn())
        grd_ItensEntrada->fullCollapse();
}

void header::ItemsRoom::Q_Item_EntradaAfterScroll(db::Query &q)
{
    if (vSelecao)
        return;
    header::ItemServices *item = itemServices();
    const db::Field *fornecedor = q.findField(QStringLiteral("Codigo_Material_Fornecedor"));
    // the re-posts of every item show the code of the row they end on, once
    if (item && item->Edit1 && !m_notaRefeitaNoFim)
        item->Edit1->setText(fornecedor && !q.isEmpty() ? fornecedor->asString() : QString());
    exibeHistoricoOrdemCompra();
}

void header::ItemsRoom::DS_Item_EntradaStateChange()
{
    if (!view_ItensEntradaSELECIONADO)
        return;
    const db::DataSetState estado = Q_Item_Entrada->state();
    view_ItensEntradaSELECIONADO->setReadOnly(estado == db::DataSetState::Edit ||
                                              estado == db::DataSetState::Insert);
}

int header::ItemsRoom::QuantidadeItensSelecionados()
{
    int selecionados = 0;
    for (int i = 0; i < grd_ItensEntrada->displayedRecordCount(); ++i) {
        const QVariant v = grd_ItensEntrada->displayedValue(
            grd_ItensEntrada->displayedRecordIndex(i), QStringLiteral("SELECIONADO"));
        if (!v.isNull() && v.toDouble() == 1)
            ++selecionados;
    }
    return selecionados;
}

// --- the items tab's buttons --------------------------------------------------------------------

void header::ItemsRoom::b_modifica_itemClick()
{
    if (!ui::ownEnabled(b_modifica_item))
        return;
    // Nothing to modify without an item.
    if (!Q_Item_Entrada->isActive() || Q_Item_Entrada->isEmpty())
        return;
    header::ItemServices *item = itemServices();
    // The material of an existing item cannot change.
    if (item) {
        item->b_almoxarifado->setEnabled(true);
        item->DBEdit11->setEnabled(true);
        item->b_fornecedor->setEnabled(false);
    }
    Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setReadOnly(true);
    const bool lista = policy().itemListSelectsRows();
    if (!lista)
        importacao().FechamentoViaImportacao = false;
    // The rows selected in the list, visited in list order: the editor opens on the last one.
    QVariantList selecionados;
    if (lista)
        for (const db::Bookmark &b : DBGrid3->selectedRows()) {
            Q_Item_Entrada->gotoBookmark(b);
            selecionados << db::column(*Q_Item_Entrada, "SEQUENCIAL_ITEM_ENTRADA").value();
        }
    // The item editor opens on the row.
    if (item)
        item->editor()->AlteraRegistro(Q_Item_Entrada);
    reopenByKey(Q_Item_Entrada);
    // The list ends on the first selected row.
    if (!selecionados.isEmpty())
        Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), selecionados.first());
}

void header::ItemsRoom::b_exclui_itemClick()
{
    if (!ui::ownEnabled(b_exclui_item) || !Q_Item_Entrada->isActive() || Q_Item_Entrada->isEmpty())
        return;
    if (policy().itemListSelectsRows()) {
        excluiItensDaLista();
        return;
    }
    db::Query &q = *Q_Item_Entrada;
    // The items of an imported document are deleted all together.
    if (browseContext()->notaEntrada()->fieldByName(QStringLiteral("IMPORTADA")).asInteger() == 1 &&
        QuantidadeItensSelecionados() != q.recordCount()) {
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! \r\nSelecione Todos os itens para realizar a "
                                  "exclusão.\r\nNão é permitido excluir itens individuais "
                                  "quando a Nota Fiscal for importada por XML"));
    }
    if (QuantidadeItensSelecionados() == 0) {
        ui::showInformation(QStringLiteral("Não há ítens selecionados!"));
        return;
    }
    if (!ui::confirm(QStringLiteral("Deseja excluir todos os registros selecionados?")))
        return;
    const db::ControlsDisabled reativa(q);
    q.first();
    while (!q.eof()) {
        if (q.fieldByName(QStringLiteral("SELECIONADO")).asFloat() != 1) {
            q.next();
            continue;
        }
        // Each row with its dependent rows is one unit: the rows deleted before a refusal or a
        // failure stay deleted, the failing one keeps everything.
        framework::deleteRecord(q, nullptr, [&q] { q.cancelUpdates(); });
    }
}

void header::ItemsRoom::excluiItensDaLista()
{
    db::Query &q = *Q_Item_Entrada;
    const bool importada =
        db::column(*browseContext()->notaEntrada(), "IMPORTADA").asInteger() == 1;
    const QList<db::Bookmark> selecionados = DBGrid3->selectedRows();
    // The items of an imported document are deleted all together.
    if (importada && selecionados.size() != q.recordCount())
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! \r\nSelecione Todos os itens para realizar a "
                                  "exclusão.\r\nNão é permitido excluir itens individuais "
                                  "quando a Nota Fiscal for importada por XML"));
    if (selecionados.size() < 2) {
        // The editor's delete asks its own question and is one unit.
        if (header::ItemServices *item = itemServices())
            item->editor()->ExcluiRegistro(&q);
    } else if (ui::confirm(QStringLiteral("Deseja excluir todos os registros selecionados?"))) {
        const db::ControlsDisabled reativa(q);
        // From the last to the first; each row with its dependent rows is one unit: the rows
        // deleted before a failure stay deleted, the failing one keeps everything.
        for (auto b = selecionados.crbegin(); b != selecionados.crend(); ++b) {
            q.gotoBookmark(*b);
            framework::deleteRecord(q, nullptr, [&q] { q.cancelUpdates(); });
        }
    }
    // Whatever the answers, the automatic tax lines are made again, in a unit of their own.
    {
        db::Database &database = q.database();
        db::SaveScope unidade(database);
        database.exec(QString::fromUtf8(header::itemeventssql::ApagaTributacaoAutomatica),
                      {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()}});
        runCommittingBlock(header::sql::GeraTributacaoItem);
        unidade.commit();
    }
    reopenByKey(&q);
    if (importada && q.isEmpty())
        ui::showInformation(QStringLiteral("Atenção!\r\nO XML desta Nota Fiscal deverá ser "
                                           "importado novamente para continuar a escrituração do "
                                           "mesmo"));
    AtualizaValorNota();
    Valor_Total();
    reopenByKey(Q_DistribuicaoCusto);
    reopenByKey(Q_Total_Custo);
    habilitaDesabilitaCampos();
}

void header::ItemsRoom::B_SelecionarTodosClick()
{
    if (!ui::ownEnabled(B_SelecionarTodos))
        return;
    // The list back on its first row, drawn once; then every row marked (the list drawn again
    // would drop marks made while it was held).
    {
        const db::ControlsDisabled reativa(*Q_Item_Entrada);
        Q_Item_Entrada->first();
    }
    DBGrid3->selectAllRows();
}

// The item query's subqueries have WHERE and ORDER BY clauses of their own, which the grids'
// general title sort takes for the statement's (and so always fails with "Erro no filtro!"):
// here the statement's last ORDER BY is the one replaced, ascending first, then descending.
void header::ItemsRoom::DBGrid3TitleClick(ui::GridColumn *Column)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!Column || !nome.match(Column->fieldName()).hasMatch())
        return;
    db::Query &q = *Q_Item_Entrada;
    const QString anterior = q.sql().text();
    const qsizetype ordem =
        anterior.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    const QString inicio = ordem >= 0 ? anterior.left(ordem) : anterior + QLatin1Char('\n');
    // A name with a dot is an alias written in quotes; the others are the server's own names.
    const QString coluna = Column->fieldName().contains(QLatin1Char('.'))
                               ? db::Database::quoteName(Column->fieldName())
                               : Column->fieldName();
    const QString crescente = QStringLiteral("ORDER BY ") + coluna + QStringLiteral(" ASC");
    const bool eraCrescente = ordem >= 0 && anterior.mid(ordem).trimmed() == crescente;
    const QString novo =
        inicio +
        (eraCrescente ? QStringLiteral("ORDER BY ") + coluna + QStringLiteral(" DESC") : crescente);
    try {
        framework::reopenWithSql(q, novo);
    } catch (const db::Error &) {
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Erro no filtro!"),
                   [&] { framework::reopenWithSql(q, anterior); });
    }
}

void header::ItemsRoom::wireListaItens()
{
    DBGrid3->setMultiSelect(true);
    DBGrid3->onTitleClick = [this](ui::GridColumn *c) { DBGrid3TitleClick(c); };
    b_exclui_item->setHint(QStringLiteral("Exclui registro "));
    b_exclui_item->onClick = [this] { b_exclui_itemClick(); };
    B_SelecionarTodos->onClick = [this] { B_SelecionarTodosClick(); };
    // The pop-up's items run their buttons' actions.
    PopupMenu4 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu4"));
    Adiciona3 = PopupMenu4->addItem(QStringLiteral("Adiciona3"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Modifica3 = PopupMenu4->addItem(QStringLiteral("Modifica3"), QStringLiteral("Modifica"),
                                    QKeySequence(Qt::Key_Return));
    Exclui3 = PopupMenu4->addItem(QStringLiteral("Exclui3"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu4->addItem(QStringLiteral("N5"), QStringLiteral("-"));
    ui::MenuItem *seleciona =
        PopupMenu4->addItem(QStringLiteral("Seleciona1"), QStringLiteral("Seleciona"));
    Adiciona3->onClick = [this] { b_add_itemClick(); };
    Modifica3->onClick = [this] { b_modifica_itemClick(); };
    Exclui3->onClick = [this] { b_exclui_itemClick(); };
    seleciona->onClick = [this] { B_SelecionarTodosClick(); };
    ui::setPopupMenu(DBGrid3, PopupMenu4);
}

void header::ItemsRoom::cbCampoPesqClick()
{
    edtPesq->clear();
    if (ui::control(edtPesq)->canFocus())
        headerForm()->setActiveControl(edtPesq);
}

void header::ItemsRoom::edtPesqChange()
{
    const QString texto = edtPesq->text();
    if (texto.isEmpty() || !Q_Item_Entrada->isActive())
        return;
    const db::LocateOptions opcoes =
        db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey;
    if (cbCampoPesq->text() == QStringLiteral("Código")) {
        const std::optional<double> codigo = text::parseFloat(texto);
        if (!codigo) {
            edtPesq->clear();
            return;
        }
        Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA;CODIGO_MATERIAL"),
                               QVariantList{documentKey(), *codigo}, opcoes);
    } else if (cbCampoPesq->text() == QStringLiteral("Descrição")) {
        Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA;NOME_MATERIAL"),
                               QVariantList{documentKey(), texto}, opcoes);
    }
}

void header::ItemsRoom::wireItensTab()
{
    // Only the check column takes a click; every other column shows.
    grd_ItensEntrada->setReadOnly(false);
    for (ui::GridColumn *c : grd_ItensEntrada->columns())
        c->setReadOnly(true);
    view_ItensEntradaSELECIONADO =
        grd_ItensEntrada->createColumn(QStringLiteral("view_ItensEntradaSELECIONADO"),
                                       QStringLiteral("SELECIONADO"), QStringLiteral(" "), 20);
    view_ItensEntradaSELECIONADO->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    // The tick is recorded without the item checks and without reacting to the scroll.
    QObject::connect(Q_Item_Entrada, &db::Query::fieldChanged, headerForm(), [this](db::Field *f) {
        if (f && f->fieldName().compare(QLatin1String("SELECIONADO"), Qt::CaseInsensitive) == 0)
            vSelecao = true;
    });
    b_Historico_OC = new ui::SpeedButton(Panel7, QStringLiteral("b_Historico_OC"),
                                         QStringLiteral("Histórico OC"));
    b_Historico_OC->setBounds(664, 4, 90, 22);
    b_Historico_OC->setVisible(false);
    // After the history button's place, which shows only for some items.
    b_MarcarTodos = new ui::SpeedButton(Panel7, QStringLiteral("b_MarcarTodos"),
                                        QStringLiteral("Selecionar Todos"));
    b_MarcarTodos->setHint(QStringLiteral("Selecionar Todos"));
    b_MarcarTodos->setBounds(758, 4, 110, 22);
    b_DesmarcarTodos = new ui::SpeedButton(Panel7, QStringLiteral("b_DesmarcarTodos"),
                                           QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->setHint(QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->setBounds(872, 4, 110, 22);
    b_MarcarTodos->onClick = [this] { b_MarcarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    grd_ItensEntrada->onGroupRowCollapsed = [this](ui::GridTableView *, int) {
        b_Historico_OC->setVisible(false);
    };
    b_add_item->setHint(QStringLiteral("Adiciona registro "));
    b_modifica_item->setHint(QStringLiteral("Modifica registro "));
    b_exclui_item->setHint(QStringLiteral("Exclui registro "));
    b_modifica_item->onClick = [this] { b_modifica_itemClick(); };
    b_exclui_item->onClick = [this] { b_exclui_itemClick(); };
    grd_ItensEntrada->onDblClick = [this] { b_modifica_itemClick(); };
    PopupMenu4 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu4"));
    Adiciona3 = PopupMenu4->addItem(QStringLiteral("Adiciona3"), QStringLiteral("Adiciona"));
    Modifica3 = PopupMenu4->addItem(QStringLiteral("Modifica3"), QStringLiteral("Modifica"));
    Exclui3 = PopupMenu4->addItem(QStringLiteral("Exclui3"), QStringLiteral("Exclui"));
    Adiciona3->onClick = [this] { b_add_itemClick(); };
    Modifica3->onClick = [this] { b_modifica_itemClick(); };
    Exclui3->onClick = [this] { b_exclui_itemClick(); };
    ui::setPopupMenu(grd_ItensEntrada, PopupMenu4);
    wirePesquisaItens();
}

void header::ItemsRoom::wirePesquisaItens()
{
    cbCampoPesq->onChange = [this] { cbCampoPesqClick(); };
    // The field is chosen from the list; keys typed into the box are dropped.
    cbCampoPesq->onKeyPress = [](QObject *, QChar &key) { key = QChar(); };
    edtPesq->onChange = [this] { edtPesqChange(); };
}

// --- ticking every item -------------------------------------------------------------------------

void header::ItemsRoom::b_MarcarTodosClick()
{
    marcaItens(1);
}

void header::ItemsRoom::b_DesmarcarTodosClick()
{
    marcaItens(0);
}

void header::ItemsRoom::marcaItens(int value)
{
    if (policy().neutral(Routine::marcaItens))
        return;
    db::Query &q = *Q_Item_Entrada;
    if (!q.isActive())
        return;
    const db::ControlsDisabled reativa(q);
    const int registro = q.recNo();
    const auto volta = qScopeGuard([&] {
        // A row the walk could not post is left as it was.
        if (q.state() == db::DataSetState::Edit)
            q.cancel();
        if (registro > 0 && registro <= q.recordCount())
            q.setRecNo(registro);
        vSelecao = false;
    });
    // The walk's scrolls are no user's.
    vSelecao = true;
    for (q.first(); !q.eof(); q.next()) {
        db::Field &selecionado = q.fieldByName(QStringLiteral("SELECIONADO"));
        // A row that already holds the value is not posted: an unchanged tick would be taken
        // for an item's change, applied and its tax lines made again.
        if (!selecionado.isNull() && selecionado.asInteger() == value)
            continue;
        q.edit();
        selecionado.setValue(value);
        vSelecao = true;
        q.post();
    }
}
