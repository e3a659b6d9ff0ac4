// The checks the save runs: the CFOP of the current row against the direction of the document,
// whether the first listed purchase order is a direct one, whether the category requires an
// order, and whether an occurrence report of the invoice belongs to a card-paid sales order.
#include "routinesfixture.h"

#include <shell/error.h>

#include <platform/db/savescope.h>

#include <gtest/gtest.h>

namespace saveroutinestest {
namespace {

// Drives four checks of the form and compares what each leaves behind: an exception's message, a
// field of the form, or a returned boolean. Each test first puts the input where the routine reads
// it, in form fields, mapping rows, the order list or database rows, and then makes the call. The
// looped tests keep one form for all their cases, so each pass must set again whatever its check
// depends on. The three texts here are endings only; the document number and the refused CFOP come
// before them.
const QString kDentro =
    QStringLiteral(" está inválido para esta operação! Somente é permitido gravar CFOP de Entrada "
                   "para utilização Dentro do Estado! Por favor, verifique!");
const QString kFora =
    QStringLiteral(" está inválido para esta operação! Somente é permitido gravar CFOP de Entrada "
                   "para utilização Fora do Estado! Por favor, verifique!");
const QString kExportacao =
    QStringLiteral(" está inválido para esta operação! Somente é permitido gravar CFOP de Entrada "
                   "para utilização em Exportação! Por favor, verifique!");

using Verificacoes = Rotinas;

// For an NF-e the first digit of CfopDe decides: 5 needs an entry starting with 1, 6 needs 2 and 7
// needs 3. The states play no part, since 6102 with SP on both sides still refuses 1102. For a
// CT-e the two states decide instead: SP to SP accepts 1353 even beside 6353, and PR to SP needs
// 2353.
TEST_F(Verificacoes, TheCfopOfTheCurrentRowFollowsTheDirectionOfTheDocument)
{
    struct Case
    {
        const char *nome, *especie, *uf, *ufDestinatario, *cfopDe, *cfopPara;
        /// The message's ending, empty when the row passes.
        const QString *fim;
    } cases[] = {
        {"NF-e from inside the state, entry inside", "NFE", "SP", "SP", "5102", "1102", nullptr},
        {"NF-e from inside the state, entry outside", "NFE", "SP", "SP", "5102", "2102", &kDentro},
        {"NF-e from outside the state, entry inside", "NFE", "SP", "SP", "6102", "1102", &kFora},
        {"NF-e from outside the state, entry outside", "NFE", "PR", "SP", "6102", "2102", nullptr},
        {"NF-e of an export, entry of an import", "NFE", "SP", "SP", "7101", "3101", nullptr},
        {"NF-e of an export, entry inside", "NFE", "SP", "SP", "7101", "1101", &kExportacao},
        {"NF-e with another first digit is not checked", "NFE", "SP", "SP", "1202", "5202",
         nullptr},
        {"NF-e supplier's CFOP empty is not checked", "NFE", "SP", "SP", "", "2102", nullptr},
        {"CT-e inside the state, entry inside", "CTE", "SP", "SP", "5353", "1353", nullptr},
        {"CT-e inside the state, entry outside", "CTE", "SP", "SP", "5353", "2353", &kDentro},
        {"CT-e from another state, entry outside", "CTE", "PR", "SP", "6353", "2353", nullptr},
        {"CT-e from another state, entry inside", "CTE", "PR", "SP", "6353", "1353", &kFora},
        {"CT-e inside RO is not checked", "CTE", "RO", "RO", "5353", "2353", nullptr},
        {"CT-e to RO from another state", "CTE", "SP", "RO", "6353", "1353", &kFora},
        {"CT-e with the document's CFOP not read", "CTE", "SP", "SP", "6353", "1353", nullptr},
    };
    // the row before the current one would fail every case
    linha({{"ProdutoPara", "700"}, {"CfopDe", "5102"}, {"CfopPara", "3102"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        f->nEspecie = QString::fromLatin1(c.especie);
        f->UF = QString::fromLatin1(c.uf);
        f->UfDestinatario = QString::fromLatin1(c.ufDestinatario);
        // Rows pile up over the cases and the newest is the current one, so a check reading an
        // earlier row would judge the wrong CFOP.
        linha({{"ProdutoPara", "701"},
               {"CfopDe", QString::fromLatin1(c.cfopDe)},
               {"CfopPara", QString::fromLatin1(c.cfopPara)}});
        // Declared inside the loop so that a passing case compares an empty text, not the message
        // of the case before.
        QString mensagem;
        try {
            f->VerificaCFOPOperacao();
        } catch (const shell::Error &e) {
            mensagem = e.message();
        }
        // No document number is set in this test, so the message starts at the dash. The second
        // case expects " - O CFOP informado 2102" followed by kDentro.
        EXPECT_EQ(mensagem, c.fim ? QStringLiteral(" - O CFOP informado ") +
                                        QString::fromLatin1(c.cfopPara) + *c.fim
                                  : QString());
    }
}

// The form's `nNF` opens the message.
TEST_F(Verificacoes, TheCfopMessageFollowsTheDocumentNumber)
{
    f->nNF = QStringLiteral("4512");
    linha({{"ProdutoPara", "701"}, {"CfopDe", "6102"}, {"CfopPara", "1102"}});
    try {
        f->VerificaCFOPOperacao();
        // Reached only when the call returns normally; without it a missing refusal would pass
        // unnoticed.
        ADD_FAILURE() << "not refused";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("4512 - O CFOP informado 1102") + kFora);
    }
}

// The first listed order that exists settles the answer, even when its DIRETA is null: 2026/503
// gives 0 although the direct 2026/501 follows. Only blank lines and orders not found are passed
// over.
TEST_F(Verificacoes, TheFirstListedOrderFoundSaysWhetherTheOrdersAreDirect)
{
    struct Case
    {
        const char *nome;
        QStringList memo;
        int direta;
    } cases[] = {
        {"a direct order", {"2026/501"}, 1},
        {"a direct order listed first", {"2026/501", "2026/502"}, 1},
        {"a direct order listed after another", {"2026/502", "2026/501"}, 0},
        {"DIRETA null", {"2026/503", "2026/501"}, 0},
        {"an order not found, then a direct one", {"2026/999", "2026/501"}, 1},
        {"blank lines and spaces", {"", "  ", " 2026/501 "}, 1},
        {"no order found", {"2026/999"}, 0},
        {"no order listed", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // Starts from the opposite of the expected value, so the routine must write the field even
        // when the list is empty: that case starts at 1 and must end at 0.
        f->ordemCompraDireta = 1 - c.direta;
        ordens(c.memo);
        f->verificaOrdemCompraDireta();
        EXPECT_EQ(f->ordemCompraDireta, c.direta);
    }
}

TEST_F(Verificacoes, ACategoryRequiresOrdersOnlyWhenItsFlagIsOne)
{
    EXPECT_TRUE(f->CategoriaExigeOrdemCompra(31));
    EXPECT_FALSE(f->CategoriaExigeOrdemCompra(32)) << "0";
    EXPECT_FALSE(f->CategoriaExigeOrdemCompra(33)) << "null";
    // The fixture deletes category 34 and does not insert it again, so the lookup finds no row.
    EXPECT_FALSE(f->CategoriaExigeOrdemCompra(34)) << "no such category";
}

TEST_F(Verificacoes, AnOccurrenceReportOfACardPaidOrderIsFound)
{
    EXPECT_TRUE(f->ExisteBOPedidoCartao(7001));
    EXPECT_FALSE(f->ExisteBOPedidoCartao(7002)) << "a boleto and no collection kind";
    EXPECT_FALSE(f->ExisteBOPedidoCartao(7003)) << "no report";
    // One match is enough: report 9004 leads to a boleto order, 9005 to order 8001, whose
    // collection kind has type CT.
    EXPECT_TRUE(f->ExisteBOPedidoCartao(7004)) << "one card-paid among others";
}

// The save asks right after it linked the reports, inside its unit.
TEST_F(Verificacoes, AReportLinkedInsideTheSavesUnitCounts)
{
    {
        db::SaveScope unidade(database());
        // Report 9006 already points to the card-paid order 8001 and lacks only its invoice, so
        // this link alone turns the answer true.
        database().exec(QStringLiteral("UPDATE NORVA_VEN.BOLETIM_OCORRENCIA_DEV SET "
                                       "SEQUENCIAL_NOTA_ENTRADA = 7006 WHERE "
                                       "ID_BOLETIM_OCORRENCIA_DEV = 9006"));
        EXPECT_TRUE(f->ExisteBOPedidoCartao(7006));
    }
    // The scope closed without a commit, so the link is gone and invoice 7006 has no report again.
    EXPECT_FALSE(f->ExisteBOPedidoCartao(7006)) << "the unit rolled back";
}

} // namespace
} // namespace saveroutinestest
