// The column lookups of the mapping form, run through the shared lookup dialog as a user meets
// them: what each lists for the form's company, supplier, emitter and orders, a
// typed search, values with quotes kept as values, and Cancel giving nothing.
#include "lookupsfixture.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ui::test;

namespace formtest {
namespace {

using Lookups = LookupsFixture;

// The lookups that need no current row: what each lists and what it returns, for the form's
// company, emitter and orders as a case sets them.
TEST_F(Lookups, ListsAndResultsOfTheFormWideLookups)
{
    struct Case
    {
        const char *name;
        int numero;
        std::function<void(xmlimport::DeParaForm &)> set;
        const char *search;
        const char *listed;
        const char *result;
    } cases[] = {
        {"materials without orders",
         0,
         {},
         "sextav",
         "Código | Descrição\n501 | Parafuso sextavado\n502 | Arame d'aço galvanizado",
         "501"},
        {"materials of the listed orders first", 0,
         [](auto &f) {
             f.Memo_OrdemCompra->setLines(
                 {QStringLiteral("2024/77"), QStringLiteral("  "), QStringLiteral("2024/78")});
         },
         "",
         "Código | Ordem Compra | Descrição\n502 | 2024/77 | Arame d'aço galvanizado\n"
         "501 |  | Parafuso sextavado\n502 |  | Arame d'aço galvanizado",
         "502"},
        {"an order line with a quote is a value", 0,
         [](auto &f) { f.Memo_OrdemCompra->setLines({QStringLiteral("2024/77') OR ('1'='1")}); },
         "",
         "Código | Ordem Compra | Descrição\n501 |  | Parafuso sextavado\n"
         "502 |  | Arame d'aço galvanizado",
         "501"},
        {"CFOP of a supplier in the company's state",
         1,
         {},
         "",
         "Código | Descrição\n1102 | Compra para comercialização",
         "1102"},
        {"CFOP of an emitter known by its CPF", 1,
         [](auto &f) { f.CNPJEmitente = QStringLiteral("12345678909"); }, "",
         "Código | Descrição\n2102 | Compra de outro estado", "2102"},
        {"CFOP for a company in the supplier's state", 1,
         [](auto &f) {
             f.CNPJEmitente = QStringLiteral("12345678909");
             f.codEmpresa = 2.0;
         },
         "", "Código | Descrição\n1102 | Compra para comercialização", "1102"},
        {"CFOP of a classic supplier in RO keeps the state rule", 1,
         [](auto &f) { f.CNPJEmitente = QStringLiteral("77888999000111"); }, "",
         "Código | Descrição\n2102 | Compra de outro estado", "2102"},
        {"CFOP of an unknown emitter with a quote", 1,
         [](auto &f) { f.CNPJEmitente = QStringLiteral("44'555"); }, "",
         "Código | Descrição\n2102 | Compra de outro estado", "2102"},
        {"ICMS situations",
         2,
         {},
         "Isenta",
         "Código | Descrição\n000 | Tributada integralmente\n040 | Isenta",
         "040"},
        {"IPI situations of entries",
         3,
         {},
         "",
         "Código | Descrição\n02 | Entrada isenta\n49 | Outras entradas",
         "02"},
        {"PIS/COFINS situations of entries",
         4,
         {},
         "",
         "Código | Descrição\n50 | Operação com direito a crédito",
         "50"},
        {"suppliers of a payable",
         6,
         {},
         "PECUAR",
         "Código | Razão Social\n910 | CURTUME BOM LTDA\n920 | JOAO PECUARISTA\n"
         "930 | FAZENDA RONDONIA",
         "920"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newForm();
        if (c.set)
            c.set(*form);
        QString listed;
        const QString result = run(*form, c.numero, listed, QString::fromUtf8(c.search));
        // Other suppliers of the shared template may be listed too: compare ours.
        if (c.numero == 6) {
            QStringList ours;
            for (const QString &l : listed.split(QLatin1Char('\n')))
                if (l.startsWith(QString::fromUtf8("Código")) || l.startsWith(QLatin1String("9")))
                    ours << l;
            listed = ours.join(QLatin1Char('\n'));
        }
        EXPECT_EQ(listed, QString::fromUtf8(c.listed));
        EXPECT_EQ(result, QString::fromUtf8(c.result));
    }
}

TEST_F(Lookups, UnifiedVariants)
{
    struct Case
    {
        const char *name;
        const char *cnpj;
        int numero;
        const char *listed;
        const char *result;
    } cases[] = {
        {"materials with the import code, searched by description", "44555666000199", 0,
         "Código Material | Código Produto | Descrição\n501 | PRF-01 | Parafuso sextavado\n"
         "502 | ARM-02 | Arame d'aço galvanizado",
         "502"},
        {"CFOP of a supplier in RO: every entry nature", "77888999000111", 1,
         "Código | Descrição\n1102 | Compra para comercialização\n2102 | Compra de outro estado\n"
         "3102 | Compra do exterior",
         "1102"},
        {"CFOP elsewhere keeps the state rule", "12345678909", 1,
         "Código | Descrição\n2102 | Compra de outro estado", "2102"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UnifiedForm> f(ui::createForm<UnifiedForm>());
        f->codEmpresa = 1.0;
        f->CNPJEmitente = QString::fromLatin1(c.cnpj);
        QString listed;
        // The material list searches its third column by default: "galvan" is in a description.
        const QString result =
            run(*f, c.numero, listed, c.numero == 0 ? QStringLiteral("galvan") : QString());
        EXPECT_EQ(listed, QString::fromUtf8(c.listed));
        EXPECT_EQ(result, QString::fromUtf8(c.result));
    }
}

TEST_F(Lookups, CancelAndNumbersOutsideTheRangeGiveNothing)
{
    QString listed;
    EXPECT_EQ(run(*form, 2, listed, {}, false), QString());
    for (int numero : {-1, 11}) {
        bool opened = false;
        duringModal([&] { EXPECT_EQ(form->PesquisaColuna(numero), QString()); },
                    {[&] { opened = true; }});
        EXPECT_FALSE(opened) << numero;
    }
}

// The restricted CFOP list, once the CFOP rule prepares one, replaces the natures; by default
// no rule applies.
TEST_F(Lookups, ARestrictedCfopListIsUsedWhenTheRuleSetsOne)
{
    form->defineRegraCFOP = [this] {
        form->ExisteRegraNFE = true;
        form->SQLRegraCFOPNFE = QStringLiteral(
            "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", DESCRICAO \"Descrição\" FROM "
            "NORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 3102");
    };
    QString listed;
    EXPECT_EQ(run(*form, 1, listed), QStringLiteral("3102"));
    EXPECT_EQ(listed, QStringLiteral("Código | Descrição\n3102 | Compra do exterior"));
    // A CT-e looks at its own list, which the rule left unset.
    form->tipoDialogo = 1;
    EXPECT_EQ(run(*form, 1, listed), QStringLiteral("1102"));
}

} // namespace
} // namespace formtest
