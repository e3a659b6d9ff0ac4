// The demo database as the scripts make it (db/build database NAME --demo): its destined NF-e of
// 300 items goes through the unified mapping form with every item mapped by what the demo's earlier
// imports learned for supplier 103 and category 3, as "Gerar Nota Entrada" would show it; and the
// whole road as the user walks it, from the desk to the closed invoice.
#include "deskimportscreen.h"

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/importcontext.h>
#include <invoice/browse/mapeamentounificado.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <QPointer>
#include <QScopeGuard>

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
        mapeamentos[QStringLiteral("material %1, CFOP %2, ICMS %3, IPI %4, PIS/COFINS %5")
                        .arg(campo("ProdutoPara").isEmpty() ? QStringLiteral("-")
                                                            : QStringLiteral("learned"),
                             campo("CfopPara"), campo("IcmsPara"), campo("IpiPara"),
                             campo("CofinsPara"))]++;
    }
    QStringList texto;
    for (auto i = mapeamentos.begin(); i != mapeamentos.end(); ++i)
        texto << QStringLiteral("%1 x %2").arg(i.value()).arg(i.key());
    EXPECT_EQ(texto.join(u'\n'),
              QStringLiteral("300 x material learned, CFOP 2102, ICMS 000, IPI 49, PIS/COFINS 70"));
}

/// The button of that caption under root, as the user finds it.
QAbstractButton *botao(QWidget *root, const QString &legenda)
{
    QList<QAbstractButton *> achados;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->text() == legenda && b->isVisible())
            achados << b;
    EXPECT_EQ(achados.size(), 1) << legenda.toStdString();
    return achados.value(0);
}

// The import road: the demo NF-e ticked on the destined desk, "&Gerar Nota Entrada", the entry date
// and category typed into the mapping form, "&Importar"; the invoice is written whole, closed, and
// opened in the header.
TEST_F(DemoImport, TheDemoNfeGoesFromTheDeskToAClosedInvoice)
{
    using namespace ui::test;
    QPointer<TF_Nota_Entrada_Novo> browse = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    F_Nota_Entrada_Novo = browse;
    auto solta = qScopeGuard([&] {
        F_Nota_Entrada_Novo = nullptr;
        delete browse.data();
    });
    showAndActivate(browse);
    deskimporttest::marcaNaMesa(browse, {7801});
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Documento 7801 - Dados Importados com sucesso."));
    QVariant noCabecalho;
    duringModal([&] { click(botao(browse, QStringLiteral("&Gerar Nota Entrada"))); },
                {[&] {
                     auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                         QApplication::activeModalWidget());
                     ASSERT_TRUE(u);
                     typeDate(static_cast<ui::DateEdit *>(
                                  fieldByCaption(u, QStringLiteral("Data Entrada"))),
                              QDate::currentDate());
                     QWidget *categoria = fieldByCaption(u, QStringLiteral("Categoria de Entrada"));
                     retype(categoria, QStringLiteral("3"));
                     pressKey(categoria, Qt::Key_Tab);
                     EXPECT_EQ(u->RxMemoryData->recordCount(), 300);
                     click(botao(u, QStringLiteral("&Importar")));
                 },
                 [&] {
                     TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                     ASSERT_TRUE(h);
                     EXPECT_EQ(QApplication::activeModalWidget(), h);
                     noCabecalho =
                         h->MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).value();
                     h->setModalResult(ui::ModalResult::Cancel);
                 }},
                // the import and the header's close of 300 items take seconds; the safety net
                // is for a form left open, not a clock
                120000);
    dialogs().verifyAllShown();
    EXPECT_EQ(noCabecalho.toInt(), 7801);
    // the invoice, its items, its title and what the demo learned
    const auto nota = m_db->optionalRow(QStringLiteral(
        "SELECT n.situacao, CAST(n.total_produtos AS text) total_produtos, CAST(n.valor_total AS "
        "text) valor_total, CAST(n.base_icms AS text) base_icms, CAST(n.valor_icms AS text) "
        "valor_icms, "
        "(SELECT count(*) || ' itens, IPI ' || string_agg(DISTINCT i.situacao_tributaria_ipi, ',') "
        "|| ', crédito de IPI ' || sum(i.credita_ipi) || ', ICMS ' || sum(i.valor_icms_nfe) FROM "
        "norva_mat.item_entrada i WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada) "
        "itens, (SELECT string_agg(t.numero_titulo || ' ' || t.valor, ';') FROM "
        "norva_fin.titulo_pagar t WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada) "
        "titulos, length(n.arquivo_xml) > 0 xml FROM norva_mat.nota_entrada n WHERE "
        "n.codigo_empresa = 1 AND n.nota_entrada = 7801"));
    ASSERT_TRUE(nota);
    QStringList linha;
    for (const char *c : {"situacao", "total_produtos", "valor_total", "base_icms", "valor_icms",
                          "itens", "titulos", "xml"})
        linha << nota->value(QLatin1String(c)).toString();
    EXPECT_EQ(linha.join(u'|'),
              QStringLiteral("F|10515.00|10515.00|10515.00|736.20|300 itens, IPI 49, crédito "
                             "de IPI 0, ICMS 736.20|7801-1 10515.00|true"));
    // the empty IPI code learned again under the key it was found by
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT string_agg(codigo_situacao_ipi_de || '>' || "
                                         "codigo_situacao_ipi_para, ';') FROM "
                                         "norva_mat.depara_situacao_tributaria_ipi WHERE "
                                         "sequencial_categoria_entrada = 3"))
                  .toString(),
              QStringLiteral("000>49"));
}

} // namespace
