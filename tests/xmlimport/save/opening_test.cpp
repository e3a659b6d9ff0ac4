// The save's opening checks as the user meets them: "&Importar" clicked on the shown form with the
// dates typed (today's pass), the category typed and left, the category's panels asking for what
// their tables must hold, and another supplier's title answered No and Yes. A check that passes
// lets the save reach the unit, whose first refusal here is the unmapped item of the sample.
#include "savescreen.h"

#include <platform/db/memorytable.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace savetest {
namespace {

using namespace ui::test;

// What the save says once every opening check passed: the sample's second item has no material.
const char *const kPassou =
    "Erro ao importar nota 4567 -  - Existe campo Para do produto que deve ser informado.";

// Drives the unified form on one sample NF-e and reads back which message stopped the save. The
// tests share an order: open the document, note the dialogs and rows already there, register the
// expected dialog, act while the form is on screen, then compare. A passing check is recognised by
// kPassou, an error from further on, so even the passing cases expect exactly one error and no new
// invoice.
class Opening : public SaveScreen
{
protected:
    /// The sample with its emission date replaced (empty: no dhEmi at all).
    static QString comEmissao(const QDate &emissao)
    {
        // The swap works on the exact text of the sample's dhEmi element. If the sample's date or
        // spacing changes, replace finds nothing and the document keeps its own date without any
        // failure here, so the marker and the sample must change together.
        QString xml = enginetest::arquivo("nfe400-mapeamento.xml");
        const QString marca = QStringLiteral("<dhEmi>2026-03-09T09:00:00-03:00</dhEmi>");
        return xml.replace(marca, emissao.isValid()
                                      ? QStringLiteral("<dhEmi>%1T09:00:00-03:00</dhEmi>")
                                            .arg(emissao.toString(Qt::ISODate))
                                      : QString());
    }
};

// Each case spoils one thing and leaves the rest acceptable, so the expected text can come from
// one check alone. The "today's dates pass" case is the control: the same inputs with nothing
// spoiled reach kPassou.
TEST_F(Opening, EachCheckRefusesWithItsTextAndFocusAndTodaysDatesPass)
{
    const QDate hoje = QDate::currentDate();
    const QDate amanha = hoje.addDays(1);
    struct Case
    {
        const char *name;
        // An invalid date means something different in each field: for emissao the document is
        // built without a dhEmi element, for entrada nothing is typed and the form keeps whatever
        // entry date it opened with.
        QDate emissao, entrada;
        const char *categoria;
        // Runs after the category was typed and left and just before the click, so the values it
        // sets are not overwritten by what leaving the category does. A nullptr leaves the
        // function empty and the step is skipped.
        std::function<void(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &)> prepara;
        // Compared as a whole with the error shown, including the leading " - ", so a change in
        // wording or punctuation in the form breaks the case.
        const char *mensagem;
        /// The control the focus goes to (nullptr: none named).
        const char *foco;
    } cases[] = {
        {"entry date empty",
         hoje,
         {},
         "31",
         nullptr,
         " - Operação não realizada! Data Entrada deve ser informada.",
         "edt_Data"},
        {"entry date tomorrow", hoje, amanha, "31", nullptr,
         " - Operação não realizada! Data Entrada não pode ser superior a data atual.", "edt_Data"},
        {"emission date empty",
         {},
         hoje,
         "31",
         nullptr,
         " - Operação não realizada! Data Emissão não pode ser superior a data atual ou Data "
         "Emissão não informada.",
         "edt_DataEmi"},
        // the document's own date locks the field: nothing to focus
        {"emission date tomorrow", amanha, hoje, "31", nullptr,
         " - Operação não realizada! Data Emissão não pode ser superior a data atual ou Data "
         "Emissão não informada.",
         nullptr},
        {"category 0 typed", hoje, hoje, "0", nullptr,
         " - Operação não realizada! Categoria de Entrada deve ser informada.",
         "edt_CategoriaEntrada"},
        {"today's dates pass", hoje, hoje, "31", nullptr, kPassou, nullptr},
        {"contract without a number", hoje, hoje, "31",
         [](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) { u.contrato_despesa = 1; },
         " - Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria "
         "Informada é Obrigatório.",
         nullptr},
        {"contract instalment due before the entry", hoje, hoje, "31",
         [hoje](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) {
             u.contrato_despesa = 1;
             u.edtContrato->setText(QStringLiteral("15"));
             // One day before the entry date, which is today: the nearest due date that must be
             // refused. Together with the case due today, which passes, it fixes the limit: equal
             // dates are accepted, an earlier due date is not.
             u.edtDataVencimento->setDate(hoje.addDays(-1));
         },
         " - Operação não realizada! A data de entrada da nota não pode ser maior que a data de "
         "vencimento da parcela do título do contrato!",
         nullptr},
        {"contract instalment without a due date", hoje, hoje, "31",
         [](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) {
             u.contrato_despesa = 1;
             // The contract number is filled so that the check for a missing number is passed, and
             // the due date is left alone. An absent due date gets the same text as one that is
             // too early.
             u.edtContrato->setText(QStringLiteral("15"));
         },
         " - Operação não realizada! A data de entrada da nota não pode ser maior que a data de "
         "vencimento da parcela do título do contrato!",
         nullptr},
        {"contract due today passes", hoje, hoje, "31",
         [hoje](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) {
             u.contrato_despesa = 1;
             u.edtContrato->setText(QStringLiteral("15"));
             u.edtDataVencimento->setDate(hoje);
         },
         kPassou, nullptr},
        {"cattle order required", hoje, hoje, "31",
         [](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) { u.ordem_compra_animais = 1; },
         " - Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na "
         "Categoria Informada é Obrigatório.",
         nullptr},
        {"occurrence report required", hoje, hoje, "31",
         [](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) { u.solicita_boletim_ocorrencia = 1; },
         " - Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na "
         "Categoria Informada é Obrigatório.",
         nullptr},
        // last: the category keeps requiring orders for the cases after it
        {"purchase order required while its box shows", hoje, hoje, "31",
         [](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &u) {
             // The row changes only after the category was left, so the purchase order box is
             // shown by hand on the next statement. Category 44 in the panels test covers the path
             // where the category itself brings up the demand.
             tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                             "obrigatorio_ordem_compra = 1 WHERE "
                                             "sequencial_categoria_entrada = 31"));
             u.gbOrdemCompra->setVisible(true);
         },
         " - Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria "
         "Informada é Obrigatório.",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        abre(xmlimport::Geracao::Unified, "nfe400-mapeamento.xml", comEmissao(c.emissao));
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = unificada();
        QString focado;
        // Taken before the click so that erros(antes) sees only this case's errors. The dialog log
        // keeps growing across the loop, and without the mark the count of one would fail from the
        // second case on.
        const size_t antes = dialogs().shown().size();
        const int notas = conta("norva_mat.nota_entrada");
        // Registered before the steps run, because the dialog opens and has to be answered while
        // the click is still being handled.
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QString::fromUtf8(c.mensagem));
        // The order matters: the entry date goes in first, the Tab makes the form react to the
        // category, prepara then adjusts the result, and the click comes last. Checks on the
        // form's fields stay inside the step, while it is on screen.
        naTelaAteFechar({[&] {
            if (c.emissao.isValid()) {
                EXPECT_EQ(u->edt_DataEmi->date(), c.emissao);
            }
            if (c.entrada.isValid())
                typeDate(u->edt_Data, c.entrada);
            retype(u->edt_CategoriaEntrada, QString::fromLatin1(c.categoria));
            pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
            if (c.prepara)
                c.prepara(*u);
            click(u->B_Grava);
            // Read while the form is still shown, since closing it takes the focus away. With no
            // focused widget focado stays empty, which fails a case that names a control.
            if (QWidget *w = QApplication::focusWidget())
                focado = w->objectName();
        }});
        // Asserted before last() is called, because last() on an empty list is not allowed. A
        // failure here ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(erros(antes).size(), 1);
        EXPECT_EQ(erros(antes).last(), QString::fromUtf8(c.mensagem));
        // A null foco skips the comparison; it does not claim that no control has the focus.
        if (c.foco) {
            EXPECT_EQ(focado, QLatin1String(c.foco));
        }
        EXPECT_EQ(conta("norva_mat.nota_entrada"), notas) << "nothing written";
        dialogs().verifyAllShown();
    }
}

// Categories 41 to 45 ask through their panels for a contract, a cattle order, an occurrence
// report, a purchase order; supplier 920's contract 9231 has an open title.
const char *const kCategoriasDosPaineis = R"SQL(
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada BETWEEN 41 AND 44;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,
       contrato_despesa, exige_ordem_compra_animais, solicitar_boletim_ocorrencia, obrigatorio_ordem_compra)
VALUES (41, 'Despesa', 1, 0, 0, 0), (42, 'Gado', 0, 1, 0, 0), (43, 'Devolução', 0, 0, 1, 0),
       (44, 'Compra com ordem', 0, 0, 0, 1);
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 9531;
DELETE FROM norva_fin.contrato WHERE id_contrato = 9231;
INSERT INTO norva_fin.contrato (id_contrato, descricao, codigo_fornecedor) VALUES (9231, 'Armazém', 920);
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, id_contrato, numero_titulo,
       data_vencimento, valor) VALUES (9531, 920, 9231, 'A-1', CURRENT_DATE + 30, 100);
)SQL";

// The category's demands as its panels show them: the empty group refuses the save, with the
// contract typed and its due date a day before the entry refused too.
TEST_F(Opening, TheCategorysPanelsDemandWhatTheyShow)
{
    // Deletes its own rows before inserting them, so it can run over leftovers. The title goes
    // before the contract it refers to, and is inserted after it.
    tests::adminExec(QString::fromUtf8(kCategoriasDosPaineis));
    const QDate hoje = QDate::currentDate();
    const struct
    {
        const char *categoria;
        const char *contrato;
        // Days added to today, the entry date typed in every case: -1 gives yesterday and is
        // refused, 0 gives the same day and passes. It is used only when contrato is not empty.
        int diasVencimento;
        const char *mensagem;
    } cases[] = {
        {"41", "", 0,
         " - Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria "
         "Informada é Obrigatório."},
        {"41", "9231", -1,
         " - Operação não realizada! A data de entrada da nota não pode ser maior que a data de "
         "vencimento da parcela do título do contrato!"},
        {"41", "9231", 0, kPassou},
        {"42", "", 0,
         " - Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na "
         "Categoria Informada é Obrigatório."},
        {"43", "", 0,
         " - Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na "
         "Categoria Informada é Obrigatório."},
        {"44", "", 0,
         " - Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria "
         "Informada é Obrigatório."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.categoria) + " " + c.contrato);
        // The emission date is moved to today so that the emission check passes whatever day the
        // test runs, leaving the category's demand as the one thing that can refuse.
        abre(xmlimport::Geracao::Unified, "nfe400-mapeamento.xml",
             comEmissao(QDate::currentDate()));
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = unificada();
        const size_t antes = dialogs().shown().size();
        const int notas = conta("norva_mat.nota_entrada");
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QString::fromUtf8(c.mensagem));
        // Unlike the previous test, no member of the form is set directly: the demand has to arise
        // from the category typed and left.
        naTelaAteFechar({[&] {
            typeDate(u->edt_Data, hoje);
            retype(u->edt_CategoriaEntrada, QString::fromLatin1(c.categoria));
            pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
            if (*c.contrato) {
                retype(u->edtContrato, QString::fromLatin1(c.contrato));
                pressKey(u->edtContrato, Qt::Key_Tab);
                // The description comes from the seeded contract 9231, which shows that leaving
                // the field found it. The due date is typed afterwards, so the typed value is the
                // one the save sees.
                EXPECT_EQ(u->txtContrato->text(), QStringLiteral("Armazém"));
                typeDate(u->edtDataVencimento, hoje.addDays(c.diasVencimento));
            }
            click(u->B_Grava);
        }});
        ASSERT_EQ(erros(antes).size(), 1);
        EXPECT_EQ(erros(antes).last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(conta("norva_mat.nota_entrada"), notas) << "nothing written";
        dialogs().verifyAllShown();
    }
}

TEST_F(Opening, AnotherSuppliersTitleIsAskedAndNoStops)
{
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim ? "Yes" : "No");
        abre(xmlimport::Geracao::Unified, "nfe400-mapeamento.xml");
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = unificada();
        const size_t antes = dialogs().shown().size();
        // The two dialogs are expected in this order. Only the second is an error, so erros counts
        // one for either answer: No ends in the bare refusal, Yes goes on to the unmapped item.
        dialogs()
            .expectMessage(ui::MessageKind::Confirmation,
                           sim ? ui::ModalResult::Yes : ui::ModalResult::No,
                           QStringLiteral("O Fornecedor informado no Título a Pagar é diferente "
                                          "do Fornecedor da Nota de Entrada.\rDeseja realmente "
                                          "importar a nota, sendo o fornecedor do título "
                                          "diferente do fornecedor da nota?"))
            .expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                           sim ? QString::fromUtf8(kPassou)
                               : QStringLiteral(" - Operação não realizada!"));
        naTelaAteFechar({[&] {
            // a title of supplier 501 on a document of supplier 920
            u->RxMTitulos->append();
            u->RxMTitulos->fieldByName(QStringLiteral("Fornecedor")).setValue(501.0);
            u->RxMTitulos->fieldByName(QStringLiteral("Valor")).setValue(654.0);
            // A null QTime gives midnight, so the title falls due today, the same day as the entry
            // date typed below.
            u->RxMTitulos->fieldByName(QStringLiteral("DataVencimento"))
                .setValue(QDateTime(QDate::currentDate(), QTime()));
            // Completes the appended row; until it is posted the row is still being edited.
            u->RxMTitulos->post();
            typeDate(u->edt_Data, QDate::currentDate());
            retype(u->edt_CategoriaEntrada, QStringLiteral("31"));
            pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
            click(u->B_Grava);
        }});
        ASSERT_EQ(erros(antes).size(), 1);
        EXPECT_EQ(erros(antes).last(),
                  sim ? QString::fromUtf8(kPassou) : QStringLiteral(" - Operação não realizada!"));
        dialogs().verifyAllShown();
    }
}

} // namespace
} // namespace savetest

namespace savetest {
namespace {

TEST_F(Opening, RowsOfAnEngineRunThatDidNotEndAreRefusedAndNothingIsWritten)
{
    // the automatic rules answer two items' ICMS, then none: the run stops at the third item
    regras.inicio = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    // Two answers for a document of five items: the first two rows are built, the third finds no
    // rule and stops the run. That is where "2 de 5" in the second message comes from.
    regras.respondeIcms = 2;
    // the second item comes from another state
    regras.cfops = {1102, 2102};
    abre(xmlimport::Geracao::Unified, "nfe400-mapeamento.xml");
    const int notas = conta("norva_mat.nota_entrada");
    const int aprendidos = conta("norva_mat.material_fornecedor");
    // Each error is registered right before the action that raises it: the missing rule when the
    // category is confirmed, the incomplete rows when the save is clicked. The form stays open
    // after the first, which is what makes the click possible.
    naTelaAteFechar({[&] {
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral(
                "Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rNão foi encontrado uma "
                "Regra de impostos de ICMS para entrada desse produto: \r Produto:  - Arame "
                "farpado\r Categoria: 31 - Compra de insumos\r UF Origem: SP\r UF Destino: SP\r "
                "Natureza: 0\r Enquadramento: Nulo\r Data Entrada: 10/03/2026"));
        confirma(QStringLiteral("31"));
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("Os itens do documento não foram todos montados (2 "
                                               "de 5). Feche a importação e abra o documento "
                                               "novamente."));
        click(f->B_Grava);
        dialogs().verifyAllShown();
    }});
    EXPECT_EQ(conta("norva_mat.nota_entrada"), notas);
    // The refusal has to come before any write, so the supplier's material links are counted as
    // well as the invoices, and the last check expects no recorded call under a pattern that
    // matches every name.
    EXPECT_EQ(conta("norva_mat.material_fornecedor"), aprendidos);
    EXPECT_EQ(chamadas(QStringLiteral("%")), QString());
}

} // namespace
} // namespace savetest
