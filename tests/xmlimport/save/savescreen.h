#pragma once

// The unified import save under test: the engine's learned fixture (company 73, supplier 920,
// categories 31 and 32) on the browse's rows, what the save reads besides (document models, a
// city by its IBGE code, the company's energy-bill defaults, a warehouse stocking the learned
// materials), the unified form on a sample document, and the rows the save wrote read back.

#include <tests/invoice/browse/fixture.h>
#include <tests/xmlimport/engine/enginescreen.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/importcontext.h>
#include <shell/U_Library.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/gravacaoimportacao.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/speedbutton.h>

#include <QDate>
#include <QPointer>
#include <QStringList>

namespace savetest {

inline QString kGravacao()
{
    return QStringLiteral(R"SQL(
TRUNCATE norva_mat.objeto_custo_item_entrada, norva_mat.nota_entrada_ordem_compra_gado,
         norva.chamada_pacote, norva.falha_pacote, norva_fin.cidade, norva_mat.parametro_materiais,
         norva_mat.ordem_compra, norva_mat.item_compra;
DELETE FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = 920;
INSERT INTO norva.empresa_usuario (usuario, codigo_empresa) VALUES ('%1', 73);
UPDATE norva_fis.empresa SET id_pais = 1 WHERE codigo_empresa = 73;
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao)
VALUES (6, '06', 'NOTA FISCAL/CONTA DE ENERGIA ELÉTRICA');
INSERT INTO norva_fin.cidade (id_cidade, descricao, uf, codigo_municipio_ibge)
VALUES (7301, 'SÃO PAULO', 'SP', 3550308), (7302, 'CAMPINAS', 'SP', 3509502);
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, codigo_tipo_ligacao, codigo_grupo_tensao)
VALUES (73, 3, 4);
-- the accounts and cost object the shares name
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil IN (4101, 4102);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao)
VALUES (4101, 73, 4101, 'Insumos diretos'), (4102, 73, 4102, 'Serviços diretos');
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao) VALUES (55, 'Produção')
    ON CONFLICT DO NOTHING;
DELETE FROM norva_mat.estoque WHERE codigo_almoxarifado = 7301;
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado = 7301;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7301, 73, 'INSUMOS');
-- the learned mappings' targets as the header's item checks know them (entry CFOPs, situations)
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1101, 'Compra para industrialização', 'DE', 'E'), (2101, 'Compra de outro estado', 'FE', 'E')
ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET operacao = 'E';
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES (0, 'Sem base')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES (0, 'Sem tipo')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito)
VALUES (1101, 0), (2101, 0) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito)
VALUES (1101, 0), (2101, 0) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('090', 'Outras', 3), ('020', 'Com redução de base', 1) ON CONFLICT (codigo_situacao_tributaria) DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero)
VALUES ('02', 'Entrada isenta', 'E', 2, 0), ('49', 'Outras entradas', 'E', 3, 0)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E';
UPDATE norva_fis.situacao_tributaria_pis_cofins SET permite_pessoa_fisica = 1, tributado_aliquota_zero = 0
 WHERE codigo_situacao_pis_cofins = '50';
UPDATE norva_mat.material SET codigo_almoxarifado = 7301 WHERE codigo_material BETWEEN 3101 AND 3199;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
SELECT codigo_material, 7301 FROM norva_mat.material WHERE codigo_material BETWEEN 3101 AND 3199;
)SQL")
        .arg(browsetest::loginName());
}

class SaveScreen : public enginetest::EngineScreen
{
protected:
    void SetUp() override
    {
        EngineScreen::SetUp();
        // the browse's rows first: they empty the documents and parties the save writes
        browsetest::loadFixture();
        tests::adminExec(enginetest::arquivo("aprendidos.sql"));
        tests::adminExec(kGravacao());
    }
    void TearDown() override
    {
        F_Nota_Entrada_Novo = nullptr;
        delete m_browse.data();
        EngineScreen::TearDown();
    }

    /// The unified browse on screen, as the import's hand-over finds it.
    void abreBrowse()
    {
        m_browse = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
        ui::test::showAndActivate(m_browse);
        // the user works on the document's company
        m_browse->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 73);
        F_Nota_Entrada_Novo = m_browse;
    }

    /// The unified form of company 73 on the sample document, loaded as its show loads it.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *carrega(const char *documento,
                                                      const QString &texto = {})
    {
        abre(xmlimport::Geracao::Unified, documento, texto);
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = unificada();
        u->CarregaDadosNotaFiscal();
        return u;
    }
    /// On a loaded form: the entry date set and category 31 (or 32, a return) confirmed.
    static void confirmaCategoria(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u,
                                  const char *categoria = "31")
    {
        u->edt_Data->setDate(QDate(2026, 3, 10));
        u->edt_CategoriaEntrada->setText(QString::fromLatin1(categoria));
        u->edt_CategoriaEntradaExit(u);
    }
    /// The sample loaded and its category confirmed.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *pronta(const QString &texto = {},
                                                     const char *categoria = "31")
    {
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml", texto);
        confirmaCategoria(u, categoria);
        return u;
    }
    /// One save attempt on the form, prepared as the save prepares it.
    xmlimport::Gravacao gravacao(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u)
    {
        xmlimport::Gravacao g(*u, database(), xmlimport::PoliticaGravacao::unificada());
        u->preparaGravacao(g);
        return g;
    }

    /// The steps on the shown form; the form is closed (Cancel) afterwards unless it closed.
    void naTelaAteFechar(std::vector<ui::test::Step> passos)
    {
        QPointer<xmlimport::DeParaForm> form = f;
        passos.push_back([form] {
            if (form)
                form->setModalResult(ui::ModalResult::Cancel);
        });
        ui::test::runModal(*f, std::move(passos));
    }

    QVariant valor(const QString &sql) { return database().value(sql); }
    int conta(const char *tabela)
    {
        return valor(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela)).toInt();
    }
    /// The package call log of routine, as "routine(arguments)" lines.
    QString chamadas(const QString &rotina)
    {
        QStringList linhas;
        db::Query q(database());
        q.sql().setText(
            QStringLiteral("SELECT rotina, argumentos FROM norva.chamada_pacote "
                           "WHERE rotina LIKE :rotina ESCAPE '' ORDER BY id_chamada_pacote"));
        q.paramByName(QStringLiteral("rotina")).setValue(rotina);
        q.open();
        for (; !q.eof(); q.next())
            linhas << q.field(0).asString() + u'(' + q.field(1).asString() + u')';
        return linhas.join(u'\n');
    }
    /// The error boxes shown since the dialog numbered desde, their texts in order.
    QStringList erros(size_t desde = 0)
    {
        QStringList t;
        const auto &mostrados = dialogs().shown();
        for (size_t i = desde; i < mostrados.size(); ++i)
            if (mostrados[i].kind == ui::MessageKind::Error)
                t << mostrados[i].text;
        return t;
    }

    QPointer<TF_Nota_Entrada_Novo> m_browse;
};

} // namespace savetest
