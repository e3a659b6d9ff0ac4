// The demo database as the scripts make it (db/build database NAME --demo): its destined NF-e of
// 300 items goes through the unified mapping form with every item mapped by what the demo's earlier
// imports learned for supplier 103 and category 3, as "Gerar Nota Entrada" would show it.
#include <invoice/browse/importcontext.h>
#include <invoice/browse/mapeamentounificado.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <QCoreApplication>
#include <QDate>
#include <QMap>

#include <gtest/gtest.h>

namespace {

class DemoImport : public tests::OnDemoDatabase<ui::test::ScreenTest>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase(demoName());
        browse::importContext().clear();
        xmlimport::registerImportForms();
    }
    void TearDown() override
    {
        browse::importContext().clear();
        m_db.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<db::Database> m_db;
};

TEST_F(DemoImport, TheDemoNfeOf300ItemsIsMappedByWhatWasLearned)
{
    const auto destinado = m_db->optionalRow(QStringLiteral(
        "SELECT m.chave, x.arquivo_xml FROM norva_fis.mde_consultaretorno m JOIN "
        "norva_fis.mde_xmlnfe x USING (id_mdeconsultaretorno) WHERE m.codigo_empresa = 1 AND "
        "m.nnf = 7801"));
    ASSERT_TRUE(destinado);
    std::unique_ptr<browse::MapeamentoUnificado> m = browse::createMapeamentoUnificado(nullptr);
    ASSERT_TRUE(m);
    m->setCodigoEmpresa(1);
    m->setUfEmpresa(QStringLiteral("MS"));
    m->setChaveAcesso(destinado->value(QStringLiteral("chave")).toString());
    m->setEspecie(QStringLiteral("NFE"));
    m->setXML(destinado->value(QStringLiteral("arquivo_xml")).toString());
    m->ExecutaWS(QStringLiteral("NFE"));
    EXPECT_EQ(m->CNPJEmitente(), QStringLiteral("34567890000130"));
    EXPECT_EQ(m->CNPJDestinatario(), QStringLiteral("11222333000181"));
    m->setCodigoFornecedor(103);
    m->HabilitaDesabilitaImpostoEntradaAutomatico();
    m->CarregaDadosNotaFiscal();
    m->setDatas(QDate::currentDate().addDays(-1), QDate::currentDate());
    m->confirmaCategoria(3);

    auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(m->form());
    ASSERT_TRUE(u);
    db::Query *linhas = u->RxMemoryData;
    // each kind of mapping the rows got, with how many rows got it
    QMap<QString, int> mapeamentos;
    for (linhas->first(); !linhas->eof(); linhas->next()) {
        auto campo = [linhas](const char *nome) {
            return linhas->fieldByName(QLatin1String(nome)).asString();
        };
        mapeamentos[QStringLiteral("material %1, CFOP %2, ICMS %3, PIS/COFINS %4")
                        .arg(campo("ProdutoPara").isEmpty() ? QStringLiteral("-")
                                                            : QStringLiteral("learned"),
                             campo("CfopPara"), campo("IcmsPara"), campo("CofinsPara"))]++;
    }
    QStringList texto;
    for (auto i = mapeamentos.begin(); i != mapeamentos.end(); ++i)
        texto << QStringLiteral("%1 x %2").arg(i.value()).arg(i.key());
    EXPECT_EQ(texto.join(u'\n'),
              QStringLiteral("300 x material learned, CFOP 2102, ICMS 000, PIS/COFINS 70"));
}

} // namespace
