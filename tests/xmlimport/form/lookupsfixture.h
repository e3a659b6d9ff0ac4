/*
 * Gives each lookup test a known set of rows and a form to open lookups from, and drives the
 * shared lookup dialog the way a user would. SetUp loads the SQL script with the session's user
 * name put in, then builds the form; a test may change the form's fields before it calls run.
 * Inside run the lookup blocks in its modal dialog while queued steps read the list, type a search
 * and press a button. The steps and listing reach the dialog through the global F_PesquisaGlobal5,
 * so they have meaning only while a lookup is open.
 */
#pragma once

// The rows the column lookups read, and running a lookup as a user does.

#include "formscreen.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/speedbutton.h>

#include <vector>

namespace formtest {

// Company 1 in SP, company 2 in PR. Suppliers: 910 (CNPJ, SP), 920 (CPF, PR), 930 (RO).
// Materials 501 and 502 active, 503 blocked; order 2024/77 holds 502, order 2024/78 holds 503.
// Warehouses 7 and 8 of company 1, 9 of company 2; 501 is stocked in 7 and 9.
// Accounts: group 1 (expense) holds 100 and the inactive 400, group 2 (investment) 200, group 3
// (revenue) 300. Material 501's group posts to 100; 502's group has no account and lists 200
// and 300; 503's group allows every account.
// Cost objects 11 to 13 belong to the session's user (14 is inactive, 15 another user's);
// account 100 names objects 11 and 12, account 200 only 13.
// Outgoing notes to supplier 910's entity: 3001 (storage, issued, with 501) is listed; 3002
// cancelled, 3003 of a plain sales category, 3004 without 501 and 3005 to another customer are not.
inline const char *const kFixture = R"SQL(
DELETE FROM norva_fis.empresa WHERE codigo_empresa IN (1, 2);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES
  (1, 'FRIGORIFICO MATRIZ', '11222333000181', 'SP'), (2, 'FILIAL PARANA', '11222333000262', 'PR');
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (910, 920, 930);
DELETE FROM norva_ven.entidade WHERE id_entidade IN (9910, 9920, 9930, 9940);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf) VALUES
  (9910, 9910, 'CURTUME BOM', '1', '44555666000199', 'SP'),
  (9920, 9920, 'JOAO PECUARISTA', '1', '12345678909', 'PR'),
  (9930, 9930, 'FAZENDA RONDONIA', '1', '77888999000111', 'RO'),
  (9940, 9940, 'OUTRO CLIENTE', '1', '99000111000122', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade) VALUES
  (910, 'CURTUME BOM LTDA', '44555666000199', 'SP', 9910),
  (920, 'JOAO PECUARISTA', '12345678909', 'PR', 9920),
  (930, 'FAZENDA RONDONIA', '77888999000111', 'RO', 9930);
DELETE FROM norva_mat.natureza_operacao;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao) VALUES
  (1102, 'Compra para comercialização', 'DE', 'E'), (2102, 'Compra de outro estado', 'FE', 'E'),
  (3102, 'Compra do exterior', 'EI', 'E'), (5102, 'Venda de mercadoria', 'DE', 'S');
DELETE FROM norva_fis.situacao_tributaria;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao) VALUES
  ('040', 'Isenta'), ('000', 'Tributada integralmente');
DELETE FROM norva_fis.situacao_tributaria_ipi;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao) VALUES
  ('49', 'Outras entradas', 'E'), ('02', 'Entrada isenta', 'E'), ('50', 'Saída tributada', 'S');
DELETE FROM norva_fis.situacao_tributaria_pis_cofins;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao) VALUES
  ('50', 'Operação com direito a crédito', 'E'), ('01', 'Operação tributável', 'S');
DELETE FROM norva_mat.material WHERE codigo_material IN (501, 502, 503);
INSERT INTO norva_mat.material (codigo_material, nome, descricao, situacao, codigo_grupo, codigo_produto_importacao) VALUES
  (501, 'Parafuso', 'Parafuso sextavado', 'D', 1, 'PRF-01'),
  (502, 'Arame', 'Arame d''aço galvanizado', 'D', 2, 'ARM-02'),
  (503, 'Cimento', 'Cimento bloqueado', 'B', 3, NULL);
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2024 AND numero_ordem_compra IN (77, 78);
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material) VALUES
  (2024, 77, 502), (2024, 78, 503);
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado IN (7, 8, 9);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES
  (7, 1, 'Central'), (8, 1, 'Oficina'), (9, 2, 'Filial');
DELETE FROM norva_mat.estoque WHERE codigo_material IN (501, 502, 503);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado) VALUES (501, 7), (501, 9);
DELETE FROM norva_mat.unidade_medida WHERE codigo_unidade_medida IN ('UN', 'CX', 'KG');
INSERT INTO norva_mat.unidade_medida VALUES ('UN', 'Unidade'), ('CX', 'Caixa'), ('KG', 'Quilograma');
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material IN (501, 502, 503);
INSERT INTO norva_mat.conversao_unidade VALUES (501, 'CX', 12), (501, 'KG', 0.5), (502, 'UN', 1);
DELETE FROM norva_ger.empenho WHERE codigo_empenho IN (100, 200, 300, 400);
DELETE FROM norva_ger.grupo_empenho WHERE codigo_grupo_empenho IN (1, 2, 3);
INSERT INTO norva_ger.grupo_empenho VALUES (1, 'Despesas', 'D'), (2, 'Investimentos', 'I'), (3, 'Receitas', 'R');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, codigo_grupo_empenho) VALUES
  (100, 'Material de consumo', 1, 1), (200, 'Máquinas', 1, 2), (300, 'Vendas', 1, 3),
  (400, 'Conta encerrada', 0, 1);
DELETE FROM norva_mat.grupo WHERE codigo_grupo IN (1, 2, 3);
INSERT INTO norva_mat.grupo VALUES (1, 'Ferragens', 100, 0), (2, 'Arames', NULL, 0), (3, 'Obras', NULL, 1);
DELETE FROM norva_mat.grupo_objeto_empenho WHERE codigo_grupo IN (1, 2, 3);
INSERT INTO norva_mat.grupo_objeto_empenho VALUES (2, 200), (2, 300), (1, 200);
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo BETWEEN 11 AND 15;
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
  (11, 'Abate', 1), (12, 'Desossa', 1), (13, 'Expedição', 1), (14, 'Desativado', 0), (15, 'Alheio', 1);
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario IN (81, 82);
INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, username) VALUES
  (81, 'USUARIO DO TESTE', upper(:'usuario')), (82, 'OUTRO', 'OUTRO_USUARIO');
DELETE FROM norva_ger.objeto_custo_funcionario WHERE codigo_funcionario IN (81, 82);
INSERT INTO norva_ger.objeto_custo_funcionario VALUES (11, 81), (12, 81), (13, 81), (14, 81), (15, 82);
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil IN (100, 200);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) VALUES
  (100, 1, 100, 'Material de consumo'), (200, 1, 200, 'Máquinas');
DELETE FROM norva_fis.conta_contabil_objeto_custo WHERE codigo_conta_contabil IN (100, 200);
INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (100, 11), (100, 12), (200, 13);
DELETE FROM norva_fin.cliente WHERE codigo_cliente IN (61, 62);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade) VALUES
  (61, 'CURTUME BOM LTDA', 9910), (62, 'OUTRO CLIENTE', 9940);
DELETE FROM norva_ven.categoria_pedido WHERE codigo_categoria_pedido IN (1, 2);
INSERT INTO norva_ven.categoria_pedido VALUES (1, 'Remessa para armazenagem', 1), (2, 'Venda', 0);
DELETE FROM norva_ven.pedido WHERE sequencial_pedido IN (41, 42);
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, codigo_categoria_pedido) VALUES (41, 1, 1), (42, 1, 2);
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 3001 AND 3005;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, sequencial_pedido,
       codigo_cliente, data_saida) VALUES
  (3001, 1, 1501, 'I', 41, 61, '2024-03-05'), (3002, 1, 1502, 'C', 41, 61, '2024-03-06'),
  (3003, 1, 1503, 'I', 42, 61, '2024-03-07'), (3004, 1, 1504, 'I', 41, 61, '2024-03-08'),
  (3005, 1, 1505, 'I', 41, 62, '2024-03-09');
DELETE FROM norva_mat.item_nota_saida WHERE sequencial_nota_saida BETWEEN 3001 AND 3005;
INSERT INTO norva_mat.item_nota_saida (sequencial_nota_saida, codigo_material) VALUES
  (3001, 501), (3002, 501), (3003, 501), (3004, 502), (3005, 501);
)SQL";

/// Every listed row of the open lookup, its columns' captions first.
inline QString listing()
{
    // The query is the open dialog's own, not a copy, so walking it moves the dialog's current row
    // too.
    db::Query *q = F_PesquisaGlobal5->Query;
    QStringList lines;
    QStringList captions;
    // Captions are the field names of the result, so the aliases in a lookup's SQL and their order
    // are part of what the tests compare. A lookup without rows gives this line alone.
    for (int i = 0; i < q->fieldCount(); ++i)
        captions << q->field(i).fieldName();
    lines << captions.join(QStringLiteral(" | "));
    // The walk must not depend on the row the dialog stands on, or the rows before it would be
    // missing.
    q->first();
    while (!q->eof()) {
        QStringList cells;
        // An empty cell still takes its place between separators, as in "501 |  | Parafuso
        // sextavado", where the order column has no value.
        for (int i = 0; i < q->fieldCount(); ++i)
            cells << q->field(i).asString();
        lines << cells.join(QStringLiteral(" | "));
        q->next();
    }
    // The walk ends past the last row. Cases without a search expect the first row as the result,
    // such as 1102 out of 1102, 2102 and 3102, so the cursor goes back there before OK is pressed.
    q->first();
    return lines.join(QLatin1Char('\n'));
}

// GoogleTest makes a new instance for each test, so the fixture's rows are put back and the form
// is rebuilt even when the test before changed them.
class LookupsFixture : public FormScreen
{
protected:
    void SetUp() override
    {
        FormScreen::SetUp();
        // The name is asked on the test's own connection because the script goes through
        // adminExec, where session_user would name whichever user that runs as. Employee 81 gets
        // this name, and through it cost objects 11 to 14.
        const QString user = database().value(QStringLiteral("SELECT session_user")).toString();
        QString sql = QString::fromUtf8(kFixture);
        // The placeholder is replaced together with its quotes, since quoteLiteral brings its own:
        // for a user teste, upper(:'usuario') becomes upper('teste').
        sql.replace(QStringLiteral(":'usuario'"), db::Database::quoteLiteral(user));
        // The script deletes before it inserts, so it can run again on a database that already
        // holds its rows. The operation natures and the three tax situation tables are emptied
        // whole, which lets tests compare their lists exactly; elsewhere only the fixture's own
        // keys are removed and other rows may remain, which is why the supplier case filters what
        // it lists.
        tests::adminExec(sql);
        newForm();
    }
    /// A classic form for company 1 and supplier 910 (its CNPJ as the emitter's).
    void newForm()
    {
        // The new form is created before reset destroys the old one, so the two exist together for
        // a moment when a test calls this once per case.
        form.reset(ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
        form->codEmpresa = 1.0;
        form->codigo_fornecedor = 910;
        // The CFOP cases change this field alone and get another list: with company 1 in SP, this
        // CNPJ of an SP supplier gives 1102, while the CPF 12345678909 of a PR supplier gives
        // 2102.
        form->CNPJEmitente = QStringLiteral("44555666000199");
    }
    void TearDown() override
    {
        // As a member, the form would otherwise live until the fixture's destructor, after the
        // base class has already torn down what it set up.
        form.reset();
        FormScreen::TearDown();
    }

    /// Runs lookup numero on f; inside the dialog records what it lists, then types search (when
    /// given) and confirms, or cancels.
    QString run(xmlimport::DeParaForm &f, int numero, QString &listed, const QString &search = {},
                bool confirm = true)
    {
        // Tells a lookup that never returned a value from one that returned an empty text, which
        // is what Cancel gives.
        QString result = QStringLiteral("<not run>");
        // The steps capture the arguments and result by reference, so they have to run before this
        // method returns.
        std::vector<ui::test::Step> steps{[&] {
            // A failed ASSERT_TRUE leaves only this lambda, not run, and listed then keeps the
            // caller's earlier value.
            ASSERT_TRUE(ui::test::activeDialog<TF_PesquisaGlobal5>());
            // Recorded before any typing, so a search never changes what is compared: searching
            // "sextav" still lists 501 and 502, and only the result, 501, shows its effect.
            listed = listing();
        }};
        // A null and an empty search both skip this step, and the first row is the one confirmed.
        if (!search.isEmpty())
            steps.push_back([&] {
                ui::test::typeInto(F_PesquisaGlobal5->Word_Search, search);
                ui::test::pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
            });
        steps.push_back([&] {
            // If the lookup is no longer the active dialog, or never opened, there is no button to
            // click, and result stays as the call left it.
            if (!ui::test::activeDialog<TF_PesquisaGlobal5>())
                return;
            ui::test::click(confirm ? F_PesquisaGlobal5->B_OK : F_PesquisaGlobal5->B_Cancela);
        });
        // The steps are queued beforehand because PesquisaColuna returns only once the dialog is
        // closed. The call goes through f, not the form member, so that a test can pass a form of
        // another class, as the unified variants do.
        ui::test::duringModal([&] { result = f.PesquisaColuna(numero); }, steps);
        return result;
    }

    // Owned here and replaced by newForm; references taken to the old form are dangling after that
    // call.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> form;
};

} // namespace formtest
