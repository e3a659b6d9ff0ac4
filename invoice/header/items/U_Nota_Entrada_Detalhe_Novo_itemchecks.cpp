// The item save checks of both headers: what every post of an item row must satisfy, the
// columns it completes before the post, and the routines the item editor and the other screens
// call for the same checks (warehouse, purchase-order emission, fixed tax observation).
#include "itemchecksql.h"
#include "itemimpostos.h"
#include "itemsroom.h"
#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <optional>
#include <tuple>

namespace {

// Shared by the exceptions raised during the import and by the lot difference written to its log,
// so both carry the same text.
const QString multiCteInconsistente = QString::fromUtf8(header::kMultiCteInconsistente);

/// The value of a field with null read as 0 (as the checks compare old and new values).
double ouZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toDouble();
}

/// Gives control of the item editor the focus, first making every page it lies on the active
/// page of its page control.
void focaNoEditor(QWidget *control)
{
    // Refusals without a control to point at pass null, and then the focus stays where it was.
    if (!control)
        return;
    // Climbs from the control to its window. A control on a page nested in another page needs both
    // brought to the front, so the walk does not stop at the first page found.
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<ui::TabSheet *>(w))
            if (ui::PageControl *pages = page->pageControl())
                pages->setActivePage(page);
        if (w->isWindow())
            break;
    }
    // Comes last, because a control on a hidden page cannot take the focus.
    control->setFocus(Qt::OtherFocusReason);
}

/// One run of the checks on the current item row.
class VerificacaoItem
{
public:
    // The item editor may be null: validaDadosImportacao runs without it, while the two BeforePost
    // methods stop with a usage error.
    VerificacaoItem(header::ItemsRoom &h, db::Query &q, header::ItemServices *item)
        : h(h), q(q), item(item)
    {}

    db::Field &f(const char *name) { return q.fieldByName(QLatin1String(name)); }
    db::Field &doc(const char *name) { return h.documento()->fieldByName(QLatin1String(name)); }
    std::optional<QVariantMap> row(const char *sql, const db::Binds &binds)
    {
        return q.database().optionalRow(QString::fromUtf8(sql), binds);
    }
    /// The Multi-CTe import runs the unified header only: the classic checks always show.
    bool multiCte() const
    {
        // Both conditions are needed: the policy of the header in use and the import's running
        // flag. With either one off, refusals are shown to the user.
        return h.policy().itemChecksRaiseForMultiCte() && h.importacao().ImportacaoMultiCTe;
    }
    /// The item is stored: a new item stays new after a failed first save put its row back
    /// into edit. Asked of the database once per save.
    bool gravado()
    {
        // The answer is kept in this object. Q_Item_EntradaBeforePost and BeforePostItemEntrada
        // build an object each, so each keeps its own answer.
        if (!m_gravado) {
            const QVariant chave = f("SEQUENCIAL_ITEM_ENTRADA").value();
            // A null key counts as not stored without a query; a key already given counts as
            // stored only if its row is found.
            m_gravado = !chave.isNull() && row(header::itemchecksql::ItemGravado,
                                               {{QStringLiteral("sequencial_item_entrada"), chave}})
                                               .has_value();
        }
        return *m_gravado;
    }

    /// The refusal's message, the focus on the item editor's control, the silent abort.
    [[noreturn]] void recusa(const QString &mensagem, QWidget *foco = nullptr,
                             ui::MessageKind icone = ui::MessageKind::Error)
    {
        // The focus change is handed over as a callback so that it belongs to the refusal;
        // ui::refuse does not return, which lets callers go on as if the tested condition held.
        ui::refuse(icone, mensagem, [&] { focaNoEditor(foco); });
    }
    /// During a Multi-CTe import the batch records the document as inconsistent instead.
    [[noreturn]] void recusaOuLevanta(const QString &mensagem, QWidget *foco = nullptr,
                                      ui::MessageKind icone = ui::MessageKind::Error)
    {
        // The message and the control are dropped during the import: there the fixed text is
        // raised as an exception and no dialog opens.
        if (multiCte())
            throw shell::Error(multiCteInconsistente);
        recusa(mensagem, foco, icone);
    }

    header::ItemsRoom &h;
    db::Query &q;
    header::ItemServices *item;

private:
    std::optional<bool> m_gravado;
};

} // namespace

// Runs the item's checks in a fixed order and fills derived columns between them. A refusal leaves
// by exception, so the first failed check ends the post and later ones do not run. Several steps
// read what earlier ones wrote: BeforePostItemEntrada settles the CIAP base before the CIAP step
// copies it, and the report step sets quebraPeso before the boxes step reads it.
void header::ItemsRoom::Q_Item_EntradaBeforePost(db::Query &q)
{
    VerificacaoItem v(*this, q, itemServices());
    auto f = [&v](const char *name) -> db::Field & { return v.f(name); };
    header::ItemServices *item = v.item;
    // A tick in the grid, a bulk refresh, or a row without material
    if (policy().itemChecksSkipTicksAndEmptyRows() &&
        (soMarcouSelecao(q) || vSelecao || f("CODIGO_MATERIAL").isNull()))
        return;
    // Asked after the skip above, so a tick or a row without material can still be posted in a
    // header that has no item editor.
    if (!item)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o editor de itens"));
    const QVariant categoriaKey = v.doc("SEQUENCIAL_CATEGORIA_ENTRADA").value();
    // A category not found becomes an empty map, and then flagCategoria gives 0 for its flags
    // instead of failing.
    const QVariantMap categoria =
        v.row(header::itemchecksql::CategoriaItem,
              {{QStringLiteral("sequencial_categoria_entrada"), categoriaKey}})
            .value_or(QVariantMap());
    auto flagCategoria = [&categoria](const char *coluna) {
        // The result map is keyed by lower-case column names, while the callers write them in
        // capitals.
        return categoria.value(QString::fromLatin1(coluna).toLower()).toInt();
    };

    // The category of the item editor.
    item->Q_Categoria->close();
    // The same category key feeds the editor's own dataset. flagQCategoria reads from this one and
    // flagCategoria from the query above, so both must follow the document's current category.
    item->Q_Categoria->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .setValue(categoriaKey);
    item->Q_Categoria->open();
    auto flagQCategoria = [item](const char *coluna) {
        // An empty dataset reads as 0, the same answer flagCategoria gives for a missing category.
        return item->Q_Categoria->isEmpty()
                   ? 0.0
                   : item->Q_Categoria->fieldByName(QLatin1String(coluna)).asFloat();
    };
    // A quantity is demanded when one of the three switches is on and the category is neither a
    // complement nor an ICMS transfer. For example, quantity 0 with Estoque 1 and both flags 0 is
    // refused; with NOTA_COMPLEMENTO 1 it passes.
    if (f("QUANTIDADE_UND").asFloat() <= 0 &&
        (Estoque != 0 || obriga_ordem_compra != 0 || contrato_despesa != 0) &&
        flagQCategoria("NOTA_COMPLEMENTO") == 0 && flagQCategoria("NOTA_TRANSFERENCIA_ICMS") == 0)
        v.recusaOuLevanta(
            QStringLiteral("Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade "
                           "de compra ou o fator de conversão(Cadastro do Material) da unidade de "
                           "medida informada!"),
            item->DBEdit13);

    // The Brazilian taxes
    if (!header::validaImpostosItem(*item, q, *documento(), NFE_transferenciaICMS, v.multiCte()))
        throw db::Abort();

    // The item's assets and CIAP instalments
    if (!item->validaSomaParcelaCIAPBem())
        throw db::Abort();
    // The database is asked rather than the dataset's state, since a row in edit may still be
    // unstored and then needs its assets generated, not updated.
    if (v.gravado())
        item->atualizaDadosBemPatrimonio();
    else
        item->GerarBem();

    // An import's clearance state cannot be abroad.
    if (f("UF_DESEMBARACO").asString() == QLatin1String("EX")) {
        // The import is tested here by hand, before the page change, because recusaOuLevanta would
        // come too late to keep the editor's pages untouched.
        if (v.multiCte())
            throw shell::Error(multiCteInconsistente);
        item->PageControl1->setActivePage(item->TS_Importacao);
        v.recusa(QStringLiteral("UF do desembaraço deve ser diferente de EX!"), item->DBEdit66,
                 ui::MessageKind::Warning);
    }

    // The unit value and the tax situations are computed again.
    item->Valor_Unitario(headerForm());
    item->verifica_situacao(f("CODIGO_SITUACAO_TRIBUTARIA").asString(),
                            f("SITUACAO_TRIBUTARIA_IPI").asString(),
                            f("SITUACAO_TRIBUTARIA_PIS").asString(), false, {});

    // A distribution the category or a direct application asks for must match.
    if ((flagCategoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") == 1 ||
         f("APLICACAO_DIRETA").asFloat() == 1) &&
        !Verifica_RateioItem())
        throw db::Abort();

    // The asset the item is attached to, by its code
    db::Field &agregado = f("CODIGO_AGREGADO");
    // Emptying the code also empties the description and the id, so the item does not stay tied to
    // the asset it had before.
    if (agregado.isNull()) {
        f("DESC_AGREGADO").setAsString(QString());
        f("ID_AGREGADO").clear();
    } else {
        // The code is the user's entry; ID_AGREGADO and the description are derived from it at the
        // post and overwritten when the asset is found.
        item->Q_Bem->close();
        item->Q_Bem->paramByName(QStringLiteral("CODIGO_BEM")).setValue(agregado.value());
        item->Q_Bem->open();
        if (!item->Q_Bem->isEmpty()) {
            f("DESC_AGREGADO")
                .setValue(item->Q_Bem->fieldByName(QStringLiteral("DESCRICAO")).value());
            f("ID_AGREGADO").setValue(item->Q_Bem->fieldByName(QStringLiteral("ID_BEM")).value());
        }
    }

    // An import's data.
    if (flagCategoria("IMPORTACAO") == 1)
        validaDadosImportacao();

    // The average unit cost cannot be negative.
    if (f("VALOR_UNITARIO").asFloat() < 0)
        v.recusaOuLevanta(QStringLiteral("O Custo Médio Unitário não pode ficar negativo!  Por "
                                         "favor, verifique se o o valor de desconto do item não "
                                         "está maior que o Total de Produtos/Serviços!"),
                          nullptr, ui::MessageKind::Warning);

    // The item editor's own checks.
    BeforePostItemEntrada();

    // The return occurrence report
    quebraPeso = 0;
    // quebraPeso was reset just above, so without a requested report it stays 0 and the boxes
    // check below applies in full.
    if (solicita_boletim_ocorrencia == 1) {
        const auto boletim =
            v.row(header::itemchecksql::QuebraPesoBoletim,
                  {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                   {QStringLiteral("codigo_material"), f("CODIGO_MATERIAL").value()}});
        // No row means the material is not on the document's report. The refusal does not return,
        // so the value read below is there.
        if (!boletim)
            v.recusaOuLevanta(QStringLiteral(
                "O Material deverá pertencer ao Boletim de Ocorrência selecionado! "));
        // A value other than 0 lifts the demand for boxes or pieces further down.
        quebraPeso = boletim->value(QStringLiteral("quebra_peso")).toInt();
    }

    // CIAP
    if (f("GERAR_CIAP_BEM").asFloat() != 1) {
        // An item without CIAP must not keep an original value from an earlier entry.
        f("VALOR_ORIGINAL_CIAP_BEM").setAsFloat(0);
    } else if (item->controle_patrimonial == 1) {
        const QString operacao = item->vOperacaoControlePatrimonial;
        if (operacao == QLatin1String("A") || operacao == QLatin1String("R")) {
            // For these two operations the original value is not asked for: it is the base, as
            // BeforePostItemEntrada left it a few steps earlier.
            f("VALOR_ORIGINAL_CIAP_BEM").setValue(f("VALOR_BASE_CIAP_BEM").value());
        } else if (operacao == QLatin1String("T")) {
            // Here the original value is the user's own entry, so 0 counts as not informed.
            if (f("VALOR_ORIGINAL_CIAP_BEM").asFloat() == 0)
                v.recusaOuLevanta(QStringLiteral("Por Favor Informe o Valor Original do CIAP!"));
            // With fewer than 48 instalments the original must exceed the base. For example, 36
            // instalments with base 1000 and original 1000 are refused, while original 1200
            // passes; with 48 instalments the two are not compared.
            if (f("NUMERO_PARCELA_CIAP_BEM").asFloat() < 48 &&
                f("VALOR_BASE_CIAP_BEM").asFloat() >= f("VALOR_ORIGINAL_CIAP_BEM").asFloat()) {
                // Zeroed before the refusal, so the next attempt falls into the test above until a
                // new original value is entered.
                f("VALOR_ORIGINAL_CIAP_BEM").setAsFloat(0);
                v.recusaOuLevanta(QStringLiteral(
                    "O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a "
                    "Quantidade de Parcelas é menor que 48. Por Favor Verifique!"));
            }
        }
    }

    // The supplier's ICMS in the books' observation
    if (f("IMPRIME_OBS_LIVROS").asFloat() == 1 &&
        (f("IMPRIME_OBS_CST_ICMS_NOTA").isNull() || f("IMPRIME_OBS_ALIQUOTA_ICMS").isNull() ||
         f("IMPRIME_OBS_ALIQUOTA_REDUCAO").isNull() ||
         f("IMPRIME_OBS_BASE_CALCULO_ICMS").isNull() || f("IMPRIME_OBS_VALOR_ICMS").isNull()))
        v.recusa(QStringLiteral("Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório "
                                "preencher os campos referente ao ICMS da nota do fornecedor!"));

    // Boxes / pieces
    bool caixas = quebraPeso == 0 && utilizaQuantidadeCaixa == 1;
    // With this switch on, boxes are demanded only if the reopened Q_ItemPedidoBO has a row; with
    // it off, the first condition alone decides.
    if (caixas && vInformarQtdeAuxMovEstoque == 1) {
        reopenByKey(Q_ItemPedidoBO);
        caixas = !Q_ItemPedidoBO->isEmpty();
    }
    // For example, quebraPeso 0 and utilizaQuantidadeCaixa 1 with a quantity of 0 are refused;
    // quebraPeso 1 lets the same quantity through. The message depends on whether a report is
    // requested.
    if (caixas && f("QUANTIDADE_CAIXA").asFloat() <= 0)
        v.recusa(
            solicita_boletim_ocorrencia == 1
                ? QStringLiteral("Não é permitido informar \"Quantidade Caixas / Peças\" "
                                 "igual a zero se o Motivo da Devolução informado neste Item "
                                 "do B.O. não estiver configurado como Quebra de Peso! ")
                : QStringLiteral(
                      "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!"));

    // The warehouse must suit the company and the material.
    const double codigoEmpresa =
        policy().warehouseOfTheRowsCompany()
            ? f("CODIGO_EMPRESA").asFloat()
            : browseContext()->empresa()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    // Returns the warehouse's name, and an empty name means it was not accepted. The name is then
    // written to the row, so it matches the code being posted.
    const QString almoxarifado = ValidaAlmoxarifado(f("CODIGO_ALMOXARIFADO").asFloat(),
                                                    codigoEmpresa, f("CODIGO_MATERIAL").asFloat());
    if (almoxarifado.isEmpty())
        throw db::Abort();
    f("NOME_ALMOXARIFADO").setAsString(almoxarifado);

    // The import intermediary
    // (2: on account and order, 3: by order)
    const double tipo = f("IMPORT_TIPO_INTERMEDIADOR").asFloat();
    // For example, type 2 without an intermediary stops the post, while type 1 goes on without
    // one.
    if ((tipo == 2 || tipo == 3) && f("IMPORT_ID_ENTIDADE_INTER").isNull()) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Campo Intermediador não informado.(Aba Importação / "
                                             "Intermediador) \rPor favor, verifique!"),
                              ui::Buttons::Ok);
        // The focus moves when the control can take it as the editor stands; the post is aborted
        // in either case.
        if (ui::Control *c = ui::control(item->DBIntermediador); c && c->canFocus())
            item->DBIntermediador->setFocus(Qt::OtherFocusReason);
        throw db::Abort();
    }

    // The remittance note the item returns
    if (vRealizaApontamentoRetornoNotaRemessa == 1) {
        // Zero stands for no note chosen, and it is refused only when the category asks for the
        // return to be recorded.
        if (f("SEQUENCIAL_NOTA_SAIDA").asFloat() == 0)
            v.recusa(QStringLiteral("Operação não permitida! A Categoria Nota Entrada está "
                                    "configurada para Realizar apontamento de Retorno por Nota de "
                                    "Remessa, portanto, torna-se obrigatório o preenchimento da "
                                    "Nota Remessa!"),
                     item->edtNotaRemessa);
    } else {
        // Where the category does not ask for it, a link left from an earlier category is removed
        // before the row is stored.
        f("SEQUENCIAL_NOTA_SAIDA").clear();
    }

    // A new CFOP gives the DIEF operation unless that was changed by hand too
    db::Field &cfop = f("CODIGO_NATUREZA_OPERACAO");
    db::Field &dief = f("OPERACAO_ST_DIEF");
    // Old and new values are compared with null read as 0, so going from null to 0 is no change.
    // For example, CFOP 1102 changed to 1403 with the DIEF operation untouched looks up a new
    // operation; if the user also changed that operation from 1 to 2, the 2 stays.
    if (ouZero(cfop.oldValue()) != ouZero(cfop.value()) &&
        ouZero(dief.oldValue()) == ouZero(dief.value()))
        dief.setValue(BuscaOperacaoSTDief(
            QStringLiteral("'DE','FE'"),
            f("VALOR_ICMS_ST").asFloat() + f("VALOR_ICMS_ST_RETIDO").asFloat(), cfop.asFloat()));

    // The ICMS situation
    if (!f("CODIGO_SITUACAO_TRIBUTARIA").isNull()) {
        const auto situacao = v.row(header::itemchecksql::SituacaoIcms,
                                    {{QStringLiteral("codigo_situacao_tributaria"),
                                      f("CODIGO_SITUACAO_TRIBUTARIA").asString()}});
        // A code that is filled in but not in the table is refused; an empty one skips this whole
        // block.
        if (!situacao)
            v.recusaOuLevanta(QStringLiteral("Código Situação Tributária ICMS inválido!"));
        // For example, a situation with reduction type 1 and REDUCAO_ICMS 0 is refused, while
        // reduction type 0 asks for no rate.
        if (situacao->value(QStringLiteral("codigo_tipo_reducao")).toDouble() > 0 &&
            f("REDUCAO_ICMS").asFloat() == 0)
            v.recusaOuLevanta(
                QStringLiteral("Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, "
                               "é necessário informar a Aliquota de Redução."),
                item->DBEdit16);
    }

    // DIFAL on a double base
    if (v.doc("FORMA_CALCULO_DIFAL").asString() == QLatin1String("D") &&
        f("DIFERENCIAL_ALIQUOTA").asFloat() > 0 &&
        (f("ALIQUOTA_ICMS_INTERNO").isNull() || f("ALIQUOTA_ICMS_INTERNO").asFloat() <= 0))
        v.recusaOuLevanta(
            QStringLiteral("Atenção! Para Forma de Base Calculo Dupla é necessário Informar a "
                           "Aliquota Interna referente ao Diferencial de Alíquota."),
            item->DBEdit37);
}

// Completes the current row of Q_Item_Entrada and checks it against the item editor's rules: stock
// quantity, lots, brand and model, asset control, ICMS ST, PIS and COFINS.
// Q_Item_EntradaBeforePost calls it before its own CIAP, boxes and warehouse steps. It writes to
// the row as it goes, so columns filled before a refusal keep their new values in the open row.
void header::ItemsRoom::BeforePostItemEntrada()
{
    header::ItemServices *item = itemServices();
    // Tested here as well, because this method fetches the editor itself and takes nothing from
    // its caller.
    if (!item)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o editor de itens"));
    db::Query &q = *Q_Item_Entrada;
    VerificacaoItem v(*this, q, item);
    auto f = [&v](const char *name) -> db::Field & { return v.f(name); };

    // The stock quantity
    const auto convertida = v.row(header::itemchecksql::QuantidadeConvertida,
                                  {{QStringLiteral("MATERIAL"), f("CODIGO_MATERIAL").value()},
                                   {QStringLiteral("QUANTIDADE"), f("QUANTIDADE_UND").value()},
                                   {QStringLiteral("UNIDADE"), f("UNIDADE_ENTRADA").value()}});
    // A conversion that returns no row counts as 0 and so leads to the fallback below.
    const double quantidade =
        convertida ? convertida->value(QStringLiteral("quantidade")).toDouble() : 0;
    // For example, 10 boxes converted to 120 units store 120; when the conversion gives 0 or
    // nothing, QUANTIDADE_CONVERSAO is taken as it stands in the row.
    if (quantidade <= 0)
        f("QUANTIDADE").setValue(f("QUANTIDADE_CONVERSAO").value());
    else
        f("QUANTIDADE").setAsFloat(quantidade);

    // Lots and validity
    if (f("UTILIZA_LOTE_VALIDADE").asString() == QLatin1String("S") && v.gravado() &&
        !item->ClickAdiciona) {
        // Reopened so that the total reflects the lots as they are now. The check waits until the
        // item is stored, because the lots are totalled by its key, and is left out while
        // ClickAdiciona is set.
        item->Q_TotalLote->close();
        item->Q_TotalLote->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
            .setValue(f("SEQUENCIAL_ITEM_ENTRADA").value());
        item->Q_TotalLote->open();
        // The quantity compared is the one entered on the note, not the converted stock quantity
        // computed above. For example, 10 on the note against 9.5 in lots is a difference.
        if (f("QUANTIDADE_UND").asFloat() !=
            item->Q_TotalLote->fieldByName(QStringLiteral("QUANTIDADE")).asFloat()) {
            if (!v.multiCte())
                v.recusa(QStringLiteral("Quantidade da Nota divergente da Quantidade do Lote!"));
            // During the import a lot difference is logged under the running protocol and the post
            // goes on, unlike the checks that raise.
            browse::ImportContext &importacao = this->importacao();
            importacao.GravaLogErroMultiCTE(importacao.ProtocoloIntegracaoMultiCTe,
                                            multiCteInconsistente);
        }
    }

    // The asset's brand and model by their codes; a model only of that brand, bound rather
    // than spliced, so that an item without brand finds no model
    if (!f("CODIGO_MARCA_BEM").isNull()) {
        const auto id =
            v.row(header::itemchecksql::MarcaBem,
                  {{QStringLiteral("codigo_marca_bem"), f("CODIGO_MARCA_BEM").value()}});
        // An unknown code leaves the id null rather than keeping that of the brand entered before.
        f("ID_MARCA_BEM").setValue(id ? id->value(QStringLiteral("id_marca_bem")) : QVariant());
    }
    // Runs after the brand step, because an entered brand code has just given the ID_MARCA_BEM
    // that the model is searched with. Changing the brand can therefore leave the old model code
    // without an id.
    if (!f("CODIGO_MODELO_BEM").isNull()) {
        const auto id =
            v.row(header::itemchecksql::ModeloBem,
                  {{QStringLiteral("codigo_modelo_bem"), f("CODIGO_MODELO_BEM").value()},
                   {QStringLiteral("id_marca_bem"), f("ID_MARCA_BEM").value()}});
        f("ID_MODELO_BEM").setValue(id ? id->value(QStringLiteral("id_modelo_bem")) : QVariant());
    }
    // An emptied code takes its id and description with it.
    for (const auto &[codigo, id, descricao] :
         {std::tuple{"CODIGO_MARCA_BEM", "ID_MARCA_BEM", "DESC_MARCA_BEM"},
          std::tuple{"CODIGO_MODELO_BEM", "ID_MODELO_BEM", "DESC_MODELO_BEM"}}) {
        // Done after the lookups, which skip empty codes and so would leave the former id and
        // description in the row.
        if (f(codigo).isNull()) {
            f(id).clear();
            f(descricao).clear();
        }
    }

    // Asset control
    if (item->controle_patrimonial == 1) {
        const bool semBem = f("CODIGO_BEM").isNull();
        // Once the row has an asset code, this field and its button are locked and the colour
        // shows it; they open again at a post with the code empty.
        item->DBEdit29->setEnabled(semBem);
        item->DBEdit29->setColor(semBem ? ui::clWindow : ui::clMenu);
        item->SpeedButton8->setEnabled(semBem);
        // Without an asset category the depreciation flag keeps its value; with one, it follows
        // the category, and is null if that is not found.
        if (!f("ID_CATEGORIA_BEM").isNull()) {
            const auto categoria =
                v.row(header::itemchecksql::CalcularDepreciacao,
                      {{QStringLiteral("id_categoria"), f("ID_CATEGORIA_BEM").value()}});
            f("CALCULAR_DEPRECIACAO")
                .setValue(categoria ? categoria->value(QStringLiteral("calcular_depreciacao"))
                                    : QVariant());
        }
        // The base is cleared before the caller's CIAP step, which clears the original value for
        // the same item, so both end at 0.
        if (f("GERAR_CIAP_BEM").asFloat() == 0)
            f("VALOR_BASE_CIAP_BEM").setAsFloat(0);
    }

    // ICMS ST, unless the category refunds it
    const QVariantMap categoria = v.row(header::itemchecksql::CategoriaItem,
                                        {{QStringLiteral("sequencial_categoria_entrada"),
                                          v.doc("SEQUENCIAL_CATEGORIA_ENTRADA").value()}})
                                      .value_or(QVariantMap());
    // A category not found reads as 0, so the ST rules apply to it as well.
    if (categoria.value(QStringLiteral("ressarcimento_st")).toInt() == 0) {
        const auto situacao = v.row(header::itemchecksql::SituacaoIcms,
                                    {{QStringLiteral("codigo_situacao_tributaria"),
                                      f("CODIGO_SITUACAO_TRIBUTARIA").asString()}});
        // Brings the ST page to the front and then lets focaNoEditor open the pages around the
        // control and focus it. Like the other refusals it does not return.
        auto recusaSt = [&](const QString &mensagem, QWidget *foco) {
            ui::refuse(ui::MessageKind::Error, mensagem, [&] {
                item->PageControl4->setActivePage(item->TSICMSST);
                focaNoEditor(foco);
            });
        };
        auto zero = [&f](const char *name) { return f(name).asFloat() == 0; };
        // A situation that is empty or unknown finds no row and follows the other branch, as one
        // without ST credit.
        if (situacao && situacao->value(QStringLiteral("substituicao_tributaria")).toInt() == 1) {
            // Base, rate and value are tested one after another, so the user is led to the first
            // one missing.
            if (zero("BASE_CALCULO_ICMS_ST"))
                recusaSt(QStringLiteral("Informe Base Calculo ICMS ST "),
                         item->DbEdtBaseCalculoAproveitamentoICMSST);
            if (zero("ALIQUOTA_ICMS_ST"))
                recusaSt(QStringLiteral("Informe Aliquota ICMS ST "),
                         item->DbEdtAliquotaAproveitamentoICMSST);
            if (zero("VALOR_ICMS_ST"))
                recusaSt(QStringLiteral("Informe Valor ICMS ST "),
                         item->DbEdtValorAproveitamentoICMSST);
            // With ST credit taken, the format, base and rates of the retained ST do not apply and
            // are emptied, so the row does not describe both cases.
            f("FORMATO_ICMS_ST_RETIDO").clear();
            for (const char *name : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO",
                                     "ALIQUOTA_RED_ICMS_ST_RETIDO"})
                f(name).setAsFloat(0);
        } else {
            // The opposite case: base and rates of the credit are dropped. VALOR_ICMS_ST is left
            // for the moment, since the format decides what becomes of it.
            for (const char *name :
                 {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"})
                f(name).setAsFloat(0);
            const double formato = f("FORMATO_ICMS_ST_RETIDO").asFloat();
            const bool comFormato = formato == 1 || formato == 2;
            // Format 2 keeps no value here, and a null becomes 0. For example, VALOR_ICMS_ST 50
            // turns into 0 under format 2 and stays 50 under format 1.
            if (formato == 2 || f("VALOR_ICMS_ST").isNull())
                f("VALOR_ICMS_ST").setAsFloat(0);
            // A value without a format cannot be classified: 50 with the format empty is refused,
            // while 0 with it empty passes.
            if (f("VALOR_ICMS_ST").asFloat() > 0 && !comFormato)
                recusaSt(QStringLiteral("Quando ICMS ST Sem Aproveitamento de Crédito e for "
                                        "informado o valor de ICMS ST, é Obrigatório Informar o "
                                        "Formato!"),
                         item->DBLCBFormatoICMSST);
            // Format 2 needs base and rate of the retained ST here and its value in the next test;
            // format 1 needs the value alone.
            if (formato == 2 &&
                (zero("BASE_CALCULO_ICMS_ST_RETIDO") || zero("ALIQUOTA_ICMS_ST_RETIDO")))
                recusaSt(QStringLiteral("Quando ICMS ST Sem Aproveitamento de Crédito e Formato "
                                        "ICMS/ST Apurado no Momento da Entrada no Estabecimento, "
                                        "é Obrigatório Informar Base de Calculo, Aliquota e "
                                        "Valor!"),
                         item->DBLCBFormatoICMSST);
            if (comFormato && zero("VALOR_ICMS_ST_RETIDO"))
                recusaSt(QStringLiteral("Quando ICMS ST Sem Aproveitamento de Crédito e for "
                                        "informado o Formato, é Obrigatório Informar o valor de "
                                        "ICMS ST!"),
                         item->DBLCBFormatoICMSST);
        }
    }

    // PIS and COFINS go together
    f("SITUACAO_TRIBUTARIA_COFINS").setValue(f("SITUACAO_TRIBUTARIA_PIS").value());
    // Both rates are overwritten from the percentage columns at each run, so a figure written
    // straight into ALIQUOTA_PIS or ALIQUOTA_COFINS does not last.
    f("ALIQUOTA_PIS").setValue(f("ALIQUOTA_PERCENTUAL_PIS").value());
    f("ALIQUOTA_COFINS").setValue(f("ALIQUOTA_PERCENTUAL_COFINS").value());
    // The COFINS base follows that of PIS only while no highlighted ICMS is given; otherwise it
    // keeps its own value.
    if (f("VALOR_ICMS_DESTACADO_NFE").asFloat() == 0)
        f("BASE_CALCULO_COFINS").setValue(f("BASE_CALCULO_PIS").value());
}

// Tells whether the document's category asks for the purchase-order emission to be validated; a
// missing category answers no, as does a flag other than 1.
bool header::ItemsRoom::validar_emissao_compra()
{
    const auto categoria = Q_Item_Entrada->database().optionalRow(
        QString::fromUtf8(header::itemchecksql::ValidarEmissaoCompra),
        {{QStringLiteral("sequencial_categoria"),
          documento()->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()}});
    return categoria &&
           categoria->value(QStringLiteral("validar_emissao_ordem_compra")).toInt() == 1;
}

// Looks up the fixed observation for the given operation, tax, taxation type and company.
QVariant header::ItemsRoom::Observacao_Imposto(double cfop, double Tipo_Imposto,
                                               double Tipo_Tributacao, double Codigo_empresa)
{
    const auto observacao = Q_Item_Entrada->database().optionalRow(
        QString::fromUtf8(header::itemchecksql::ObservacaoImposto),
        {{QStringLiteral("SEQUENCIAL_NATUREZA_OPERACAO"), cfop},
         {QStringLiteral("CODIGO_TIPO_IMPOSTO"), Tipo_Imposto},
         {QStringLiteral("CODIGO_TIPO_TRIBUTACAO"), Tipo_Tributacao},
         {QStringLiteral("CODIGO_EMPRESA"), Codigo_empresa}});
    // Without a matching row the result is an empty text instead of an invalid variant; a row
    // found passes its column on unchanged.
    return observacao ? observacao->value(QStringLiteral("observacao")) : QVariant(QString());
}

// Checks that the clearance data of an import item is complete, stopping at the first gap.
// Q_Item_EntradaBeforePost calls it when the category is flagged as an import. The editor is
// optional here: without it the refusals still happen but move no focus.
void header::ItemsRoom::validaDadosImportacao()
{
    header::ItemServices *item = itemServices();
    VerificacaoItem v(*this, *Q_Item_Entrada, item);
    // Text made of blanks counts as missing, so a UF of two spaces is refused just like a null
    // one.
    const auto vazio = [&](const char *name) {
        const db::Field &campo = v.f(name);
        return campo.isNull() || campo.asString().trimmed().isEmpty();
    };
    const auto falta = [&](const QString &mensagem, QWidget *foco) {
        // Ends the check by exception, in the import as well as on screen, so the order of the
        // tests below is the order in which gaps are reported.
        v.recusaOuLevanta(mensagem, foco, ui::MessageKind::Warning);
    };
    const QString prefixo = QStringLiteral("Para nota de importação é necessário informar ");
    // Tested for null alone, so a type whose value is 0 counts as informed.
    if (v.f("TIPO_DI").isNull())
        falta(prefixo + QStringLiteral("o Tipo DI!"), item ? item->cxDBRadioGroup2 : nullptr);
    if (vazio("NUMERO_DI"))
        falta(prefixo + QStringLiteral("o Número DI!"), item ? item->DBEdit62 : nullptr);
    if (vazio("DATA_REGISTRO_DI"))
        falta(prefixo + QStringLiteral("a Data Registro DI!"),
              item ? item->cxDBDateEdit1 : nullptr);
    if (vazio("ID_ENTIDADE_EXPORTADOR"))
        falta(QStringLiteral("Código do exportador incorreto ou não informado!"),
              item ? item->DBEdtExportador : nullptr);
    // Covers just the missing state; the caller has already refused EX before coming here.
    if (vazio("UF_DESEMBARACO"))
        falta(prefixo + QStringLiteral("a UF Desembaraço!"), item ? item->DBEdit66 : nullptr);
    if (vazio("LOCAL_DESEMBARACO"))
        falta(prefixo + QStringLiteral("o Local Desembaraço!"), item ? item->DBEdit67 : nullptr);
    if (vazio("DATA_DESEMBARACO"))
        falta(prefixo + QStringLiteral("a Data Desembaraco!"),
              item ? item->cxDBDateEdit2 : nullptr);
    const db::Field &base = v.f("BASE_CALCULO_IMPORTACAO");
    // The base must be other than zero, so a row holding 0 is treated like an empty one.
    if (base.isNull() || base.asFloat() == 0)
        falta(prefixo + QStringLiteral("a base de Cálculo do Imposto de Importação!"),
              item ? item->DBEdit26 : nullptr);
    // Expenses and IOF may be 0 but have to be stated: 0 passes and null is refused.
    if (v.f("DESPESAS_ADUANEIRAS").isNull())
        falta(prefixo + QStringLiteral("o valor de despesas aduaneiras!"),
              item ? item->DBEdit36 : nullptr);
    if (v.f("IOF").isNull())
        falta(prefixo + QStringLiteral("o imposto sobre operações financeiras (IOF)!"),
              item ? item->DBEdit64 : nullptr);
}
