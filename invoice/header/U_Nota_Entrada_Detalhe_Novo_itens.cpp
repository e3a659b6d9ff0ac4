// The items tab of the unified header: adding an item, a new item's defaults and the item
// dataset's display formats.

#include "U_Nota_Entrada_Detalhe_Novo.h"
#include "headersql.h"
#include "subformservices.h"

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <shell/U_NORVA.h>

#include <initializer_list>

namespace {

// Writes a numeric 0 into each named field of q's current row, which must already be in insert or
// edit. Amounts, rates and 0/1 flags go through the same call, so a flag starts as off.
void setZero(db::Query &q, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        q.fieldByName(QLatin1String(name)).setAsFloat(0);
}

// Changes only how the fields are shown; the stored values keep their full precision.
void setFormat(db::Query &q, const QString &format, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        q.fieldByName(QLatin1String(name)).setDisplayFormat(format);
}

} // namespace

// The order matters: the document is saved, the item rows are made sure to be open, the editor
// works on the new row, and only then are the controls and the rows brought up to date.
void TF_Nota_Entrada_Detalhe_Novo::b_add_itemClick()
{
    // The button's state is tested here too, so a call that does not come from the button adds
    // nothing while it is disabled.
    if (!b_add_item->isEnabled())
        return;
    // The document exists in the database before its first item is written.
    saveAndEdit();
    // The document's save may leave the item rows closed; the new row needs them open.
    if (!Q_Item_Entrada->isActive())
        reabreItens();
    // Without sub-forms or without an item editor no row is added, yet the two refresh steps below
    // still run.
    if (header::ItemServices *item = m_subForms ? m_subForms->item() : nullptr)
        item->editor()->NovoRegistro(Q_Item_Entrada);
    // The document may have gained its first item, so the header's controls are evaluated again
    // before the rows are reread.
    habilitaDesabilitaCampos();
    reopenByKey(Q_Item_Entrada);
}

// Fills the new row in numbered steps from three sources: the document's current row, its entry
// category and the document's last item. The fields zeroed in step 4 are not set in any other
// step, so that list overwrites no value found elsewhere; keep it so when adding a name.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterInsert(db::Query &q)
{
    // Needs the browse's document dataset on the right row: the category and the import flag are
    // read from it.
    db::Query *nota = m_browse.notaEntrada();
    auto documento = [nota](const char *name) -> db::Field & {
        return nota->fieldByName(QLatin1String(name));
    };
    auto field = [&q](const char *name) -> db::Field & {
        return q.fieldByName(QLatin1String(name));
    };
    // May be null. The row then still gets its defaults, and only the work on the editor's
    // controls is skipped.
    header::ItemServices *item = m_subForms ? m_subForms->item() : nullptr;
    // The same key serves as the query's parameter, as the item's link to its document and as the
    // filter for the last item.
    const QVariant chave = documentKey();
    const QVariant categoria = documento("SEQUENCIAL_CATEGORIA_ENTRADA").value();
    // 1
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(chave);
    // A new item still has to be given its material, so the field is unlocked here.
    field("CODIGO_MATERIAL").setReadOnly(false);
    if (item) {
        item->b_fornecedor->setEnabled(true);
        item->DBEdit11->setEnabled(true);
        item->b_almoxarifado->setEnabled(true);
    }
    // 2
    const auto creditos =
        q.database().optionalRow(QString::fromUtf8(header::sql::CreditosCategoria),
                                 {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
    // The fallback of 1 for ICMS and 0 for IPI applies only when the category gives no row. When a
    // row is found, its two columns are copied as they are, even if one is null.
    if (creditos) {
        field("CREDITA_IPI").setValue(creditos->value(QStringLiteral("credita_ipi")));
        field("CREDITA_ICMS").setValue(creditos->value(QStringLiteral("credita_icms")));
    } else {
        field("CREDITA_ICMS").setAsFloat(1);
        field("CREDITA_IPI").setAsFloat(0);
    }
    // 3
    field("CREDITA_PIS").setAsFloat(0);
    // PIS and COFINS credits start at 0 whatever the category says, unlike ICMS and IPI above.
    field("CREDITA_COFINS").setAsFloat(0);
    field("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
    // The key is drawn at insertion, not at post, so the row has its identity while it is being
    // edited.
    field("SEQUENCIAL_ITEM_ENTRADA")
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_item_entrada")));
    // 4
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
                "ALIQUOTA_DESONERACAO",
                "VALOR_DESONERACAO",
                "LIBERA_VALOR_DESONERACAO1",
                "VALOR_ICMS_DESTACADO_NFE",
                "ALIQUOTA_ESTADO_ORIGEM",
                "VALOR_DIFERENCIAL_ALIQUOTA",
                "PREV_POSSUI_CONTRIBUICAO"});
    // 5
    field("CALCULAR_DEPRECIACAO").setAsFloat(1);
    field("TPVIA_TRANSPORTE_INTERMEDIARIO").setAsFloat(1);
    field("IMPORT_TIPO_INTERMEDIADOR").setAsFloat(1);
    // Comes from the category through its own lookup, since the credit query of step 2 is read
    // only for IPI and ICMS.
    field("CREDITA_DIFERENCIAL_ALIQUOTA")
        .setValue(BuscaValor(QStringLiteral("NORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                             QStringLiteral("CREDITA_DIFERENCIAL_ALIQUOTA"),
                             QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), categoria));
    // 6
    if (documento("importacao").asFloat() == 1) {
        // Field and radio group are set together so that the editor shows what the row holds. On a
        // document that is not an import the field is left untouched.
        field("TIPO_DI").setAsFloat(0);
        if (item)
            item->cxDBRadioGroup2->setItemIndex(0);
    }
    // 7
    const auto ultimo =
        q.database().optionalRow(QString::fromUtf8(header::sql::UltimoItem),
                                 {{QStringLiteral("sequencial_nota_entrada"), chave}});
    // The first item of a document has no predecessor, so both fields below stay unset.
    if (ultimo) {
        const QVariant cfop = ultimo->value(QStringLiteral("codigo_natureza_operacao"));
        // A null is not copied, so a last item without the code leaves the new one as it was.
        if (!cfop.isNull()) {
            field("CODIGO_NATUREZA_OPERACAO").setValue(cfop);
            // Assigning the field does not move the focus, so the control's exit handler is called
            // by hand. The field must be set first for the handler to see the copied code.
            if (item)
                item->DBEdit18Exit(item->DBEdit18);
        }
        const QVariant st = ultimo->value(QStringLiteral("codigo_situacao_tributaria"));
        // Assigned after the exit handler has run, so the last item's value wins over anything set
        // there.
        if (!st.isNull())
            field("CODIGO_SITUACAO_TRIBUTARIA").setAsString(st.toString());
    }
    // 8
    field("SITUACAO_TRIBUTARIA_PIS").setAsString(QStringLiteral("72"));
    // Both are fixed starting values and are not taken from the last item, even when there is one.
    field("SITUACAO_TRIBUTARIA_COFINS").setAsString(QStringLiteral("72"));
    db::Query *config = m_browse.configNorva();
    // The dataset must exist, be open and hold a row before the country is read. If any test
    // fails, the IPI situation is left unset; the value is text, which keeps its leading zeros.
    if (config && config->isActive() && !config->isEmpty() &&
        config->fieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).asFloat() == 5860)
        field("SITUACAO_TRIBUTARIA_IPI").setAsString(QStringLiteral("003"));
    // 9
    if (item) {
        // Read-only, enabled and colour are set together, because an earlier row may have left the
        // control locked.
        item->DBEdit1->setReadOnly(false);
        item->DBEdit1->setEnabled(true);
        item->DBEdit1->setColor(ui::clWindow);
        item->b_fornecedor->setEnabled(true);
        const QStringList tipos = item->rgTipoIntermediador->items();
        // The index is checked against the list because nothing may be selected. With index -1 the
        // caption becomes empty, matches neither text below and the intermediary control is
        // hidden.
        const int i = item->rgTipoIntermediador->itemIndex();
        const QString tipo = i >= 0 && i < tipos.size() ? tipos.at(i) : QString();
        // The choice is recognised by its caption, so rewording an item of the radio group
        // requires the same change here.
        const bool intermediador = tipo == QStringLiteral("Importação por conta e ordem") ||
                                   tipo == QStringLiteral("Importação por encomenda");
        if (item->DBIntermediador)
            item->DBIntermediador->setVisible(intermediador);
    }
}

// Formats are grouped by number of decimals; a field belongs in one list only, as a later call
// would replace its format.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterOpen(db::Query &q)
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
    // Unit values show seven decimals, because rounding them to two would hide digits that count
    // once multiplied by the quantity.
    setFormat(q, QStringLiteral("###,##0.0000000"), {"VALOR_UNITARIO"});
    setFormat(q, QStringLiteral(",0.0000000"), {"VALOR_UNITARIO_ITEM"});
    setFormat(q, QStringLiteral("###,##0.000000"), {"CUSTO_MEDIO"});
    setFormat(q, QStringLiteral(",0.00"),
              {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "TAXA_DEPRECIACAO_BEM",
               "VALOR_ORIGINAL_CIAP_BEM"});
    setFormat(q, QStringLiteral(",0.000"), {"VALOR_BASE_CIAP_BEM"});
    // This pattern has no thousands separator, which the rates listed here do not need.
    setFormat(q, QStringLiteral("#0.00"),
              {"ALIQUOTA_ICMS_ST", "CREDITO_PRESUMIDO_PIS_COFINS", "ALIQUOTA_ICMS_INTERNO",
               "ALIQUOTA_ISS", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO",
               "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
               "IMPORT_VALOR_ADICIONAL_RENOV", "DIFAL_ALIQUOTA_ICMS_DESTINO",
               "DIFAL_PERCENTUAL_PARTILHA", "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
               "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_PERCENTUAL_POBREZA", "ALIQUOTA_DESONERACAO",
               "ALIQUOTA_ESTADO_ORIGEM"});
    // These two rates show four decimals instead of two: 1.65 appears with the digits 1.6500.
    setFormat(q, QStringLiteral("#0.0000"),
              {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"});
    // An empty dataset counts as having no composition, and the field is not read then.
    const bool composicao =
        !q.isEmpty() && q.fieldByName(QStringLiteral("POSSUI_COMPOSICAO")).asFloat() != 0;
    // The format belongs to the field and not to a row, and is chosen at opening from the row
    // current at that moment. A quantity of 12 shows two decimals with a composition and none
    // without.
    q.fieldByName(QStringLiteral("QUANTIDADE_CAIXA"))
        .setDisplayFormat(composicao ? QStringLiteral(",0.00") : QStringLiteral(",0"));
}
