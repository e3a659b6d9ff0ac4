// The import save's row checks (unit registered, warehouse permitted) in both modes of the error
// sink and through the forms' policies, and the quantity the save writes in the material's unit.
#include "materialfixture.h"

#include <xmlimport/verificacoesimportacao.h>

#include <shell/error.h>

#include <platform/db/error.h>

#include <gtest/gtest.h>

namespace materialtest {
namespace {

// Both checks take an ErrorSink, which decides how a refusal comes out: as a message box or as a
// shell::Error. The tests call them with a sink of each mode built by hand, and then with the one
// a form hands out, so the texts must be the same on both ways.
class Checks : public MaterialFixture
{
protected:
    /// What the check raised ("" when it raised nothing).
    template <typename F> static QString raised(F &&check)
    {
        // Nothing but shell::Error is caught. A db::Abort passes through and fails the test, so a
        // refusal in the wrong mode cannot pass for the expected text.
        try {
            check();
        } catch (const shell::Error &e) {
            return e.message();
        }
        return {};
    }
};

// In show mode this check displays the box and then throws db::Abort, so the caller needs no
// return value to stop. In raise mode the same text travels in the shell::Error.
TEST_F(Checks, UnitOfMeasureMustBeRegistered)
{
    const QString texto =
        QStringLiteral("Unidade de Medida informada não existe! Por Favor verifique!");
    const xmlimport::ErrorSink mostra(xmlimport::ModoRecusa::Mostra);
    const xmlimport::ErrorSink levanta(xmlimport::ModoRecusa::Levanta);
    for (const xmlimport::ErrorSink *sink : {&mostra, &levanta}) {
        SCOPED_TRACE(sink == &mostra ? "shown" : "raised");
        EXPECT_NO_THROW(xmlimport::validaUnidadeMedida(database(), *sink, QStringLiteral("kg")))
            << "upper-cased: KG is registered";
    }
    // The box is announced before the call because the check opens it while it runs. The title is
    // no part of the announcement, so it is compared afterwards.
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
    EXPECT_THROW(xmlimport::validaUnidadeMedida(database(), mostra, QStringLiteral("XX")),
                 db::Abort)
        << "the box, then the save abandoned";
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Nota Entrada"));
    EXPECT_EQ(
        raised([&] { xmlimport::validaUnidadeMedida(database(), levanta, QStringLiteral("XX")); }),
        texto);
}

TEST_F(Checks, WarehouseMustKeepTheMaterial)
{
    // The four-digit material 3456 also pins that the number goes into the text without a
    // thousands separator.
    const QString texto = QStringLiteral(
        "ATENÇÃO: O almoxarifado 12 não está permitido para o material/produto 3456!\r\n"
        "Verifique no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.");
    const xmlimport::ErrorSink mostra(xmlimport::ModoRecusa::Mostra);
    const xmlimport::ErrorSink levanta(xmlimport::ModoRecusa::Levanta);
    EXPECT_TRUE(xmlimport::almoxarifadoPermitido(database(), mostra, 7, 601));
    EXPECT_TRUE(xmlimport::almoxarifadoPermitido(database(), levanta, 7, 601));

    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("ATENÇÃO: O almoxarifado 12 não está permitido para o "
                                           "material/produto 3456!\r\nVerifique no Cadastro de "
                                           "Materiais, aba Estoque, os almoxarifados permitidos."));
    // Unlike the unit check, a refusal in show mode returns false instead of throwing, so a caller
    // has to look at the result to stop.
    EXPECT_FALSE(xmlimport::almoxarifadoPermitido(database(), mostra, 12, 3456));
    EXPECT_EQ(dialogs().shown().back().text, texto);
    EXPECT_EQ(raised([&] { xmlimport::almoxarifadoPermitido(database(), levanta, 12, 3456); }),
              texto);

    // The forms' sinks: the classic form shows; the unified one raises in the Multi-CTe batch.
    newForm(xmlimport::Geracao::Classic);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
    EXPECT_FALSE(xmlimport::almoxarifadoPermitido(database(), form->sink(), 12, 3456));
    newForm(xmlimport::Geracao::Unified);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
    EXPECT_FALSE(xmlimport::almoxarifadoPermitido(database(), form->sink(), 12, 3456));
    // The flag is set after the unified form was created and has already shown a box. The same
    // form now raises, so the mode follows the flag as it stands at the check, not at the form's
    // creation.
    browse::importContext().ImportacaoMultiCTe = true;
    EXPECT_EQ(raised([&] { xmlimport::almoxarifadoPermitido(database(), form->sink(), 12, 3456); }),
              texto);
    EXPECT_EQ(raised([&] {
                  xmlimport::validaUnidadeMedida(database(), form->sink(), QStringLiteral("XX"));
              }),
              QStringLiteral("Unidade de Medida informada não existe! Por Favor verifique!"));
}

// The converted quantity wins when there is one; at zero it is worked out from the unit, so 10 CX
// at 12 give 120 and 5 UN give 5. DZ, which 601 has no factor for, gives 0 and not the raw 5.
TEST_F(Checks, QuantityInTheMaterialsUnit)
{
    struct Case
    {
        const char *name;
        const char *unidade;
        double quantidade, convertida, esperada;
    } cases[] = {
        {"a converted quantity stands", "CX", 10, 120, 120},
        {"none: the purchase factor times the quantity", "CX", 10, 0, 120},
        {"the material's own unit", "UN", 5, 0, 5},
        {"a unit it does not convert from", "DZ", 5, 0, 0},
    };
    newForm(xmlimport::Geracao::Classic);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(form->retornaQtd(QString::fromLatin1(c.unidade), QStringLiteral("601"),
                                          c.quantidade, c.convertida),
                         c.esperada);
    }
}

} // namespace
} // namespace materialtest
