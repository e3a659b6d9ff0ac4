#pragma once

// The unified form under test: the categories and tax situations it reads, scripted automatic
// rules, and a form that counts the routines whose bodies come with the mapping engine.

#include <tests/xmlimport/form/formscreen.h>

#include <invoice/browse/importcontext.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/regrasmapeamento.h>

#include <tests/support/db_environment.h>

#include <platform/db/query.h>
#include <platform/ui/form.h>

#include <QPointer>

namespace unifiedtest {

// Supplier 910 (entity 9910) emits the documents the loader reads.
// Categories: 5 a cattle purchase (box quantity, remittance returns pointed, transport mode 3),
// 6 a service (neither), 7 "Avulsa" with nothing set. ICMS situations: 020 taxed with a
// reduction, 000 taxed without, 040 exempt.
inline const char *const kCategorias = R"SQL(
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (5, 6, 7, 99);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,
       utiliza_quantidade_caixa, realizar_apontamento_ret_rem, servicos, id_modalidade_transporte)
VALUES (5, 'Compra de gado', 1, 1, 0, 3), (6, 'Serviços', 0, 0, 1, NULL), (7, 'Avulsa', NULL, NULL, NULL, NULL);
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('020', '000', '040');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao) VALUES ('020', 'Com redução de base', 1, 1), ('000', 'Tributada', 1, 0),
       ('040', 'Isenta', 2, 0);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 910;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9910;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9910, 9910, 'CURTUME BOM', '1', '44555666000199', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (910, 'CURTUME BOM LTDA', '44555666000199', 'SP', 9910);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 931;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9931;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9931, 9931, 'TRANSPORTES RAPIDOS', '1', '99888777000166', 'MT');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (931, 'TRANSPORTES RAPIDOS LTDA', '99888777000166', 'MT', 9931);
)SQL";

/// Automatic rules with a scripted start date (invalid: not configured); records the rule view.
class RegrasRoteirizadas : public xmlimport::RegrasImpostoMapeamento
{
public:
    QVariant inicio;
    QList<QList<double>> telas;

    bool ImpostoEntradaAutomaticoAtivo() override { return inicio.isValid(); }
    QVariant InicioImpostoEntradaAutomatico() override { return inicio; }
    void ChamaTela(double icms, double ipi, double pisCofins) override
    {
        telas.append({icms, ipi, pisCofins});
    }
};

/// The unified form on an NF-e of company 1, counting the category's routines.
class ContadoraForm : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo
{
public:
    explicit ContadoraForm(QWidget *owner = nullptr)
        : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner)
    {
        nEspecie = QStringLiteral("NFE");
        CodigoEmpresa = 1;
        // the frame alone: no document is loaded (the loader's tests read documents)
        carregaDocumento = nullptr;
    }
    int motor = 0, consolida = 0, titulos = 0, limpa = 0, configura = 0;

    // the frame alone: the engine's rows are tested with documents of their own
    void buscaDeParaCategoria() override
    {
        ++motor;
        old_Categoria = SeqCategoriaEntrada().toDouble();
    }
    void ConsolidaOrdensCompra() override { ++consolida; }
    void geraTitulosAutomaticos() override { ++titulos; }
    void LimpaPaineisCategoria() override { ++limpa; }
    void ConfiguraPaineisCategoria() override
    {
        EXPECT_EQ(limpa, configura + 1) << "the panels are cleared before they are set";
        ++configura;
    }
};

class UnifiedScreen : public formtest::FormScreen
{
protected:
    void SetUp() override
    {
        FormScreen::SetUp();
        browse::importContext().clear();
        tests::adminExec(QString::fromUtf8(kCategorias));
    }
    void TearDown() override
    {
        browse::importContext().clear();
        FormScreen::TearDown();
    }
};

/// A counting form on screen with the scripted rules; closing frees it, so it is held by a
/// guarded pointer.
class FormaContadora : public UnifiedScreen
{
protected:
    void SetUp() override
    {
        UnifiedScreen::SetUp();
        novo();
    }
    /// A new form in place of the last one.
    void novo()
    {
        delete f.data();
        f = ui::createForm<ContadoraForm>();
        f->regrasImposto = &regras;
    }
    void TearDown() override
    {
        delete f.data();
        UnifiedScreen::TearDown();
    }

    RegrasRoteirizadas regras;
    QPointer<ContadoraForm> f;
};

} // namespace unifiedtest
