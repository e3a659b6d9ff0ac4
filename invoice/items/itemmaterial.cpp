// The item's material, the supplier's product code and the warehouse: the material exit that fills
// the row with the material's data and defaults, the two lookups, the supplier-code search and
// the warehouse check.

#include "itemeditor.h"
#include "itemmaterialsql.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <shell/U_NORVA.h>

#include <QScopeGuard>

namespace items {

namespace sql = materialsql;

namespace {

bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// Text made only of blanks counts as empty, but a stored 0 does not, because its text is "0".
bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

/// The material exit: an empty purchase unit takes the one of the document's order
/// line (else the material's). The unit is a convenience: a failure here leaves it empty.
void unidadeCompra(db::Query &funcao, db::Query &item, const QVariant &nota)
{
    try {
        // The query is closed before its parameters change, so that the opening below runs with
        // the new document and material.
        funcao.close();
        funcao.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .setValue(QVariant(qlonglong(nota.toDouble())));
        funcao.paramByName(QStringLiteral("CODIGO_MATERIAL"))
            .setValue(
                QVariant(qlonglong(item.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat())));
        funcao.open();
        // Only a null unit is filled, so one already on the row is kept. The function's result is
        // read by position, as its first column.
        db::Field &unidade = item.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
        if (unidade.isNull() && !funcao.isEmpty())
            unidade.setValue(funcao.field(0).value());
        funcao.close();
    } catch (const db::Error &) {
    }
}

/// The unit combo lists the material's conversion units.
void listaUnidades(db::Query &unidades, const db::Field &material)
{
    // The list has to be closed and reopened for each material; otherwise the combo would go on
    // offering the units of the previous one.
    unidades.close();
    unidades.paramByName(QStringLiteral("material"))
        .setValue(QVariant(qlonglong(material.asFloat())));
    unidades.open();
}

} // namespace

// Gives the page's queries their SQL, links the unit combo to its list and attaches the exits and
// lookups. The combo stores CODIGO_UNIDADE_MEDIDA and shows DESCRICAO.
void ItemEditor::wireMaterial()
{
    Q_Unidade = findChild<db::Query *>(QStringLiteral("Q_Unidade"), Qt::FindDirectChildrenOnly);
    Q_Unidade->setSql(QString::fromUtf8(sql::Q_Unidade));
    auto *funcao =
        findChild<db::Query *>(QStringLiteral("F_UNIDADE_COMPRA"), Qt::FindDirectChildrenOnly);
    funcao->setSql(QString::fromUtf8(sql::F_UNIDADE_COMPRA));
    auto *unidade = findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox1"));
    unidade->setListSource(findChild<db::DataSource *>(QStringLiteral("DS_Unidade")));
    unidade->setKeyField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    unidade->setListField(QStringLiteral("DESCRICAO"));

    header::aoSair(DBEdit1, [this] { DBEdit1Exit(DBEdit1); });
    header::aoSair(DBEdit11, [this] { DBEdit11Exit(DBEdit11); });
    Edit1->onExit = [this] { Edit1Exit(Edit1); };
    b_fornecedor->onClick = [this] { b_fornecedorClick(b_fornecedor); };
    b_almoxarifado->onClick = [this] { b_almoxarifadoClick(b_almoxarifado); };
    // F3 in the material and warehouse fields clicks the matching lookup button, so key and mouse
    // take the same path.
    header::teclaF3(DBEdit1, b_fornecedor, [this] { b_fornecedor->click(); });
    header::teclaF3(DBEdit11, b_almoxarifado, [this] { b_almoxarifado->click(); });
}

// Gives an empty text when no row is found, so a caller comparing it with a status simply gets no
// match.
QString ItemEditor::SituacaoMaterial(const QString &material)
{
    const auto row = MainTable->database().optionalRow(
        QString::fromUtf8(sql::SituacaoMaterial), {{QStringLiteral("codigo_material"), material}});
    return row ? row->value(QStringLiteral("situacao")).toString() : QString();
}

// Runs when the material field is left and again after a choice in the lookup. The large block
// fills the row only for a non-empty code on a changed record; the tax rules, the layout and the
// rate difference after it are outside that condition.
void ItemEditor::DBEdit1Exit(QObject *Sender)
{
    if (!MainTable)
        return;
    db::Query &q = *MainTable;
    db::Database &database = q.database();
    db::Field &material = item(QStringLiteral("CODIGO_MATERIAL"));
    // Every refusal of this exit sends the focus back to the material field.
    auto recusa = [this](const QString &texto) {
        ui::refuse(ui::MessageKind::Error, texto, [&] { setActiveControl(DBEdit1); });
    };

    if (!vazio(material) && RegistroAlterado(&q)) {
        const double codigo = material.asFloat();
        const db::Binds porMaterial{{QStringLiteral("codigo_material"), codigo}};
        // The code must name a material; a blocked one is only told.
        if (!database.optionalRow(QString::fromUtf8(sql::ExisteMaterial),
                                  {{QStringLiteral("P_CODIGO_MATERIAL"), material.asString()}}))
            recusa(QStringLiteral("Código Informado não é um material cadastrado!"));
        // A blocked material only brings up a message; the row is still filled below.
        if (SituacaoMaterial(material.asString()) == QLatin1String("B"))
            ui::showInformation(
                QStringLiteral("Código informado pertence a um material Bloqueado, verifique!"));

        // The material's data for the document.
        const auto dados =
            database.optionalRow(QString::fromUtf8(sql::DadosMaterial),
                                 {{QStringLiteral("codigo_material"), codigo},
                                  {QStringLiteral("V_SEQ_NOTA_ENTRADA"),
                                   item(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()}});
        // Without a data row, the name, units and tax columns keep what they held, and the steps
        // further down still run.
        if (dados) {
            auto dado = [&dados](const char *coluna) {
                return dados->value(QString::fromLatin1(coluna).toLower());
            };
            // The query may be absent, closed, empty or lack the column. Each of these cases
            // counts as having no report, so the plain material name is used.
            db::Query *bo = m_header.query(QStringLiteral("Q_BO"));
            const db::Field *boletim =
                bo && bo->isActive() && !bo->isEmpty()
                    ? bo->findField(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
                    : nullptr;
            const bool comBoletim = boletim && boletim->asFloat() > 0;
            auto preenchido = [](const QVariant &v) {
                return !v.isNull() && !v.toString().isEmpty();
            };
            // With a report number above 0 the export description wins, then the billing
            // description, then NOME. If the first is empty and the second reads "X", the item is
            // named "X"; without a report both are ignored.
            QVariant nomeMaterial = dado("NOME");
            if (comBoletim && preenchido(dado("DESC_EXPORTACAO")))
                nomeMaterial = dado("DESC_EXPORTACAO");
            else if (comBoletim && preenchido(dado("DESCRICAO_FATURAMENTO")))
                nomeMaterial = dado("DESCRICAO_FATURAMENTO");
            item(QStringLiteral("NOME_MATERIAL")).setValue(nomeMaterial);
            item(QStringLiteral("UNIDADE_ENTRADA")).setValue(dado("CODIGO_UNIDADE_MEDIDA"));
            item(QStringLiteral("DESC_UNIDADE_ENTRADA"))
                .setValue(BuscaValor(
                    QStringLiteral("NORVA_MAT.UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("CODIGO_UNIDADE_MEDIDA"), dado("CODIGO_UNIDADE_MEDIDA")));
            // These columns have the same name in the data row and in the item, so they can be
            // copied in a loop; a column added here must exist on both sides.
            for (const char *coluna : {"DESTACA_IPI_BASE_CALCULO_ICMS", "CODIGO_NCM", "NCM",
                                       "POSSUI_COMPOSICAO", "ID_CLASSIFICACAO_FISCAL"})
                item(QString::fromLatin1(coluna)).setValue(dado(coluna));
            // A material with composition shows its box quantity with two decimals, any other as a
            // whole number. Only the display changes, not the stored value.
            item(QStringLiteral("QUANTIDADE_CAIXA"))
                .setDisplayFormat(dado("POSSUI_COMPOSICAO").toDouble() != 0
                                      ? QStringLiteral(",0.00")
                                      : QStringLiteral(",0"));
        }

        // A country-specific unit.
        db::Query *config = m_header.configNorva();
        // A missing or closed configuration query, or one without this column, leaves the whole
        // country branch out.
        const db::Field *pais = config && config->isActive()
                                    ? config->findField(QStringLiteral("CODIGO_PAIS_EMPRESA"))
                                    : nullptr;
        if (pais && pais->asFloat() == 5860) {
            const auto iva = database.optionalRow(QString::fromUtf8(sql::IvaMaterial), porMaterial);
            if (iva) {
                item(QStringLiteral("CODIGO_NATUREZA_OPERACAO"))
                    .setValue(iva->value(QStringLiteral("iva_codigo_cfop")));
                item(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"))
                    .setValue(iva->value(QStringLiteral("iva_rubro")));
                item(QStringLiteral("IVA_INCISO"))
                    .setValue(iva->value(QStringLiteral("iva_inciso")));
                item(QStringLiteral("IVA_CAIXA")).setValue(iva->value(QStringLiteral("iva_caixa")));
                item(QStringLiteral("ICMS")).setValue(iva->value(QStringLiteral("iva_aliquota")));
                // Values set in code do not fire the exits of their fields, so the two exits are
                // called by hand, once all the values they may read are in place.
                DBEdit18Exit(Sender);
                DBEditRubroExit(Sender);
                // The fields filled from the material's parameters are locked against typing. A
                // name that the form does not have is skipped.
                for (const char *name :
                     {"DBEdit18", "b_cfop", "DBEditRubro", "B_Rubro", "DBEditInciso",
                      "DBEditCasilla", "DBEditBaseIVA", "DBEditAliquotaIVA", "DBEditImpostoIVA"})
                    if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
                        w->setEnabled(false);
            } else {
                // Missing parameters are only reported: the focus is set to the material field,
                // but the exit goes on and fills units, warehouse and discount.
                ui::showError(QStringLiteral("ATENÇÃO! \nO Produto informado ") +
                              material.asString() + QStringLiteral(" - ") +
                              item(QStringLiteral("NOME_MATERIAL")).asString() +
                              QStringLiteral("\n não possui Parametros IVA cadastrado para o "
                                             "mesmo! Por favor, verifique!"));
                setActiveControl(DBEdit1);
            }
        }

        // The purchase unit and the conversion units.
        unidadeCompra(
            *findChild<db::Query *>(QStringLiteral("F_UNIDADE_COMPRA"), Qt::FindDirectChildrenOnly),
            q, documento(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
        // Refills the combo with the units of the material just entered, so that the unit on the
        // row can be shown by its description.
        listaUnidades(*Q_Unidade, material);

        const bool novo = q.state() == db::DataSetState::Insert;
        const QVariant empresa = documento(QStringLiteral("CODIGO_EMPRESA")).value();
        const db::Binds porMaterialEmpresa{{QStringLiteral("codigo_material"), codigo},
                                           {QStringLiteral("codigo_empresa"), empresa}};
        // A new item takes the material's own warehouse.
        if (novo && codigo != 0) {
            // There are three outcomes. A row with a real code sets that warehouse, a row with -1
            // leaves the field untouched, and only a missing row leads to the search in the stock
            // below.
            const auto proprio = database.optionalRow(QString::fromUtf8(sql::AlmoxarifadoMaterial),
                                                      porMaterialEmpresa);
            if (proprio) {
                const QVariant almoxarifado = proprio->value(QStringLiteral("codigo_almoxarifado"));
                if (almoxarifado.toDouble() != -1) {
                    item(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(almoxarifado);
                    // Checks the warehouse and fills its name. It throws db::Abort when the
                    // warehouse is not accepted, which ends this exit as well.
                    DBEdit11Exit(Sender);
                }
            } else {
                const auto estoque = database.optionalRow(
                    QString::fromUtf8(sql::AlmoxarifadoEstoque), porMaterialEmpresa);
                // No stock row and a row with a null warehouse are treated alike: both end in the
                // refusal.
                const QVariant almoxarifado =
                    estoque ? estoque->value(QStringLiteral("codigo_almoxarifado")) : QVariant();
                if (almoxarifado.isNull())
                    recusa(QStringLiteral("Este material não possui almoxarifado !"));
                item(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(almoxarifado);
                DBEdit11Exit(Sender);
            }
        }

        // A new item takes the material's automatic discount.
        if (novo) {
            // The discount is written only when the automatic flag is 1. A rate of 5 then gives 5,
            // but gives 0 when substituicao_pis_cofins is not 0; without the flag the field keeps
            // its value.
            const auto desconto = database.optionalRow(QString::fromUtf8(sql::DescontoAutomatico),
                                                       porMaterialEmpresa);
            if (desconto &&
                desconto->value(QStringLiteral("desconto_automatico_custo")).toInt() == 1)
                item(QStringLiteral("PERCENTUAL_DESCONTO"))
                    .setValue(
                        desconto->value(QStringLiteral("substituicao_pis_cofins")).toDouble() != 0
                            ? QVariant(0.0)
                            : desconto->value(QStringLiteral("percentual_desconto_custo")));
        }

        // Batches and validity, except in a transfer.
        if (emEdicao(q) && documento(QStringLiteral("TRANSFERENCIA")).asFloat() == 0) {
            // When the type is not found, the batch value stays null: the tab is hidden and the
            // item's UTILIZA_LOTE_VALIDADE is written as null.
            const auto tipo =
                database.optionalRow(QString::fromUtf8(sql::LoteTipoMaterial), porMaterial);
            const QVariant lote =
                tipo ? tipo->value(QStringLiteral("utiliza_lote_validade")) : QVariant();
            TabLoteValidade->setTabVisible(lote.toString() == QLatin1String("S"));
            item(QStringLiteral("UTILIZA_LOTE_VALIDADE")).setValue(lote);
            // A material of type "S" forces direct application to 1. Other types leave the field
            // as it is; it is not reset to 0 here.
            if (tipo &&
                tipo->value(QStringLiteral("tipo_material")).toString() == QLatin1String("S"))
                item(QStringLiteral("APLICACAO_DIRETA")).setAsFloat(1);
            // The check box is locked while direct application is 1, whether that was set just
            // above or was already on the row.
            findChild<ui::DBCheckBox *>(QStringLiteral("cbTipoAplicacao"))
                ->setEnabled(item(QStringLiteral("APLICACAO_DIRETA")).asFloat() != 1);
        }
    }

    // The automatic entry-tax rules of a typed code.
    if (emEdicao(q) && !DBEdit1->text().trimmed().isEmpty() && !aplicaRegrasImpostoEntrada(Sender))
        return;

    // Direct application and the form's layout.
    VerificaAplicacaoDireta();
    // Reached only when the tax rules did not return false; in that case the exit has already
    // ended, without the layout and rate steps.
    AjustaForm();
    // A new item goes straight to TabSheet2 when that page is shown, with Q_SeriePlaca closed so
    // that it holds no rows from an earlier opening.
    if (q.state() == db::DataSetState::Insert && TabSheet2->tabVisible()) {
        PageControl1->setActivePage(TabSheet2);
        Q_SeriePlaca->close();
    }
    // The rate difference follows the material.
    if (m_generation.diferencialNoMaterial) {
        // Recalculated at the end, once the material's tax columns and the entry-tax rules have
        // been applied to the row.
        AtualizaDiferencialAliquota();
        MarcaCreditoDiferencial();
    }
}

void ItemEditor::DBEdit11Exit(QObject *)
{
    // With the warehouse field disabled or read-only nothing is checked and the name stays as it
    // is, also when another method calls this after setting the code.
    if (!MainTable || !ui::ownEnabled(DBEdit11) || DBEdit11->isReadOnly())
        return;
    QString nomeAlmoxarifado;
    // A code of 0 or less skips the check and clears the name at the end.
    const double almoxarifado = item(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat();
    if (almoxarifado > 0) {
        // The row's company is a copy of the document's that a new row does not have yet.
        const db::Field &empresa = item(QStringLiteral("CODIGO_EMPRESA"));
        // An empty answer means the warehouse is not accepted. The abort comes before the name is
        // written, so the previous name remains on the row.
        nomeAlmoxarifado = m_header.ValidaAlmoxarifado(
            almoxarifado,
            empresa.isNull() ? documento(QStringLiteral("CODIGO_EMPRESA")).asFloat()
                             : empresa.asFloat(),
            item(QStringLiteral("CODIGO_MATERIAL")).asFloat());
        if (nomeAlmoxarifado.isEmpty())
            throw db::Abort();
    }
    item(QStringLiteral("NOME_ALMOXARIFADO")).setAsString(nomeAlmoxarifado);
}

void ItemEditor::b_fornecedorClick(QObject *Sender)
{
    setActiveControl(DBEdit1);
    const double fornecedor = documento(QStringLiteral("CODIGO_FORNECEDOR")).asFloat();
    // The supplier's own list is used only if the setting is 1 and the document has a supplier;
    // otherwise the general material list opens.
    const bool porFornecedor =
        LeConfiguracao(QStringLiteral("utiliza_material_fornecedor")).toInt() == 1 &&
        !vazio(documento(QStringLiteral("CODIGO_FORNECEDOR")));
    const db::Field *boletim =
        Q_Categoria->isActive() && !Q_Categoria->isEmpty()
            ? Q_Categoria->findField(QStringLiteral("SOLICITAR_BOLETIM_OCORRENCIA"))
            : nullptr;
    // Passed as 1 or 0 in both lookups. A closed or empty category query counts as 0.
    db::Binds binds{
        {QStringLiteral("somente_boletim"), boletim && boletim->asFloat() == 1 ? 1 : 0}};
    // Bound only for the supplier's list, to keep the parameters in step with the statement chosen
    // below.
    if (porFornecedor)
        binds.insert(QStringLiteral("codigo_fornecedor"), fornecedor);

    ui::DBGrid *grade = F_PesquisaGlobal2->DBGrid1;
    // The lookup form is shared, so its own drawing handler is set aside and put back by the guard
    // on every way out. Left in place, the new handler would keep a pointer to this editor after
    // it is gone.
    auto desenhoAnterior = grade->onDrawColumnCell.take();
    grade->onDrawColumnCell = [this, grade](int row, ui::GridColumn *column,
                                            ui::GridCellStyle &style) {
        CorGridPesquisa(grade, row, column, style);
    };
    const auto devolveDesenho = qScopeGuard(
        [grade, &desenhoAnterior] { grade->onDrawColumnCell = std::move(desenhoAnterior); });
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(porFornecedor ? sql::PesquisaMaterialFornecedor : sql::PesquisaMaterial),
        2, 1, 1, pgWordSearch, binds);
    // The list may be opened for a read-only material, but the choice is then dropped, just as
    // when the lookup is cancelled.
    if (escolhido.isNull() || item(QStringLiteral("CODIGO_MATERIAL")).isReadOnly())
        return;
    item(QStringLiteral("CODIGO_MATERIAL")).setValue(escolhido);
    // Setting the field in code does not run its exit, so it is called here to check the material
    // and fill the row as if the code had been typed.
    DBEdit1Exit(Sender);
}

// Finds the material by the supplier's code for it. Unlike DBEdit1Exit, it sets name, units and
// warehouse itself, without the tax data, discount or batch steps.
void ItemEditor::Edit1Exit(QObject *)
{
    const QString codigo = Edit1->text();
    if (codigo.isEmpty() || !MainTable)
        return;
    db::Query &q = *MainTable;
    db::Database &database = q.database();
    db::Field &material = item(QStringLiteral("CODIGO_MATERIAL"));
    // The supplier's code of the material.
    const auto achado =
        database.optionalRow(QString::fromUtf8(sql::MaterialFornecedor),
                             {{QStringLiteral("codigo_fornecedor"),
                               documento(QStringLiteral("CODIGO_FORNECEDOR")).value()},
                              {QStringLiteral("codigo_material_fornecedor"), codigo}});
    if (achado) {
        // A read-only material keeps its code and name; only the supplier's code is then taken
        // over from the search.
        if (!material.isReadOnly()) {
            item(QStringLiteral("NOME_MATERIAL")).setValue(achado->value(QStringLiteral("nome")));
            material.setValue(achado->value(QStringLiteral("codigo_material")));
        }
        item(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).setAsString(codigo);
        // The focus goes on to DBEdit19 if the form has it and shows it, else to DBEdit13.
        auto *caixas = findChild<QWidget *>(QStringLiteral("DBEdit19"));
        setActiveControl(caixas && caixas->isVisibleTo(this) ? caixas : DBEdit13);
    } else {
        ui::showError(QStringLiteral("Código Material Fornecedor não Cadastrado !"));
        setActiveControl(DBEdit1);
    }
    // The material's unit of measure.
    try {
        // Works from the material now on the row. The writes happen one after the other, so a
        // database error in the second lookup leaves the unit code set and the remaining fields
        // unchanged.
        const QVariant unidade = BuscaValor(QStringLiteral("NORVA_MAT.Material"),
                                            QStringLiteral("Codigo_Unidade_Medida"),
                                            QStringLiteral("Codigo_Material"), material.value());
        item(QStringLiteral("UNIDADE_ENTRADA")).setValue(unidade);
        item(QStringLiteral("DESC_UNIDADE_ENTRADA"))
            .setValue(BuscaValor(QStringLiteral("NORVA_MAT.UNIDADE_MEDIDA"),
                                 QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_UNIDADE_MEDIDA"), unidade));
        item(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).setAsString(codigo);
    } catch (const db::Error &) {
    }
    // The purchase unit and the conversion units.
    unidadeCompra(
        *findChild<db::Query *>(QStringLiteral("F_UNIDADE_COMPRA"), Qt::FindDirectChildrenOnly), q,
        documento(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
    // Follows the material on the row, so the combo matches it whether or not the search above
    // changed the code.
    listaUnidades(*Q_Unidade, material);
    // The warehouse exit does not run here
    if (q.state() == db::DataSetState::Insert && material.asFloat() != 0) {
        // Looks the warehouse up by material alone, whereas DBEdit1Exit also passes the document's
        // company.
        const auto cadastro =
            database.optionalRow(QString::fromUtf8(sql::AlmoxarifadoCadastro),
                                 {{QStringLiteral("codigo_material"), material.asFloat()}});
        if (!cadastro) {
            // The refusal must not return: the assignment below reads the row that is missing in
            // this case.
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Este material não possui almoxarifado !"));
        }
        item(QStringLiteral("CODIGO_ALMOXARIFADO"))
            .setAsFloat(cadastro->value(QStringLiteral("codigo_almoxarifado")).toInt());
    }
}

void ItemEditor::b_almoxarifadoClick(QObject *Sender)
{
    setActiveControl(DBEdit11);
    // The lookup form is shared with the batch page, which sets another statement, result column
    // and word search, so all three are set again before each opening.
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(sql::PesquisaAlmoxarifado));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhido = F_PesquisaGlobal->Open(
        {{QStringLiteral("empresa"), documento(QStringLiteral("CODIGO_EMPRESA")).value()},
         {QStringLiteral("codigo_material"), item(QStringLiteral("CODIGO_MATERIAL")).value()}});
    if (escolhido.isNull())
        return;
    item(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(escolhido);
    // The chosen warehouse passes the same check as a typed one and gets its name there.
    DBEdit11Exit(Sender);
}

} // namespace items
