#pragma once

// The materials, units, warehouses and orders a mapping row is completed from, the mapping forms
// of both generations over them, and the grid's material and unit cells as a user fills them.

#include <tests/xmlimport/form/formscreen.h>

#include <tests/support/ui_driver.h>

#include <invoice/browse/importcontext.h>
#include <xmlimport/regrasmapeamento.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <QPointer>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace materialtest {

// Company 1 (warehouses 7 and 8; 5 has no company), company 2 (warehouse 9).
// 601 Parafuso: UN, converts from CX (12) and from FD (20, no registered unit), kept in 7. 602
// Cabo de aço: KG, its warehouse 9 is company 2's, stocked in 9, 8 and 5. 603 Arame: KG,
// warehouse 9, stocked only in 9. 604 Cimento: blocked. 605 Óleo: UN, converts from PC (0.3333), LT
// (0.4) and GR (0.0125). 606 Serviço de solda: direct. Every material converts from its own unit
// (factor 1). DZ is a registered unit nobody converts from. Orders of supplier 910: 2024/77
// (process 2024/5) holds 601 with a request of direct application into warehouse 8; 2024/78 holds
// 605 applied directly and 602.
inline const char *const kFixture = R"SQL(
DELETE FROM norva_fis.empresa WHERE codigo_empresa IN (1, 2);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES
  (1, 'FRIGORIFICO MATRIZ', '11222333000181', 'SP'), (2, 'FILIAL PARANA', '11222333000262', 'PR');
DELETE FROM norva_mat.unidade_medida WHERE codigo_unidade_medida IN ('UN', 'CX', 'KG', 'PC', 'LT', 'GR', 'DZ');
INSERT INTO norva_mat.unidade_medida VALUES ('UN', 'Unidade'), ('CX', 'Caixa'), ('KG', 'Quilograma'),
  ('PC', 'Peça'), ('LT', 'Litro'), ('GR', 'Grama'), ('DZ', 'Dúzia');
DELETE FROM norva_mat.material WHERE codigo_material BETWEEN 601 AND 606;
INSERT INTO norva_mat.material (codigo_material, nome, descricao, situacao, codigo_unidade_medida,
       aplicacao_direta, codigo_almoxarifado) VALUES
  (601, 'Parafuso', 'Parafuso sextavado', 'D', 'UN', 0, 7),
  (602, 'Cabo de aço', 'Cabo de aço', 'D', 'KG', 0, 9),
  (603, 'Arame', 'Arame', 'D', 'KG', 0, 9),
  (604, 'Cimento', 'Cimento', 'B', 'UN', 0, 7),
  (605, 'Óleo', 'Óleo hidráulico', 'D', 'UN', 0, 7),
  (606, 'Serviço de solda', 'Serviço de solda', 'D', 'UN', 1, 7);
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado IN (5, 7, 8, 9);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES
  (5, NULL, 'Sem empresa'), (7, 1, 'Central'), (8, 1, 'Oficina'), (9, 2, 'Filial');
DELETE FROM norva_mat.estoque WHERE codigo_material BETWEEN 601 AND 606;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado) VALUES
  (601, 7), (602, 9), (602, 8), (602, 5), (603, 9), (605, 7), (606, 7);
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material BETWEEN 601 AND 606;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default) VALUES
  (601, 'UN', 1, 1), (601, 'CX', 12, 0), (602, 'KG', 1, 1), (603, 'KG', 1, 1), (604, 'UN', 1, 1),
  (605, 'UN', 1, 1), (605, 'PC', 0.3333, 0), (605, 'LT', 0.4, 0), (605, 'GR', 0.0125, 0), (606, 'UN', 1, 1),
  (601, 'FD', 20, 0);
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2024 AND numero_ordem_compra IN (77, 78);
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, codigo_fornecedor,
       ano_processo, numero_processo) VALUES
  (2024, 77, 9077, 910, 2024, 5), (2024, 78, 9078, 910, NULL, NULL);
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2024 AND numero_ordem_compra IN (77, 78);
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, tipo_aplicacao,
       id_item_compra) VALUES
  (2024, 77, 601, NULL, 7701), (2024, 78, 605, 'A', 7801), (2024, 78, 602, 'E', 7802);
DELETE FROM norva_mat.solicitacao_compra WHERE id_solicitacao_compra IN (51, 52);
INSERT INTO norva_mat.solicitacao_compra (id_solicitacao_compra, id_item_compra, ano_processo, numero_processo,
       codigo_material, tipo, codigo_almoxarifado) VALUES
  (51, 7701, 2024, 5, 601, 2, 8);
)SQL";

/// One document row before its material: supplier code, unit and quantity.
struct Item
{
    const char *codigo;
    const char *unidade;
    double quantidade;
};

/// A form of either generation whose purchase-order check says the listed orders are direct.
template <typename Base> class FormOrdensDiretas : public Base
{
public:
    using Base::Base;
    bool diretas = false;
    void verificaOrdemCompraDireta() override { this->ordemCompraDireta = diretas ? 1 : 0; }
};

using Classica = FormOrdensDiretas<TF_Nota_Entrada_DE_PARA_Produtos_V3>;
using Unificada = FormOrdensDiretas<formtest::UnifiedForm>;

/// The automatic entry-tax rules switched off.
class SemRegras : public xmlimport::RegrasImpostoMapeamento
{
public:
    bool ImpostoEntradaAutomaticoAtivo() override { return false; }
    QVariant InicioImpostoEntradaAutomatico() override { return {}; }
    void ChamaTela(double, double, double) override {}
};

class MaterialFixture : public formtest::FormScreen
{
protected:
    void SetUp() override
    {
        FormScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
    }
    void TearDown() override
    {
        browse::importContext().ImportacaoMultiCTe = false;
        delete form.data();
        FormScreen::TearDown();
    }

    /// A new form of the generation for company 1 and supplier 910, whose load gives the items.
    void newForm(xmlimport::Geracao geracao, std::vector<Item> itens = {})
    {
        delete form.data();
        if (geracao == xmlimport::Geracao::Classic) {
            auto *f = ui::createForm<Classica>();
            f->codEmpresa = 1.0;
            diretas = &f->diretas;
            form = f;
        } else {
            auto *f = ui::createForm<Unificada>();
            f->CodigoEmpresa = 1.0;
            f->regrasImposto = &semRegras;
            diretas = &f->diretas;
            form = f;
        }
        form->codFornec = 910;
        form->codigo_fornecedor = 910;
        form->CNPJEmitente = QStringLiteral("44555666000199");
        form->carregaDocumento = [this, itens] { append(itens); };
    }
    /// The items as rows of the mapping table (no material yet).
    void append(const std::vector<Item> &itens)
    {
        db::Query *d = form->RxMemoryData;
        for (const Item &i : itens) {
            d->append();
            d->fieldByName(QStringLiteral("ProdutoDe")).setValue(QString::fromUtf8(i.codigo));
            d->fieldByName(QStringLiteral("UnidadeMedida")).setValue(QString::fromUtf8(i.unidade));
            d->fieldByName(QStringLiteral("ProdutoQtde")).setValue(i.quantidade);
            d->post();
        }
    }
    /// The load outside the screen (the tables emptied, the items appended, sorted).
    void load()
    {
        if (form->geracao() == xmlimport::Geracao::Unified)
            form->codEmpresa = 1.0;
        form->carregaEOrdena();
    }

    /// Makes the row of the supplier code current.
    void row(const char *codigo)
    {
        ASSERT_TRUE(
            form->RxMemoryData->locate(QStringLiteral("ProdutoDe"), QString::fromUtf8(codigo)))
            << codigo;
    }
    QString text(const char *field) const
    {
        return form->RxMemoryData->fieldByName(QString::fromLatin1(field)).asString();
    }
    double number(const char *field) const
    {
        return form->RxMemoryData->fieldByName(QString::fromLatin1(field)).asFloat();
    }

    // The item grid as a user works it.
    QTableView *table() const { return form->cxGrid1DBBandedTableView1->tableView(); }
    int column(const char *field) const
    {
        ui::GridBandedTableView *v = form->cxGrid1DBBandedTableView1;
        return int(v->columns().indexOf(v->columnByField(QString::fromLatin1(field))));
    }
    /// The grid row showing the supplier code.
    int gridRow(const char *codigo) const
    {
        QAbstractItemModel *m = table()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, column("ProdutoDe")).data().toString() == QString::fromUtf8(codigo))
                return r;
        return -1;
    }
    /// Types text into the cell of field in the item's row and leaves the cell (Return).
    void typeInto(const char *codigo, const char *field, const QString &value)
    {
        const int r = gridRow(codigo);
        ASSERT_GE(r, 0) << codigo;
        table()->scrollTo(table()->model()->index(r, column(field)));
        ui::test::focus(table());
        ui::test::typeIntoCell(table(), r, column(field), value);
        ui::test::pressKey(table(), Qt::Key_Return);
    }
    /// Clicks the lookup button of the cell of field in the item's row.
    void clickButton(const char *codigo, const char *field)
    {
        const int r = gridRow(codigo);
        ASSERT_GE(r, 0) << codigo;
        const QModelIndex cell = table()->model()->index(r, column(field));
        table()->scrollTo(cell);
        const QRect rect = table()->visualRect(cell);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.right() - 5, rect.center().y()));
    }
    /// In the open lookup: types search into the word search and picks the first match.
    static void pick(const QString &search)
    {
        ASSERT_TRUE(ui::test::activeDialog<TF_PesquisaGlobal5>());
        ui::test::typeInto(F_PesquisaGlobal5->Word_Search, search);
        ui::test::pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
    }
    /// Shows the form modally and runs the steps in it, then closes it.
    void onScreen(std::vector<ui::test::Step> steps)
    {
        steps.push_back([this] { form->setModalResult(ui::ModalResult::Cancel); });
        ui::test::runModal(*form, std::move(steps));
    }

    /// The unified form frees itself when closed: a guarded pointer.
    QPointer<xmlimport::DeParaForm> form;
    bool *diretas = nullptr;
    SemRegras semRegras;
};

inline const char *nomeGeracao(xmlimport::Geracao g)
{
    return g == xmlimport::Geracao::Classic ? "classic" : "unified";
}

constexpr xmlimport::Geracao kGeracoes[] = {xmlimport::Geracao::Classic,
                                            xmlimport::Geracao::Unified};

} // namespace materialtest
