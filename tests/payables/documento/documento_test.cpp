// The title editor's identification and "Documento" fields as the user meets them: the amount
// payable today over the dates and charges, the number's characters, the charge and discount
// pairs that exclude each other, the refusals of the header panel's exits and the lookups by
// click and by F3.
#include "../fixture.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using payablestest::PayablesTest;
using ui::test::activeDialog;
using ui::test::click;
using ui::test::duringModal;
using ui::test::pressKey;
using ui::test::retype;
using ui::test::Step;

/// Types text over what the edit holds, one key event per character (accented letters too, which
/// QTest's own typing refuses).
void digita(QWidget *edit, const QString &text)
{
    retype(edit, QString());
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The editor is opened on title 9001 through editaTitulo, which leaves without saving, so a case
// starts from what is stored and differs from the one before by what it writes with exec. The
// lookup forms have to exist beforehand because the lookups are reached through their globals.
class Documento : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        if (!F_PesquisaGlobal) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
            F_PesquisaGlobal = m_lookup.get();
        }
        if (!F_PesquisaGlobal5) {
            m_lookup5.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_lookup5.get();
        }
        // Supplier 105 holds situation 'A' in its column while the replaced function answers 'B'
        // for it, so a check that read the column would let it through. For the other suppliers
        // the function returns the column as it is. Index 2 is the foreign currency that the
        // lookup and quotation tests choose.
        exec(QStringLiteral(R"(
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (1, 'BANCO UM'), (2, 'BANCO DOIS');
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DOLAR', 'US$');
-- supplier 105 is blocked by its computed situation only
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade, cgc,
                                  tipo_pessoa)
VALUES (105, 'FORNECEDOR BLOQUEADO', 'A', 1000, '11222333000144', 'J');
UPDATE norva_mat.fornecedor SET cgc = '12345678000195', tipo_pessoa = 'J'
 WHERE codigo_fornecedor = 100;
CREATE OR REPLACE FUNCTION norva_mat.situacao_fornecedor(p_codigo_fornecedor numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN f.codigo_fornecedor = 105 THEN 'B' ELSE f.situacao END
      FROM norva_mat.fornecedor f WHERE f.codigo_fornecedor = p_codigo_fornecedor
$$;
)"));
    }
    void TearDown() override
    {
        PayablesTest::TearDown();
        m_lookup.reset();
        m_lookup5.reset();
    }

    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    db::Query &q() { return *host->Q_TituloPagar; }
    // A null column comes back as "<null>", so the tables can tell it from an empty text.
    QString texto(const char *nome)
    {
        const db::Field &f = q().fieldByName(QString::fromLatin1(nome));
        return f.isNull() ? QStringLiteral("<null>") : f.asString();
    }

    /// Opens title 9001 in the editor through the host's change command, runs the steps and
    /// leaves without saving.
    void editaTitulo(std::vector<Step> passos)
    {
        // A new host for each call makes the query read the row again, with what the test has just
        // changed by exec.
        criaHost();
        abre(9001);
        // Added after the caller's steps so that it runs last. The cancel comes before the exit
        // button so that no edit of the title is pending when the editor closes; the click ends
        // the modal loop and lets duringModal return.
        passos.push_back([this] {
            q().cancel();
            click(editor()->B_Sair);
        });
        duringModal([this] { click(host->botaoAltera()); }, std::move(passos));
    }

    std::unique_ptr<TF_PesquisaGlobal> m_lookup;
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup5;
};

// The amount payable today over one row: the weekend shift of the due date, the fine and daily
// late charge past it, the interest and the boleto fee always, the discounts while their dates
// allow them (with an abatement only one of them), and nothing for a settled title.
TEST_F(Documento, AmountPayableToday)
{
    struct Case
    {
        const char *what;
        QDate vencimento, hoje;
        // The keys compare by address, not by text, so the columns of a row are set in no order a
        // case may rely on.
        std::map<const char *, QVariant> valores; // over VALOR 100, nothing else set
        double esperado;
    };
    // Fixed dates keep the weekdays the same whatever day the test runs, which works because
    // ValorLiquidoHoje takes today as an argument.
    const QDate sabado(2026, 12, 12), domingo(2026, 12, 13), segunda(2026, 12, 14),
        terca(2026, 12, 15), sexta(2026, 12, 11);
    // A title due Saturday the 12th or Sunday the 13th can be paid on Monday the 14th without
    // charge. Once Tuesday comes, the days count from the 12th itself and not from the shifted
    // Monday: 100 + 2 + 3 x 0.5 = 103.5. A due Friday has no shift, so Monday already gives the
    // same three days.
    const std::map<const char *, QVariant> encargos = {{"MULTA", 2.0}, {"MORA_DIARIA", 0.5}};
    // The daily discount counts the days left to the due date: due on the 17th and seen on the
    // 14th, 3 x 1.5 = 4.5 gives 95.5. With a discount of 5 both come off, 100 - 3 - 5 = 92; an
    // abatement of 10 then drops the daily part, 100 - 10 - 5 = 85, unless it is the only
    // discount, 100 - 10 - 3 = 87. The percent row takes 10% of 200, leaving 180.
    const Case cases[] = {
        {"due Saturday, seen Monday: no charge", sabado, segunda, encargos, 100.0},
        {"due Saturday, seen Tuesday: fine and three days", sabado, terca, encargos, 103.5},
        {"due Sunday, seen Monday: no charge", domingo, segunda, encargos, 100.0},
        {"due Friday, seen Monday: fine and three days", sexta, segunda, encargos, 103.5},
        {"due Saturday, seen Saturday", sabado, sabado, encargos, 100.0},
        {"interest and boleto fee whatever the date",
         terca,
         segunda,
         {{"VALOR_JUROS", 4.0}, {"TAXA_BOLETO", 3.5}},
         107.5},
        {"value discount until its date",
         terca,
         segunda,
         {{"DESCONTO", 7.0},
          {"DESC_TIPO_DESCONTO", "$"},
          {"DATA_DESCONTO", QDateTime(segunda, {})}},
         93.0},
        {"percent discount",
         terca,
         segunda,
         {{"VALOR", 200.0},
          {"DESCONTO", 10.0},
          {"DESC_TIPO_DESCONTO", "%"},
          {"DATA_DESCONTO", QDateTime(terca, {})}},
         180.0},
        {"discount after its date",
         terca,
         segunda,
         {{"DESCONTO", 7.0}, {"DESC_TIPO_DESCONTO", "$"}, {"DATA_DESCONTO", QDateTime(sexta, {})}},
         100.0},
        {"daily discount until the due date",
         terca.addDays(2),
         segunda,
         {{"DESCONTO_DIARIO", 1.5}},
         95.5},
        {"both discounts without abatement",
         terca.addDays(2),
         segunda,
         {{"DESCONTO_DIARIO", 1.0},
          {"DESCONTO", 5.0},
          {"DESC_TIPO_DESCONTO", "$"},
          {"DATA_DESCONTO", QDateTime(terca, {})}},
         92.0},
        {"abatement with both discounts: only the discount",
         terca.addDays(2),
         segunda,
         {{"ABATIMENTO", 10.0},
          {"DESCONTO_DIARIO", 1.0},
          {"DESCONTO", 5.0},
          {"DESC_TIPO_DESCONTO", "$"},
          {"DATA_DESCONTO", QDateTime(terca, {})}},
         85.0},
        {"abatement with the daily discount only",
         terca.addDays(2),
         segunda,
         {{"ABATIMENTO", 10.0}, {"DESCONTO_DIARIO", 1.0}},
         87.0},
        {"settled title",
         sabado,
         terca,
         {{"MULTA", 2.0}, {"TAXA_BOLETO", 3.0}, {"DATA_BAIXA", QDateTime(terca, {})}},
         0.0},
    };
    criaHost();
    abre(9001);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cancelling drops the values of the previous case, and the edit state is needed before
        // fields can be set; nothing is posted.
        q().cancel();
        q().edit();
        // Charges stored in title 9001 would shift the results, so they are emptied first. The
        // kind of discount is not among them: a case with DESCONTO sets it itself.
        for (const char *nome : {"MULTA", "MORA_DIARIA", "VALOR_JUROS", "TAXA_BOLETO", "DESCONTO",
                                 "DESCONTO_DIARIO", "ABATIMENTO", "DATA_DESCONTO", "DATA_BAIXA"})
            q().fieldByName(QString::fromLatin1(nome)).clear();
        // Set before the case's own columns, so that a case can replace it, as the percent
        // discount does with 200.
        q().fieldByName(QStringLiteral("VALOR")).setValue(100.0);
        q().fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))
            .setValue(QDateTime(c.vencimento, {}));
        for (const auto &[nome, valor] : c.valores)
            q().fieldByName(QString::fromLatin1(nome)).setValue(valor);
        EXPECT_DOUBLE_EQ(TF_Titulo_Pagar_Detalhe::ValorLiquidoHoje(q(), c.hoje), c.esperado);
    }
    q().cancel();
}

// What is typed into the number is stored with the listed symbols as "." and accented vowels
// plain; every other character stays.
TEST_F(Documento, TheNumberKeepsOnlyPlainCharacters)
{
    // Each symbol is replaced one for one, so the length stays: "1ª2º3´" gives "1.2.3.". Of the
    // accented letters just the vowels lose their mark; Ç and ñ stay, as do /, # and -.
    const struct
    {
        const char *digitado, *armazenado;
    } cases[] = {
        {"NF$123@4^5`6~7", "NF.123.4.5.6.7"},
        {"1ª2º3´", "1.2.3."},
        {"ÀÁÂÃÄ-ÈÉÊË-ÌÍÎÏ-ÒÓÔÕÖ-ÙÚÛÜ", "AAAAA-EEEE-IIII-OOOOO-UUUU"},
        {"àáâãä-èéêë-ìíîï-òóôõö-ùúûü", "aaaaa-eeee-iiii-ooooo-uuuu"},
        {"Çç/ñ#12-b", "Çç/ñ#12-b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.digitado);
        editaTitulo({[&] {
            // The typing goes character by character as from a keyboard, and Tab leaves the edit
            // so that its text reaches the column before it is read.
            digita(editor()->DBEdit1, QString::fromUtf8(c.digitado));
            pressKey(editor()->DBEdit1, Qt::Key_Tab);
            EXPECT_EQ(texto("NUMERO_TITULO"), QString::fromUtf8(c.armazenado));
        }});
    }
}

// Leaving a charge or discount edit clears the other of its pair; a percentage of 0 or below
// leaves the amount as it was; and the amount payable today follows.
TEST_F(Documento, ChargesAndDiscountsExcludeEachOther)
{
    struct Case
    {
        const char *what;
        const char *inicial; // SET list of title 9001 (VALOR 100) before it opens
        // A pointer to member, as the editor does not exist while the table is built; the step
        // applies it to the form that is open.
        ui::DBEdit *TF_Titulo_Pagar_Detalhe::*edit;
        const char *digitado;
        std::map<const char *, const char *> esperado;
    };
    using E = TF_Titulo_Pagar_Detalhe;
    // With VALOR 100 a percentage and its amount are the same number: 3 typed as the fine's
    // percentage gives MULTA 3, and 2 as the late charge's gives MORA_DIARIA 2. The first two rows
    // end in the same column, but only the percentage takes the interest of 5 away; typing the
    // daily charge leaves it.
    const Case cases[] = {
        {"late-charge percentage clears the interest",
         "valor_juros = 5",
         &E::dbMoraPerc,
         "2",
         {{"MORA_DIARIA", "2"}, {"VALOR_JUROS", "0"}}},
        {"daily late charge typed clears nothing",
         "valor_juros = 5",
         &E::DBEdit9,
         "3",
         {{"MORA_DIARIA", "3"}, {"VALOR_JUROS", "5"}}},
        {"interest clears the daily charge and its percentage",
         "mora_diaria = 1, juros_mora = 1",
         &E::DBEdit12,
         "4",
         {{"MORA_DIARIA", "0"}, {"JUROS_MORA", "0"}, {"VALOR_JUROS", "4"}}},
        {"daily discount clears the discount and its date",
         "desconto = 5, data_desconto = TRUNC(sysdate())",
         &E::DBEdit16,
         "2",
         {{"DESCONTO", "0"}, {"DATA_DESCONTO", "<null>"}, {"DESCONTO_DIARIO", "2"}}},
        {"fine percentage sets the fine", "multa = 7", &E::dbMultaPerc, "3", {{"MULTA", "3"}}},
        {"fine percentage 0 keeps the fine", "multa = 7", &E::dbMultaPerc, "0", {{"MULTA", "7"}}},
        {"negative fine percentage keeps the fine",
         "multa = 7",
         &E::dbMultaPerc,
         "-1",
         {{"MULTA", "7"}}},
        {"late-charge percentage 0 keeps the daily charge",
         "mora_diaria = 3",
         &E::dbMoraPerc,
         "0",
         {{"MORA_DIARIA", "3"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The starting values are stored, so they outlast their case; without this reset the
        // interest of the first rows or the fine of 7 would still be there in later ones.
        exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET valor = 100, multa = NULL, "
                            "juros_multa = NULL, mora_diaria = NULL, juros_mora = NULL, "
                            "valor_juros = NULL, desconto = NULL, data_desconto = NULL, "
                            "desconto_diario = NULL WHERE sequencial_titulo_pagar = 9001"));
        exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET %1 WHERE "
                            "sequencial_titulo_pagar = 9001")
                 .arg(QString::fromLatin1(c.inicial)));
        editaTitulo({[&] {
            ui::DBEdit *edit = editor()->*c.edit;
            retype(edit, QString::fromLatin1(c.digitado));
            pressKey(edit, Qt::Key_Tab);
            for (const auto &[nome, valor] : c.esperado) {
                SCOPED_TRACE(nome);
                const db::Field &f = q().fieldByName(QString::fromLatin1(nome));
                // An emptied date has to be null, not just zero, so "<null>" is checked on the
                // field and not through a number.
                if (QString::fromLatin1(valor) == QLatin1String("<null>"))
                    EXPECT_TRUE(f.isNull());
                else
                    EXPECT_DOUBLE_EQ(f.asFloat(), QString::fromLatin1(valor).toDouble());
            }
            // The function is applied to the same row, so this checks that the exit refreshed
            // VALOR_LIQUIDO after the change, not the formula itself, which AmountPayableToday
            // covers with fixed numbers.
            EXPECT_DOUBLE_EQ(q().fieldByName(QStringLiteral("VALOR_LIQUIDO")).asFloat(),
                             TF_Titulo_Pagar_Detalhe::ValorLiquidoHoje(q(), QDate::currentDate()));
        }});
    }
}

// A discount enables its date and kind and clears the daily discount; no discount empties and
// locks them; a discount date past the due date is refused.
TEST_F(Documento, TheDiscountAndItsDate)
{
    // The daily discount of 2 and the date are stored beforehand, so that there is something to
    // clear when 5 is typed as the discount and when it goes back to 0.
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET desconto_diario = 2, data_desconto = "
                        "TRUNC(sysdate()) WHERE sequencial_titulo_pagar = 9001"));
    editaTitulo({[&] {
        TF_Titulo_Pagar_Detalhe *e = editor();
        retype(e->AdrockDBCalcEdit4, QStringLiteral("5"));
        pressKey(e->AdrockDBCalcEdit4, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(q().fieldByName(QStringLiteral("DESCONTO_DIARIO")).asFloat(), 0);
        EXPECT_TRUE(ui::ownEnabled(e->DBDateEdit4));
        EXPECT_TRUE(ui::ownEnabled(e->DBComboBox1));
        EXPECT_EQ(QApplication::focusWidget(), e->DBComboBox1);
        // leaving the kind of a discount goes on to its date
        pressKey(e->DBComboBox1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e->DBDateEdit4);

        // Back at 0 the date and the kind are locked, so the focus passes them by and lands on the
        // daily discount's edit.
        retype(e->AdrockDBCalcEdit4, QStringLiteral("0"));
        pressKey(e->AdrockDBCalcEdit4, Qt::Key_Tab);
        EXPECT_TRUE(q().fieldByName(QStringLiteral("DATA_DESCONTO")).isNull());
        EXPECT_FALSE(ui::ownEnabled(e->DBDateEdit4));
        EXPECT_FALSE(ui::ownEnabled(e->DBComboBox1));
        EXPECT_EQ(QApplication::focusWidget(), e->DBEdit16);

        // the due date is today (title 9001): today passes, tomorrow is refused
        e->DBDateEdit4->setEnabled(true);
        // The discount of 0 had locked this edit; it is enabled by hand so that its exit can be
        // tried alone. Today equals the due date and is the last day accepted.
        retype(e->DBDateEdit4, hoje().toString(QStringLiteral("ddMMyyyy")));
        pressKey(e->DBDateEdit4, Qt::Key_Tab);
        EXPECT_EQ(q().fieldByName(QStringLiteral("DATA_DESCONTO")).asDateTime().date(), hoje());
        // The answer is registered before the key that raises the message, since the dialog opens
        // inside the exit itself.
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode "
                                               "ser maior que a Data de Vencimento do Título!"));
        retype(e->DBDateEdit4, hoje().addDays(1).toString(QStringLiteral("ddMMyyyy")));
        pressKey(e->DBDateEdit4, Qt::Key_Tab);
        EXPECT_TRUE(q().fieldByName(QStringLiteral("DATA_DESCONTO")).isNull());
        EXPECT_EQ(QApplication::focusWidget(), e->DBDateEdit4);
    }});
}

// The header panel's exits refuse a species, company or supplier the user may not use, keeping
// the focus in the edit; accepted values bring their names.
TEST_F(Documento, HeaderPanelExits)
{
    struct Case
    {
        const char *what;
        ui::DBEdit *TF_Titulo_Pagar_Detalhe::*edit;
        const char *digitado;
        ui::MessageKind tipo;
        const char *mensagem; // nullptr: accepted
        const char *coluna, *valor;
    };
    using E = TF_Titulo_Pagar_Detalhe;
    // What a refusal leaves behind differs by edit. A refused species empties the description, a
    // refused company or location keeps the name EMPRESA UM, and suppliers 105 and 102 still bring
    // their data although the focus stays. Supplier 101 goes the other way: no message and the
    // focus moves on, but its name comes back null.
    const Case cases[] = {
        {"allowed species", &E::DBEdit15, "TIT", {}, nullptr, "DESCRICAO_ESPECIE_TITULO", "TITULO"},
        {"species not allowed", &E::DBEdit15, "REC", ui::MessageKind::Information,
         "Espécie de título não permitida para o usuário! Por favor, verifique!",
         "DESCRICAO_ESPECIE_TITULO", "<null>"},
        {"empty species", &E::DBEdit15, "", ui::MessageKind::Information,
         "Espécie de título não permitida para o usuário! Por favor, verifique!", "CODIGO_ESPECIE",
         "<null>"},
        {"permitted company",
         &E::DBEdit20,
         "2",
         {},
         nullptr,
         "RAZAO_SOCIAL_EMPRESA",
         "EMPRESA DOIS"},
        {"company not permitted", &E::DBEdit20, "3", ui::MessageKind::Error,
         "Empresa não permitida!", "RAZAO_SOCIAL_EMPRESA", "EMPRESA UM"},
        {"location not permitted", &E::DBEdit13, "3", ui::MessageKind::Error,
         "Empresa não permitida!", "RAZAO_SOCIAL_LOCAL", "EMPRESA UM"},
        {"supplier", &E::DBEdit2, "105", ui::MessageKind::Warning,
         "Não é possível realizar esta operação com um fornecedor bloqueado", "CGC_FORNECEDOR",
         "11222333000144"},
        {"supplier of an inactive entity", &E::DBEdit2, "102", ui::MessageKind::Error,
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
         "Entidades! ",
         "RAZAO_SOCIAL_FORNECEDOR", "FORNECEDOR DE ENTIDADE INATIVA"},
        {"inactive supplier", &E::DBEdit2, "101", {}, nullptr, "RAZAO_SOCIAL_FORNECEDOR", "<null>"},
        {"active supplier", &E::DBEdit2, "100", {}, nullptr, "CGC_FORNECEDOR", "12345678000195"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editaTitulo({[&] {
            ui::DBEdit *edit = editor()->*c.edit;
            if (c.mensagem)
                dialogs().expectMessage(c.tipo, ui::ModalResult::Ok, QString::fromUtf8(c.mensagem));
            retype(edit, QString::fromUtf8(c.digitado));
            // Empty text has no character to type, so the Delete key gives the edit a key event,
            // as when a user clears it.
            if (!*c.digitado)
                pressKey(edit, Qt::Key_Delete);
            pressKey(edit, Qt::Key_Tab);
            EXPECT_EQ(texto(c.coluna), QString::fromUtf8(c.valor));
            if (c.mensagem)
                EXPECT_EQ(QApplication::focusWidget(), edit);
            else
                EXPECT_NE(QApplication::focusWidget(), edit);
        }});
    }
}

// Each lookup, by its button or by F3 in its edit: a choice fills the column and runs the exit
// (the name comes with it); a cancel changes nothing.
TEST_F(Documento, LookupsByClickAndF3)
{
    struct Case
    {
        const char *what;
        ui::DBEdit *TF_Titulo_Pagar_Detalhe::*edit;
        ui::SpeedButton *TF_Titulo_Pagar_Detalhe::*botao; // nullptr: F3 in the edit
        // Chooses which of the two lookup forms is expected, TF_PesquisaGlobal5 or
        // TF_PesquisaGlobal, and so where the list and the buttons are taken from.
        bool geracao5;
        const char *busca; // typed into the word search, nullptr: none
        const char *coluna;
        QVariant escolhido; // Null: cancelled
        const char *campo, *codigo, *nomeCampo, *nome;
    };
    using E = TF_Titulo_Pagar_Detalhe;
    // The choice has the type of the list's column: text for a species, a number for the others.
    // The cancelled row expects DUP and DUPLICATA, which title 9001 had before the lookup opened.
    const Case cases[] = {
        {"species by click", &E::DBEdit15, &E::B_Especie, false, nullptr, "Código",
         QStringLiteral("BOL"), "CODIGO_ESPECIE", "BOL", "DESCRICAO_ESPECIE_TITULO", "BOLETO"},
        {"species by F3, cancelled",
         &E::DBEdit15,
         nullptr,
         false,
         nullptr,
         "Código",
         {},
         "CODIGO_ESPECIE",
         "DUP",
         "DESCRICAO_ESPECIE_TITULO",
         "DUPLICATA"},
        {"bank by F3", &E::DBEdit10, nullptr, false, "DOIS", "Código", 2.0, "CODIGO_BANCO", "2",
         "NOME_BANCO", "BANCO DOIS"},
        {"index by click", &E::DBEdit4, &E::b_indice, false, nullptr, "Código", 2.0,
         "CODIGO_INDICE", "2", "DESCRICAO_INDICE", "DOLAR"},
        {"company by click", &E::DBEdit20, &E::b_Empresa, true, nullptr, "Código Empresa", 2.0,
         "CODIGO_EMPRESA", "2", "RAZAO_SOCIAL_EMPRESA", "EMPRESA DOIS"},
        {"supplier by F3", &E::DBEdit2, nullptr, true, nullptr, "Código", 103.0,
         "CODIGO_FORNECEDOR", "103", "RAZAO_SOCIAL_FORNECEDOR", "FAVORECIDO COM CONTA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Three steps for two nested modals: the first opens the lookup and stays inside it, the
        // second runs over the lookup and closes it, and the third finds the editor again with the
        // result. The leaving step of editaTitulo comes fourth.
        editaTitulo(
            {[&] {
                 ui::DBEdit *edit = editor()->*c.edit;
                 if (c.botao)
                     click(editor()->*c.botao);
                 else
                     pressKey(edit, Qt::Key_F3);
             },
             [&] {
                 db::Query *lista = c.geracao5 ? F_PesquisaGlobal5->Query : F_PesquisaGlobal->Query;
                 if (c.geracao5)
                     ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                 else
                     ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                 if (c.busca) {
                     retype(F_PesquisaGlobal->Word_Search, QString::fromLatin1(c.busca));
                     click(F_PesquisaGlobal->B_Pesquisa);
                     EXPECT_EQ(lista->rowCount(), 1);
                 }
                 if (c.escolhido.isNull()) {
                     click(c.geracao5 ? F_PesquisaGlobal5->B_Cancela : F_PesquisaGlobal->B_Cancela);
                     return;
                 }
                 // The OK button takes the list's current row, so locate has to place it there
                 // first.
                 ASSERT_TRUE(lista->locate(QString::fromUtf8(c.coluna), c.escolhido));
                 click(c.geracao5 ? F_PesquisaGlobal5->B_OK : F_PesquisaGlobal->B_OK);
             },
             [&] {
                 EXPECT_EQ(texto(c.campo), QString::fromLatin1(c.codigo));
                 EXPECT_EQ(texto(c.nomeCampo), QString::fromLatin1(c.nome));
             }});
    }
}

} // namespace

namespace {

// The currency exit: a foreign index brings its description, the day's quotation and the
// exchange-closing panel; the national one hides them and empties a closing left on the row; an
// empty index is only warned about. The index value of the server date is 1 without a rate.
TEST_F(Documento, TheCurrencyAndItsQuotation)
{
    // Index 2 gets a rate for today and index 3 none. The title starts on index 2 with a closing
    // of 5.1, so that the first case shows it kept and the second shows it emptied.
    exec(QStringLiteral("INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (3, "
                        "'EURO'); INSERT INTO norva_fin.cotacao (codigo_indice, data, valor) "
                        "VALUES (2, TRUNC(sysdate()), 5.25); UPDATE norva_fin.titulo_pagar SET "
                        "codigo_indice = 2, data_fechamento_cambio = TRUNC(sysdate()), "
                        "valor_fechamento_cambio = 5.1 WHERE sequencial_titulo_pagar = 9001"));
    // The expected text is built by the database, because the D of the format follows the server's
    // decimal separator: 5.25 comes as 5.250 or 5,250.
    const QString cotacao = stored(QStringLiteral("SELECT to_char(TRUNC(sysdate()), 'DD/MM/YYYY') "
                                                  "|| ' - ' || to_char(5.25, 'FM9990D000')"))
                                .toString();
    struct Case
    {
        const char *what, *digitado;
        const char *descricao, *cotacaoDia, *fechamento;
        bool painel;
    };
    const Case cases[] = {
        {"foreign index", "2", "DOLAR", "cotacao", "5.1", true},
        {"national index empties the closing", "1", "REAL", "", "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editaTitulo({[&] {
            TF_Titulo_Pagar_Detalhe *e = editor();
            retype(e->DBEdit4, QString::fromLatin1(c.digitado));
            pressKey(e->DBEdit4, Qt::Key_Tab);
            EXPECT_EQ(texto("DESCRICAO_INDICE"), QString::fromLatin1(c.descricao));
            // The word in cotacaoDia is a switch, not the text: when it is set, the column is
            // compared with the string built above; when it is empty, the quotation is not
            // checked.
            if (*c.cotacaoDia) {
                EXPECT_EQ(texto("COTACAO_DIA"), cotacao);
            }
            EXPECT_EQ(e->Label45->isVisibleTo(e), c.painel);
            EXPECT_EQ(e->pnlFechamentoCambio->isVisibleTo(e), c.painel);
            EXPECT_DOUBLE_EQ(q().fieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO")).asFloat(),
                             QString::fromLatin1(c.fechamento).toDouble());
            EXPECT_EQ(texto("DATA_FECHAMENTO_CAMBIO") == QLatin1String("<null>"), !c.painel);
        }});
    }
    // Each editaTitulo opens the stored row again, so the index is 2 here once more and not the 1
    // typed in the case before. The refusal keeps the focus and leaves the column null, without
    // restoring the old index.
    editaTitulo({[&] {
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Moeda Inválida"));
        retype(editor()->DBEdit4, QString());
        pressKey(editor()->DBEdit4, Qt::Key_Delete);
        pressKey(editor()->DBEdit4, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), editor()->DBEdit4);
        EXPECT_EQ(texto("CODIGO_INDICE"), QStringLiteral("<null>"));
    }});

    editaTitulo({[&] {
        // 5.25 is the rate stored for index 2 today. Index 3 has no quotation and neither has the
        // national index 1; both give 1, which leaves an amount multiplied by it unchanged.
        EXPECT_DOUBLE_EQ(editor()->CotacaoIndiceHoje(2), 5.25);
        EXPECT_DOUBLE_EQ(editor()->CotacaoIndiceHoje(3), 1.0);
        EXPECT_DOUBLE_EQ(editor()->CotacaoIndiceHoje(1), 1.0);
    }});
}

// An invoice title whose company and user have a collection location: a stored location of 0
// takes it, a stored one stays, and the location cannot be typed; without one it can.
TEST_F(Documento, TheCollectionLocationOfAnInvoiceTitle)
{
    struct Case
    {
        const char *what;
        bool configurado;
        int local, esperado;
        bool editavel;
    };
    // The lock depends on whether a location is configured, not on the value: a stored 0 becomes 2
    // and a stored 1 stays 1, yet both are locked. Without a configuration the 0 stays and can be
    // typed over.
    const Case cases[] = {
        {"configured, no location yet", true, 0, 2, false},
        {"configured, a location kept", true, 1, 1, false},
        {"not configured", false, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Origin 'M' makes 9001 an invoice title. The configuration is deleted for each case, or
        // the last one would still find the row of the case before.
        exec(QStringLiteral("DELETE FROM norva_fin.parametro_local_cobranca; UPDATE "
                            "norva_fin.titulo_pagar SET origem = 'M', codigo_empresa_local = %1 "
                            "WHERE sequencial_titulo_pagar = 9001")
                 .arg(c.local));
        // The user is stored in lower case, so the match has to work for that spelling of the
        // name.
        if (c.configurado)
            exec(QStringLiteral("INSERT INTO norva_fin.parametro_local_cobranca (codigo_empresa, "
                                "usuario, codigo_empresa_local) VALUES (1, lower({USER}), 2)"));
        editaTitulo({[&] {
            EXPECT_EQ(q().fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).asFloat(),
                      c.esperado);
            if (c.esperado == 2) {
                EXPECT_EQ(texto("RAZAO_SOCIAL_LOCAL"), QStringLiteral("EMPRESA DOIS"));
            }
            EXPECT_EQ(ui::ownEnabled(editor()->DBEdit13), c.editavel);
            EXPECT_EQ(ui::ownEnabled(editor()->B_Local), c.editavel);
        }});
    }
}

// The first due date fills an empty due date, and leaves a set one as it is.
TEST_F(Documento, TheFirstDueDateFillsAnEmptyDueDate)
{
    for (const bool vazio : {true, false}) {
        SCOPED_TRACE(vazio ? "empty due date" : "due date set");
        // The set due date is 3 days ahead and the first due date typed below is 5, so an
        // overwrite would show as a difference of two days.
        exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET data_vencimento = %1 WHERE "
                            "sequencial_titulo_pagar = 9001")
                 .arg(vazio ? QStringLiteral("NULL") : QStringLiteral("TRUNC(sysdate()) + 3")));
        editaTitulo({[&] {
            const QDate primeiro = hoje().addDays(5);
            retype(editor()->DBDateEdit2, primeiro.toString(QStringLiteral("ddMMyyyy")));
            pressKey(editor()->DBDateEdit2, Qt::Key_Tab);
            EXPECT_EQ(q().fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date(),
                      vazio ? primeiro : hoje().addDays(3));
        }});
    }
}

} // namespace
