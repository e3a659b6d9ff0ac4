#pragma once

// The purchase orders, requests, cost lines, categories and occurrence reports the save's
// routines read, and the unified form with its mapping rows as a completed mapping leaves them.

#include <tests/xmlimport/unified/unifiedscreen.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/memo.h>

#include <QStringList>

namespace saveroutinestest {

// Commitments 41001 "Manutenção de frota", 41002 "Obras civis", 41003 "Fretes sobre compras";
// cost objects 88 "Caminhões", 89 "Galpão novo"; the three are company 1's accounts.
// Orders of supplier 910: 2026/501 direct, its item of 701 (1000) split 700/300 by its cost lines;
// 2026/502 not direct: 701 (600, request for 41001/88), 702 (300, request for 41002 and cost
// object 0), 703 (50); 2026/503 (DIRETA null): 701 (400, request for 41002/89), 702 (100, no
// request); 2026/504: 701 (9999, 41003), never listed; 2026/505: 701 of no value.
// Categories: 31 freight on 41003/89, orders required; 32 freight without account or cost
// object, orders not required; 33 no freight, the requirement null.
// Occurrence reports by invoice: 7001 a card-paid order's; 7002 a boleto order's and an order
// without collection kind; 7004 a boleto order's and a card-paid one's; 9006 not linked yet.
inline const char *const kRotinas = R"SQL(
DELETE FROM norva_ger.empenho WHERE codigo_empenho IN (41001, 41002, 41003);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao) VALUES
  (41001, 'Manutenção de frota'), (41002, 'Obras civis'), (41003, 'Fretes sobre compras');
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil IN (41001, 41002, 41003);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) VALUES
  (41001, 1, 41001, 'Manutenção de frota'), (41002, 1, 41002, 'Obras civis'), (41003, 1, 41003, 'Fretes sobre compras');
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo IN (88, 89);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao) VALUES (88, 'Caminhões'), (89, 'Galpão novo');
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra BETWEEN 501 AND 505;
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_fornecedor, direta) VALUES
  (2026, 501, 910, 1), (2026, 502, 910, 0), (2026, 503, 910, NULL), (2026, 504, 910, 0), (2026, 505, 910, 0);
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra BETWEEN 501 AND 505;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, valor_total,
       id_item_compra) VALUES
  (2026, 501, 701, 1000, 50101),
  (2026, 502, 701, 600, 50201), (2026, 502, 702, 300, 50202), (2026, 502, 703, 50, 50203),
  (2026, 503, 701, 400, 50301), (2026, 503, 702, 100, 50302),
  (2026, 504, 701, 9999, 50401), (2026, 505, 701, 0, 50501);
DELETE FROM norva_mat.solicitacao_compra WHERE id_solicitacao_compra BETWEEN 61 AND 66;
INSERT INTO norva_mat.solicitacao_compra (id_solicitacao_compra, id_item_compra, codigo_material, tipo,
       codigo_empenho, codigo_objeto_custo) VALUES
  (61, 50201, 701, 2, 41001, 88), (62, 50202, 702, 2, 41002, 0), (63, 50203, 703, 2, 41001, 88),
  (64, 50301, 701, 2, 41002, 89), (65, 50401, 701, 2, 41003, NULL), (66, 50501, 701, 2, 41001, 88);
DELETE FROM norva_mat.item_compra_custo WHERE id_item_compra_custo IN (1, 2);
INSERT INTO norva_mat.item_compra_custo (id_item_compra_custo, id_item_compra, codigo_empenho,
       codigo_objeto_custo, valor) VALUES (1, 50101, 41001, 88, 700), (2, 50101, 41002, NULL, 300);
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (31, 32, 33, 34);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete, empenho_frete,
       objeto_custo_frete, obrigatorio_ordem_compra) VALUES
  (31, 'Frete com conta', 1, 41003, 89, 1), (32, 'Frete sem conta', 1, NULL, NULL, 0),
  (33, 'Sem frete', 0, 41003, 89, NULL);
DELETE FROM norva_fin.especie_cobranca WHERE id_especie_cobranca IN (1, 2);
INSERT INTO norva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES
  (1, 'Cartão de crédito', 'CT'), (2, 'Boleto', 'BO');
DELETE FROM norva_ven.pedido WHERE sequencial_pedido IN (8001, 8002, 8003);
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, id_especie_cobranca) VALUES
  (8001, 1, 1), (8002, 1, 2), (8003, 1, NULL);
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev BETWEEN 9001 AND 9006;
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       sequencial_nota_entrada) VALUES
  (9001, 8001, 'I', 7001), (9002, 8002, 'I', 7002), (9003, 8003, 'P', 7002), (9004, 8002, 'I', 7004),
  (9005, 8001, 'P', 7004), (9006, 8001, 'I', NULL);
)SQL";

/// The unified form (NF-e, company 1, supplier 910) with the fixture.
class Rotinas : public unifiedtest::FormaContadora
{
protected:
    void SetUp() override
    {
        FormaContadora::SetUp();
        tests::adminExec(QString::fromUtf8(kRotinas));
        f->codFornec = 910;
        f->codigo_fornecedor = 910;
    }

    /// A mapping row as the completed mapping left it (no field events).
    void linha(const QVariantMap &campos)
    {
        const formtest::SemEventosDeCampo semEventos(f->RxMemoryData);
        UnifiedScreen::linha(f->RxMemoryData, campos);
    }
    /// The purchase-order list, one order a line.
    void ordens(const QStringList &linhas) { f->Memo_OrdemCompra->setLines(linhas); }

    /// Every share, whatever the filter: "id_item|material|warehouse|account|its description|cost
    /// object|its description|value" a line.
    QStringList parcelas() const
    {
        return formtest::parcelasDe(f->RxMDistribuicaoCusto,
                                    {"id_item", "ProdutoPara", "CodigoAlmoxarifado",
                                     "CodigoContaContabil", "ContaContabil", "CodigoObjetoCusto",
                                     "ObjetoCusto"});
    }
};

} // namespace saveroutinestest
