// What the classic master save reads of the classic header: the NF-e situation of a document, the
// category's emission check and the queries it opens by name.
#include <tests/invoice/header/support/headerscreen.h>

#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

namespace {

class ClassicHeader : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        listCompany(1, browse::Generation::Classic);
        e = classic;
    }
    TF_Nota_Entrada_Detalhe *e = nullptr;
};

TEST_F(ClassicHeader, SituationOfTheLinkedNfeOrDWithoutOne)
{
    // Document 2 is linked to an NF-e in situation "A"; document 1 to none.
    EXPECT_EQ(e->retornaSituacaoNfe(2) + e->retornaSituacaoNfe(1), QStringLiteral("AD"));
}

TEST_F(ClassicHeader, EmissionCheckFollowsTheCategoryOfTheCurrentRow)
{
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    const struct
    {
        const char *value;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"NULL", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "validar_emissao_ordem_compra = %1 "
                                        "WHERE sequencial_categoria_entrada = 1")
                             .arg(QLatin1String(c.value)));
        EXPECT_EQ(e->validar_emissao_compra(), c.checked);
    }
}

TEST_F(ClassicHeader, QueriesTheMasterSaveOpensAreThere)
{
    for (const char *name : {"Q_NumeroNFe", "qryOrdCompAnimais", "Q_ContaContabil"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(e->findChild<db::Query *>(QLatin1String(name)), nullptr);
    }
    e->qryOrdCompAnimais->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(1.0);
    e->qryOrdCompAnimais->open();
    EXPECT_TRUE(e->qryOrdCompAnimais->isEmpty());
}

} // namespace
