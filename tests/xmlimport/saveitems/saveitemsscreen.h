#pragma once

// The import's merge and item rows under test: the unified form over the test database with its
// mapping rows as a completed mapping leaves them, a header row for the new invoice, the two
// steps run in one save unit and the item rows read back.

#include <tests/xmlimport/unified/unifiedscreen.h>

#include <xmlimport/gravacaoimportacao.h>

#include <platform/db/database.h>
#include <platform/db/savescope.h>

#include <QPointer>

#include <memory>

namespace saveitemstest {

// Materials 10, 20 and 30 (30 puts its IPI into the ICMS base), warehouses 1 and 2 of company 1
// (material 20 is not kept in 2), units UN and KG, IPI situations 50 taxed and 53 not, ICMS
// 060 with substitution, PIS/COFINS 50 taxed, 73 at rate zero, CFOP 1102 with two credit types
// and bases, category 8 a return.
inline const char *const kCadastros = R"SQL(
DELETE FROM norva_mat.estoque WHERE codigo_material IN (10, 20, 30);
DELETE FROM norva_mat.material WHERE codigo_material IN (10, 20, 30);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, destaca_ipi_base_calculo_icms)
VALUES (10, 'COURO', 'UN', 0), (20, 'SAL', 'KG', 0), (30, 'MAQUINA', 'UN', 1);
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado IN (1, 2);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (1, 1, 'CENTRAL'), (2, 1, 'FILIAL');
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
VALUES (10, 1), (10, 2), (20, 1), (30, 1);
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('UN', 'UNIDADE'), ('KG', 'QUILO') ON CONFLICT DO NOTHING;
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi IN ('50', '53');
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('50', 'Tributada', 'E', 1), ('53', 'Não tributada', 'E', 3);
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria = '060';
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       substituicao_tributaria) VALUES ('060', 'ST cobrada', 3, 1);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins IN ('50', '73');
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero)
VALUES ('50', 'Com crédito', 'E', 1, 0), ('73', 'Alíquota zero', 'E', 1, 1);
DELETE FROM norva_fis.tipo_credito_cfop WHERE codigo_natureza_operacao = 1102;
DELETE FROM norva_fis.base_credito_cfop WHERE codigo_natureza_operacao = 1102;
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, operacao)
VALUES (1102, 'Compra para comercialização', 'E');
INSERT INTO norva_fis.tipo_credito_cfop VALUES (1102, 102), (1102, 101);
INSERT INTO norva_fis.base_credito_cfop VALUES (1102, 3), (1102, 1);
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = 8;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao)
VALUES (8, 'Devolução', 1);
UPDATE norva.config_norva SET codigo_pais_empresa = 1058;
)SQL";

/// The unified form, counting the CT-e parameter hook that follows each CT-e item.
class FormaItens : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo
{
public:
    explicit FormaItens(QWidget *owner = nullptr) : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner)
    {
        nEspecie = QStringLiteral("NFE");
        CodigoEmpresa = 1;
        carregaDocumento = nullptr;
    }
    int parametrosCte = 0;
    void gravaParametrosCte(const xmlimport::ItemCteGravado &) override { ++parametrosCte; }
};

/// A mapping row of material 10 as the engine completes it (unticked, warehouse 1, unit UN,
/// CFOP 1102, ICMS 000, IPI 50, PIS/COFINS 50); `campos` replaces or adds fields.
inline QVariantMap linha(const QVariantMap &campos)
{
    QVariantMap l{{"ProdutoPara", "10"},         {"DescricaoProdutoPara", "COURO"},
                  {"AgruparMaterial", "False"},  {"ProdutoQtde", 1.0},
                  {"QuantidadeConvertida", 1.0}, {"QuantidadeCompra", 1.0},
                  {"FatorConversao", 1.0},       {"ProdutoValor", 10.0},
                  {"CodigoAlmoxarifado", 1.0},   {"AplicacaoDireta", 0},
                  {"UnidadeMedida", "UN"},       {"UnidadeMaterial", "UN"},
                  {"UnidadeEstoque", "UN"},      {"CfopPara", "1102"},
                  {"IcmsPara", "000"},           {"IpiPara", "50"},
                  {"CofinsPara", "50"}};
    for (auto i = campos.begin(); i != campos.end(); ++i)
        l.insert(i.key(), i.value());
    return l;
}

class SaveItemsScreen : public unifiedtest::UnifiedScreen
{
protected:
    void SetUp() override
    {
        UnifiedScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kCadastros));
        f = ui::createForm<FormaItens>();
        m_nota = database()
                     .value(QStringLiteral("SELECT nextval('norva_mat.sq_nota_entrada')"))
                     .toDouble();
        tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada "
                                        "(sequencial_nota_entrada, codigo_empresa, codigo_indice) "
                                        "VALUES (%1, 1, 1)")
                             .arg(m_nota));
        g = std::make_unique<xmlimport::Gravacao>(*f, database(),
                                                  xmlimport::PoliticaGravacao::unificada());
        g->nota = m_nota;
        g->codigoEmpresa = 1;
        g->tipoDocumento = QStringLiteral("NFe");
        g->categoria = 7;
    }
    void TearDown() override
    {
        g.reset();
        delete f.data();
        UnifiedScreen::TearDown();
    }

    /// The mapping rows, put in as a completed mapping leaves them.
    void linhas(const QList<QVariantMap> &rows)
    {
        formtest::SemEventosDeCampo semEventos(f->RxMemoryData);
        for (const QVariantMap &r : rows)
            linha(f->RxMemoryData, saveitemstest::linha(r));
    }
    /// Merge and item rows in one save unit, committed.
    void grava()
    {
        db::SaveScope unidade(database());
        xmlimport::agrupaItens(*g);
        xmlimport::gravaItens(*g);
        unidade.commit();
    }
    /// The invoice's item rows, one line each in key order: the columns' values joined by "|"
    /// (numbers in their shortest form, NULL as "-").
    QStringList itens(const QString &colunas) const
    {
        const QString sql = QStringLiteral("SELECT %1 FROM norva_mat.item_entrada "
                                           "WHERE sequencial_nota_entrada = %2 "
                                           "ORDER BY sequencial_item_entrada")
                                .arg(colunas)
                                .arg(m_nota);
        db::Query q(*m_db);
        q.setSql(sql);
        q.open();
        QStringList linhas;
        for (q.first(); !q.eof(); q.next()) {
            QStringList valores;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const db::Field &campo = q.field(i);
                valores << (campo.isNull()      ? QStringLiteral("-")
                            : campo.isNumeric() ? QString::number(campo.asFloat(), 'g', 15)
                                                : campo.asString());
            }
            linhas << valores.join(QLatin1Char('|'));
        }
        return linhas;
    }

    QPointer<FormaItens> f;
    std::unique_ptr<xmlimport::Gravacao> g;
    double m_nota = 0;
};

} // namespace saveitemstest
