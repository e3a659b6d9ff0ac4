// A title's payment modalities in the title editor, as the user reaches them: the change
// command, the "Modalidade Pagamento" tab, "Ad&iciona" and "&Modifica", values typed into the
// modality editor and its "&Grava". Over the payables fixture with the paying banks, supplier
// 100 keeping an Itaú account and entity 1000 its account 500 at Banco do Brasil.
#include "../fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/U_Titulo_Pagar_Detalhe_Modalidade.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <tests/support/ui_driver.h>

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace ui::test;
using payablestest::PayablesTest;

// What a typed row expects: nothing (stored), or the message of its refusal.
struct Recusa
{
    // The kind is compared as well as the text, because some refusals are warnings and others
    // errors.
    ui::MessageKind tipo;
    // UTF-8 text, compared as the whole message, including line breaks and trailing spaces.
    const char *texto;
};

class Modalidade : public PayablesTest
{
protected:
    // Supplier 100 gets a complete account at bank 341, type '2', of a firm ('J'). New rows take
    // their payee from it, so many cases below leave those fields untyped and still expect 341.
    // The host is created last, over this data, and no title is opened here.
    void SetUp() override
    {
        PayablesTest::SetUp();
        exec(QStringLiteral(R"(
INSERT INTO norva_fin.banco (codigo_banco, nome, leiaute_pagfor)
VALUES (1, 'BANCO DO BRASIL', NULL), (33, 'SANTANDER', NULL), (237, 'BRADESCO', NULL),
       (341, 'ITAU', NULL), (399, 'HSBC', NULL), (409, 'UNIBANCO', NULL), (756, 'SICOOB', NULL);
UPDATE norva_mat.fornecedor SET codigo_banco = 341, codigo_agencia = '1520', digito_agencia = '7',
       conta_corrente_fornecedor = '88012', digito_conta_corrente = '4', tipo_pessoa = 'J',
       tipo_conta = '2'
 WHERE codigo_fornecedor = 100;
)"));
        criaHost();
    }

    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    // Dereferences the global form, so it may be called only once the host has been created.
    TF_Titulo_Pagar_Detalhe_Modalidade &modalidade() { return *F_Titulo_Pagar_Detalhe_Modalidade; }
    db::Query &q() { return *host->tituloPagar(); }
    // The rows of the modality tab, which the modality editor also edits; cancelling here drops
    // what was typed there.
    db::Query &linhas() { return *editor()->Q_Titulo_Modalidade; }

    void clicaAba(ui::TabSheet *aba)
    {
        // Clicks the middle of the tab's header as a user would, so that whatever hangs on the
        // page change runs. The check makes sure the page really changed; as an ASSERT it leaves
        // this helper, not the calling test.
        QTabBar *tabs = editor()->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(aba->pageIndex()).center());
        ASSERT_EQ(editor()->PageControl1->activePage(), aba);
    }

    /// A modality row of the title (VALOR given; the rest as in sql, "col = value, ...").
    void linha(int id, int titulo, double valor, const QString &colunas = {},
               const QString &valores = {})
    {
        // The extra columns and values must match in number and order, and both stay empty
        // together. An example: id 1, title 9001, value 5, with codigo_banco_modalidade and 1,
        // gives VALUES (1, 9001, 5, 1). The texts are filled in one after the other, so they must
        // not contain a percent sign followed by a digit, which a later arg would replace.
        exec(QStringLiteral("INSERT INTO norva_fin.titulo_pagar_modalidade "
                            "(id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor%1) "
                            "VALUES (%2, %3, %4%5)")
                 .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                 .arg(id)
                 .arg(titulo)
                 .arg(valor)
                 .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    /// The change command on the title, the modality tab clicked, then steps inside the editor;
    /// the editor is left without saving afterwards.
    void naAba(double chave, std::vector<Step> passos)
    {
        // The given steps are framed by the click on the tab and by sai(), so a caller's steps
        // must close a modality editor they open. A step that opens it has to be followed by one
        // that runs inside it.
        abre(chave);
        passos.insert(passos.begin(), [this] { clicaAba(editor()->TabSheet4); });
        passos.push_back([this] { sai(); });
        duringModal([&] { click(host->botaoAltera()); }, std::move(passos));
    }

    void sai()
    {
        // A title opened for viewing only, or shown plainly, is in browse and has no change to
        // cancel.
        if (q().state() != db::DataSetState::Browse)
            q().cancel();
        editor()->Cancela();
        editor()->close();
    }

    /// "Ad&iciona" (or "&Modifica" on the first row) on the title, the fields typed into the
    /// modality editor, "&Grava". Returns whether the row was stored; a refused row is left.
    bool grava(double chave, const std::function<void()> &digita, std::optional<Recusa> recusa = {},
               bool modifica = false, const std::function<void()> &depois = {})
    {
        bool gravou = false;
        // One step opens the modality editor, the next types and saves inside it, and the last is
        // back in the title editor. The parameter digita hides the member of the same name here;
        // inside the caller's own lambda the member is the one called.
        naAba(chave, {[&] { click(modifica ? editor()->SpeedButton2 : editor()->SpeedButton1); },
                      [&] {
                          digita();
                          // Announced before the click, because the refusal opens while the
                          // button's handler is still running.
                          if (recusa)
                              dialogs().expectMessage(recusa->tipo, ui::ModalResult::Ok,
                                                      QString::fromUtf8(recusa->texto));
                          click(modalidade().B_Grava);
                          // The modality editor closes itself only after a successful save, so its
                          // visibility tells the result without asking the database.
                          gravou = !modalidade().isVisible();
                          if (!gravou) {
                              // The refused row is cancelled before the form is closed; otherwise
                              // it would stay in the query, half entered, when the title editor
                              // goes on.
                              linhas().cancel();
                              modalidade().close();
                          }
                      },
                      [&] {
                          if (depois)
                              depois();
                      }});
        return gravou;
    }

    void digita(const char *coluna, const char *texto)
    {
        // The paying bank and the amount have edits of their own on the form; the edit of another
        // column is looked up by the column's name.
        ui::DBEdit *e = QLatin1String(coluna) == QLatin1String("CODIGO_BANCO_MODALIDADE")
                            ? modalidade().DBEdit2
                        : QLatin1String(coluna) == QLatin1String("VALOR")
                            ? modalidade().DBEdit1
                            : modalidade().edicao(QString::fromLatin1(coluna));
        // An unknown column gives no edit, and the check stops before it is used. It returns from
        // this helper alone, so the case goes on without that field.
        ASSERT_NE(e, nullptr) << coluna;
        retype(e, QString::fromUtf8(texto));
    }

    /// A stored column of the title's only (or first) modality row, as committed.
    QString armazenado(const char *coluna, int titulo = 9001)
    {
        // The argument may be an expression as well as a column name. The sort is on the value
        // itself as text, so with several rows the lowest text comes back and not the lowest id;
        // the tests read it where the title has one row. Amounts come with the column's decimals,
        // as in 10.12.
        return emOutraSessaoValor(QStringLiteral("SELECT CAST(%1 AS varchar) FROM "
                                                 "norva_fin.titulo_pagar_modalidade WHERE "
                                                 "sequencial_titulo_pagar = %2 ORDER BY 1 LIMIT 1")
                                      .arg(QString::fromLatin1(coluna))
                                      .arg(titulo))
            .toString();
    }

    int quantas(int titulo = 9001)
    {
        // Counted by another session, so a row still being edited or not committed is not in the
        // number.
        return emOutraSessaoValor(QStringLiteral("SELECT count(*) FROM "
                                                 "norva_fin.titulo_pagar_modalidade WHERE "
                                                 "sequencial_titulo_pagar = %1")
                                      .arg(titulo))
            .toInt();
    }
};

// The payee's bank data: the row's own, else the supplier's, else the entity's first active
// account; a row saved again stores what it showed.
TEST_F(Modalidade, TheRowsShowThePayeeOfTheRowTheSupplierOrTheEntitysAccount)
{
    // The expected text lists bank, agency, agency digit, account, account digit, kind of person,
    // key type and key, with "-" for an empty one.
    struct Case
    {
        const char *what;
        const char *sql; // before the opening
        const char *esperado;
    };
    // The cases build on one another: the second empties the row's payee, the third also empties
    // the supplier's account. Account 499 is added with a lower id than 500 but inactive, so
    // picking bank 1, agency 1234, account 56789 proves that inactive accounts are passed over.
    // The kind of person is still J there, since the supplier's tipo_pessoa was not emptied.
    const Case cases[] = {
        {"the row's own", "", "237 4321 1 99887 5 F 02 a@b.com"},
        {"the supplier's",
         "UPDATE norva_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = "
         "NULL, codigo_agencia_fornecedor = NULL, digito_agencia_fornecedor = NULL, "
         "conta_corrente_fornecedor = NULL, digito_conta_fornecedor = NULL, "
         "tipo_pessoa_favorecido = NULL, tipo_chave = NULL, chave_pix = NULL",
         "341 1520 7 88012 4 J - -"},
        {"the entity's first active account",
         "UPDATE norva_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = NULL, "
         "codigo_agencia_fornecedor = NULL, conta_corrente_fornecedor = NULL, "
         "digito_agencia_fornecedor = NULL, digito_conta_fornecedor = NULL; "
         "UPDATE norva_mat.fornecedor SET codigo_banco = NULL, codigo_agencia = NULL, "
         "digito_agencia = NULL, conta_corrente_fornecedor = NULL, digito_conta_corrente = NULL; "
         "INSERT INTO norva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
         "codigo_banco, agencia, digito_agencia, conta, digito_conta, ativa) "
         "VALUES (499, 1000, 33, 11, '1', 22, '2', 0)",
         "1 1234 - 56789 - J - -"},
    };
    // Inserted once, outside the loop, with a payee that differs from the supplier's in each bank
    // field, so the source of a shown value can be told.
    linha(1, 9001, 40,
          QStringLiteral("codigo_banco_modalidade, modalidade_pagamento, codigo_banco_fornecedor, "
                         "codigo_agencia_fornecedor, digito_agencia_fornecedor, "
                         "conta_corrente_fornecedor, digito_conta_fornecedor, "
                         "tipo_pessoa_favorecido, tipo_chave, chave_pix"),
          QStringLiteral("237, '01', 237, 4321, '1', 99887, '5', 'F', '02', 'a@b.com'"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.sql)
            exec(QString::fromUtf8(c.sql));
        QString visto;
        naAba(9001, {[&] {
                  QStringList partes;
                  for (const char *nome : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                           "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                           "DIGITO_CONTA_FORNECEDOR", "TIPO_PESSOA_FAVORECIDO",
                                           "TIPO_CHAVE", "CHAVE_PIX"}) {
                      // Read from the open query and not from the table, as the point is what the
                      // user sees; the stored columns may be null at the same time.
                      const QString v = linhas().fieldByName(QString::fromLatin1(nome)).asString();
                      partes << (v.isEmpty() ? QStringLiteral("-") : v);
                  }
                  visto = partes.join(QLatin1Char(' '));
              }});
        EXPECT_EQ(visto, QString::fromLatin1(c.esperado));
    }
    // Saved through the editor, the row keeps what it showed.
    EXPECT_TRUE(grava(
        9001, [] {}, {}, true));
    // The row's own bank and account were emptied in the table by the cases above. Finding 1 and
    // 56789 there now shows that saving, with nothing typed, wrote the shown payee into the row.
    EXPECT_EQ(armazenado("codigo_banco_fornecedor") + QLatin1Char(' ') +
                  armazenado("conta_corrente_fornecedor"),
              QStringLiteral("1 56789"));
}

// A new row takes the updated value less what the title's pending rows cover (not the
// rejected ones nor the settled ones).
TEST_F(Modalidade, ANewRowTakesTheUpdatedValueLessThePendingRows)
{
    struct Case
    {
        const char *what;
        const char *sql;
        const char *valor;
        const char *tipoConta;
    };
    // The cases add up. The title of 100 gives 100, then 100 - 30 = 70 with a pending row. Once
    // that row is rejected it covers nothing, so 100 again. The payment of 20 lowers the updated
    // value to 80, and the row it settled is not subtracted a second time, which would give 60.
    // The last case changes the account type alone.
    const Case cases[] = {
        {"no other row", "", "100,00", "2"},
        {"a pending row of 30",
         "INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
         "sequencial_titulo_pagar, valor) VALUES (1, 9001, 30)",
         "70,00", "2"},
        {"the row rejected by the bank",
         "INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, "
         "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) VALUES (1, 9001, 1, 'R')",
         "100,00", "2"},
        // its payment leaves 80 of the updated value, and the row covers none of it
        {"a row of 20 settled by a payment",
         "INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
         "sequencial_titulo_pagar, valor) VALUES (2, 9001, 20); INSERT INTO "
         "norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, "
         "id_titulo_pagar_modalidade, data, valor_bruto, valor_liquido) VALUES (1, 9001, 2, "
         "TRUNC(sysdate()), 20, 20)",
         "80,00", "2"},
        {"a supplier with a current account",
         "UPDATE norva_mat.fornecedor SET tipo_conta = '1' WHERE codigo_fornecedor = 100", "80,00",
         "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.sql)
            exec(QString::fromUtf8(c.sql));
        QString valor, tipoConta;
        naAba(9001,
              {[&] { click(editor()->SpeedButton1); },
               [&] {
                   // Taken from the edit, so it is the formatted text with a decimal comma, while
                   // the account type is read from the row.
                   valor = modalidade().DBEdit1->text();
                   tipoConta = linhas().fieldByName(QStringLiteral("TIPO_CONTA")).asString();
                   EXPECT_EQ(
                       linhas().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString(),
                       QStringLiteral("01"));
                   // The proposed row is dropped, since a stored one would lower the amount
                   // proposed in the next case.
                   linhas().cancel();
                   modalidade().close();
               }});
        EXPECT_EQ(valor, QString::fromLatin1(c.valor));
        EXPECT_EQ(tipoConta, QString::fromLatin1(c.tipoConta));
    }
}

// The modalities may not pay more than the title, compared in cents rounded half to even; a
// changed row counts its new amount instead of its old one.
TEST_F(Modalidade, TheAmountCheckRoundsHalfToEven)
{
    struct Case
    {
        const char *what;
        double titulo;
        double outra; // another pending row (0: none)
        bool modifica;
        const char *digitado;
        bool grava;
        const char *armazenado;
    };
    // 10.125 lies exactly between two cents and goes to the even one, 10.12, which fits a title of
    // 10.12; rounding half up would give 10.13 and refuse it. 10.375 goes to 10.38, above 10.37.
    // With 5 taken by another row, 10.12 - 5 = 5.12 is the most that passes. Changing that row
    // itself to 10.12 passes because its old 5 no longer counts.
    const Case cases[] = {
        {"10.125 is 10.12", 10.12, 0, false, "10,125", true, "10.12"},
        {"10.375 is 10.38", 10.37, 0, false, "10,375", false, nullptr},
        {"one cent more than the rest", 10.12, 5, false, "5,13", false, nullptr},
        {"the rest exactly", 10.12, 5, false, "5,12", true, nullptr},
        {"the row changed to the whole value", 10.12, 5, true, "10,12", true, "10.12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are removed and the title's value set anew, so the sum in a case holds no
        // amount of an earlier one.
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_modalidade; UPDATE "
                            "norva_fin.titulo_pagar SET valor = %1 WHERE "
                            "sequencial_titulo_pagar = 9001")
                 .arg(c.titulo));
        // This row is the pending amount beside the new one, or, when the case modifies, the row
        // that is changed. It needs a paying bank, because a row without one is refused on saving.
        if (c.outra > 0)
            linha(1, 9001, c.outra, QStringLiteral("codigo_banco_modalidade"), QStringLiteral("1"));
        const bool gravou = grava(
            9001,
            [&] {
                digita("CODIGO_BANCO_MODALIDADE", "1");
                digita("VALOR", c.digitado);
            },
            c.grava ? std::nullopt
                    : std::optional<Recusa>(
                          {ui::MessageKind::Warning,
                           "O valor a pagar não pode ser maior que o valor do título!"}),
            c.modifica);
        EXPECT_EQ(gravou, c.grava);
        // A new row adds one to the count and a changed one does not: 1 + 1 = 2 for the exact
        // rest, 1 + 0 = 1 for the changed row, and 1 when the new row is refused.
        EXPECT_EQ(quantas(), (c.outra > 0 ? 1 : 0) + (c.grava && !c.modifica ? 1 : 0));
        // The case of the exact rest leaves two rows, for which a single stored value would not
        // say which row it is, so it gives none.
        if (c.armazenado) {
            EXPECT_EQ(armazenado("valor"), QString::fromLatin1(c.armazenado));
        }
    }
}

// A boleto's value passes when it is the title's value, open value or updated value to the
// cent, or zero, or when the payee's bank is Santander.
TEST_F(Modalidade, TheBoletoValueMustBeOneOfTheTitles)
{
    // 9002, due yesterday with a fine of 5: value 100, 40 paid outside modalities, open 60,
    // updated 65
    exec(QStringLiteral(R"(
UPDATE norva_fin.titulo_pagar SET multa = 5 WHERE sequencial_titulo_pagar = 9002;
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       data, valor_bruto, valor_liquido) VALUES (1, 9002, TRUNC(sysdate()) - 1, 40, 40);
)"));
    struct Case
    {
        const char *what;
        const char *bancoFavorecido;
        const char *documento;
        bool grava;
    };
    // The three accepted amounts are 100 (the value), 100 - 40 = 60 (open) and 60 + 5 = 65
    // (updated with the fine). 64,99 misses the last by one cent and is refused, yet the same
    // amount passes when the payee's bank is 33, which shows that the exception depends on the
    // payee and not on the paying bank.
    const Case cases[] = {
        {"the value", "341", "100", true},
        {"the open value", "341", "60", true},
        {"the updated value", "341", "65", true},
        {"a cent less", "341", "64,99", false},
        {"zero", "341", "0", true},
        {"payee at Santander", "33", "64,99", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the row of the case before, so the 10 typed below stays well within the title
        // and the amount check cannot be the one that refuses.
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_modalidade"));
        const bool gravou = grava(
            9002,
            [&] {
                digita("CODIGO_BANCO_MODALIDADE", "1");
                digita("VALOR", "10");
                // Typed in both kinds of case, replacing the supplier's bank that the new row
                // proposes.
                digita("CODIGO_BANCO_FORNECEDOR", c.bancoFavorecido);
                digita("VALOR_DOCUMENTO", c.documento);
            },
            c.grava ? std::nullopt
                    : std::optional<Recusa>({ui::MessageKind::Warning,
                                             "Atenção! O valor aberto do título é diferente do "
                                             "valor contido na linha digitável do Boleto. "
                                             "Verifique!"}));
        EXPECT_EQ(gravou, c.grava);
        EXPECT_EQ(quantas(9002), c.grava ? 1 : 0);
    }
}

// The paying banks' rules: PIX keys and QR codes, same-bank and different-bank forms of entry,
// a Bradesco payee's account and its digits, the Sicoob tax fields, a row without bank.
TEST_F(Modalidade, TheChecksOfEachPayingBank)
{
    using Campos = std::vector<std::pair<const char *, const char *>>;
    struct Case
    {
        const char *what;
        // Typed in the order given, after the amount. Fields not listed keep what a new row
        // proposes: modality 01, payee bank 341 and account type 2.
        Campos campos;
        // Empty when the row must be stored.
        std::optional<Recusa> recusa;
        const char *coluna = nullptr; // a stored column to read back
        const char *armazenado = nullptr;
    };
    const char *pix45 = "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                        "obrigatórios para a modalidade 45.\r\nFavor Verificar!";
    // The names begin with the paying bank and the modality. Cases that name no payee bank rely on
    // the supplier's 341: that is why 399 01 is refused as another bank and 399 03 is accepted.
    // The key of 12 digits falls between the two lengths allowed, 11 and 14. For 756, modality 16
    // keeps the reference typed and 17 drops it together with the GPS code, which leaves "//756"
    // when read back.
    const Case cases[] = {
        {"237 45 e-mail key, account type 1 stored as 01",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "45"},
          {"TIPO_CHAVE", "02"},
          {"CHAVE_PIX", "pagar@fornecedor"},
          {"TIPO_CONTA", "1"},
          {"FINALIDADE_DOC", "20"}},
         {},
         "tipo_conta",
         "01"},
        {"237 45 key type without key",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "45"},
          {"TIPO_CHAVE", "02"},
          {"FINALIDADE_DOC", "20"}},
         Recusa{ui::MessageKind::Warning,
                "O tipo de chave está marcado, necessário informar a chave pix."}},
        {"237 45 e-mail key without @",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "45"},
          {"TIPO_CHAVE", "02"},
          {"CHAVE_PIX", "fornecedor"},
          {"FINALIDADE_DOC", "20"}},
         Recusa{ui::MessageKind::Error,
                "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."}},
        {"237 45 CPF/CNPJ key of 12 digits",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "45"},
          {"TIPO_CHAVE", "03"},
          {"CHAVE_PIX", "123456789012"},
          {"FINALIDADE_DOC", "20"}},
         Recusa{ui::MessageKind::Error,
                "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."}},
        {"237 45 without service type",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "45"},
          {"TIPO_CHAVE", "03"},
          {"CHAVE_PIX", "11222333000181"}},
         Recusa{ui::MessageKind::Warning, pix45}},
        {"237 47 without QR code",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "47"},
          {"FINALIDADE_DOC", "20"}},
         Recusa{ui::MessageKind::Warning,
                "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                "modalidade 47.\r\nFavor Verificar!"}},
        {"341 47 without QR code",
         {{"CODIGO_BANCO_MODALIDADE", "341"},
          {"MODALIDADE_PAGAMENTO", "47"},
          {"FINALIDADE_DOC", "20"}},
         Recusa{ui::MessageKind::Warning,
                "Os Campos: Pix QR-CODE e Tipo de serviço são "
                "obrigatórios para a modalidade 47.\r\nFavor Verificar!"}},
        {"341 47 with QR code",
         {{"CODIGO_BANCO_MODALIDADE", "341"},
          {"MODALIDADE_PAGAMENTO", "47"},
          {"PIX_QRCODE", "00020126580014br.gov.bcb.pix"},
          {"FINALIDADE_DOC", "20"}},
         {},
         "pix_qrcode",
         "00020126580014br.gov.bcb.pix"},
        {"399 01 payee at another bank",
         {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "01"}},
         Recusa{
             ui::MessageKind::Warning,
             "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"}},
        {"399 01 payee at 399",
         {{"CODIGO_BANCO_MODALIDADE", "399"},
          {"MODALIDADE_PAGAMENTO", "01"},
          {"CODIGO_BANCO_FORNECEDOR", "399"}},
         {},
         "codigo_banco_fornecedor",
         "399"},
        {"399 03 payee at 399",
         {{"CODIGO_BANCO_MODALIDADE", "399"},
          {"MODALIDADE_PAGAMENTO", "03"},
          {"CODIGO_BANCO_FORNECEDOR", "399"}},
         Recusa{ui::MessageKind::Warning, "Atenção! Esta modalidade de pagamento só é permitida "
                                          "entre contas de bancos diferentes"}},
        {"399 03 payee at another bank",
         {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "03"}},
         {},
         "codigo_banco_fornecedor",
         "341"},
        {"409 02 payee at another bank",
         {{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "02"}},
         Recusa{ui::MessageKind::Warning, "Atenção! Esta modalidade de pagamento só é permitida "
                                          "entre contas do banco 409-Unibanco!."}},
        {"756 16 keeps the reference",
         {{"CODIGO_BANCO_MODALIDADE", "756"},
          {"MODALIDADE_PAGAMENTO", "16"},
          {"NUMERO_REFERENCIA_TRIBUTO", "REF-1"}},
         {},
         "numero_referencia_tributo",
         "REF-1"},
        {"756 17 clears the reference and the GPS code",
         {{"CODIGO_BANCO_MODALIDADE", "756"},
          {"MODALIDADE_PAGAMENTO", "17"},
          {"NUMERO_REFERENCIA_TRIBUTO", "REF-1"},
          {"ID_PARAMETRO_PAGAMENTO_INSS", "1"}},
         {},
         "coalesce(numero_referencia_tributo, '') || '/' || "
         "coalesce(CAST(id_parametro_pagamento_inss AS varchar), '') || '/' || codigo_banco",
         "//756"},
        {"237 31 account with a hyphen",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "31"},
          {"CODIGO_BANCO_FORNECEDOR", "237"},
          {"CONTA_CORRENTE_FORNECEDOR", "56789-2"}},
         Recusa{ui::MessageKind::Warning,
                "Atenção! A Conta Corrente informada(56789-2) possui caracteres especiais. "
                "Verifique o cadastro de Entidades!"}},
        {"237 31 digits of agency 1234 and account 56789",
         {{"CODIGO_BANCO_MODALIDADE", "237"},
          {"MODALIDADE_PAGAMENTO", "31"},
          {"CODIGO_BANCO_FORNECEDOR", "237"},
          {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
          {"CONTA_CORRENTE_FORNECEDOR", "56789"}},
         {},
         "digito_agencia_fornecedor || digito_conta_fornecedor",
         "32"},
        {"no paying bank",
         {{"MODALIDADE_PAGAMENTO", "01"}},
         Recusa{ui::MessageKind::Error, "É necessário informar o Banco! "}},
    };
    // Gives the id 1 typed in the 756 17 case a parameter to refer to, so that its absence after
    // the save comes from the clearing.
    exec(
        QStringLiteral("INSERT INTO norva_rh.parametro_pagamento_inss "
                       "(id_parametro_pagamento_inss, codigo, descricao) VALUES (1, 2100, 'GPS')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without rows, so the count below is 0 or 1 and the read-back finds the
        // row of this case.
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_modalidade"));
        const bool gravou = grava(
            9001,
            [&] {
                // A tenth of the title's 100, so the limit on the amount does not interfere with
                // the bank's rule under test.
                digita("VALOR", "10");
                for (const auto &[coluna, valor] : c.campos)
                    digita(coluna, valor);
            },
            c.recusa);
        EXPECT_EQ(gravou, !c.recusa);
        EXPECT_EQ(quantas(), c.recusa ? 0 : 1);
        // The digits expected for 237 agree with modulus 11. Agency 1234 with weights 5, 4, 3, 2
        // sums to 30, which leaves 8, and 11 - 8 = 3. Account 56789 with weights 6, 5, 4, 3, 2
        // sums to 130, which leaves 9, and 11 - 9 = 2; joined they read "32".
        if (c.coluna) {
            EXPECT_EQ(armazenado(c.coluna), QString::fromUtf8(c.armazenado));
        }
    }
}

// The payee's CPF or CNPJ is checked only while validar_cnpj_cpf is 1, and only for a payee
// with a name or a tax id.
TEST_F(Modalidade, ThePayeesTaxIdIsCheckedWhenTheConfigurationAsks)
{
    struct Case
    {
        const char *what;
        // Goes into the statement as it stands, so "NULL" becomes an SQL null and not a text.
        const char *validar; // validar_cnpj_cpf
        const char *pessoa;
        const char *nome;
        const char *documento;
        const char *recusa; // nullptr: stored
    };
    // Numbers with and without punctuation are accepted. The kind of person decides which check
    // applies: a CPF with correct digits is refused for a firm. The wrong CPF differs from the
    // good one in its last digit, 6 instead of 5. The pair of last cases shows that 0 and an empty
    // setting both switch the check off, as the same documents are refused under 1.
    const Case cases[] = {
        {"a firm's CNPJ", "1", "J", "FORNECEDOR", "11.222.333/0001-81", nullptr},
        {"a firm with a CPF", "1", "J", "FORNECEDOR", "529.982.247-25",
         "CNPJ do Favorecido inválido !"},
        {"a firm named without tax id", "1", "J", "FORNECEDOR", "",
         "CNPJ do Favorecido inválido !"},
        {"a person's CPF", "1", "F", "PESSOA", "52998224725", nullptr},
        {"a person's CPF with a wrong digit", "1", "F", "PESSOA", "52998224726",
         "CPF do Favorecido inválido !"},
        {"neither name nor tax id", "1", "J", "", "", nullptr},
        {"configuration 0", "0", "J", "FORNECEDOR", "529.982.247-25", nullptr},
        {"configuration empty", "NULL", "F", "PESSOA", "52998224726", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is changed while the host is already open and takes effect on the next save,
        // so the check must not rest on a value kept from the host's creation.
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_modalidade; UPDATE "
                            "norva.config_norva SET validar_cnpj_cpf = %1")
                 .arg(QString::fromLatin1(c.validar)));
        const bool gravou = grava(
            9001,
            [&] {
                digita("CODIGO_BANCO_MODALIDADE", "237");
                digita("VALOR", "10");
                // Each of the three is typed over what the new row proposes, so the supplier's own
                // data does not decide the result.
                digita("TIPO_PESSOA_FAVORECIDO", c.pessoa);
                digita("RAZAO_SOCIAL_FAVORECIDO", c.nome);
                digita("CNPJ_CPF_FAVORECIDO", c.documento);
            },
            c.recusa ? std::optional<Recusa>({ui::MessageKind::Error, c.recusa}) : std::nullopt);
        EXPECT_EQ(gravou, !c.recusa);
    }
}

// Opening the tab: the add button follows what the rows leave uncovered, and the title's
// portfolio value is stored for a title not settled (a settled one keeps its own).
TEST_F(Modalidade, OpeningTheTabSetsTheAddButtonAndThePortfolioValue)
{
    struct Case
    {
        const char *what;
        double chave;
        const char *sql;
        bool adiciona;
        const char *carteira; // stored afterwards
    };
    // The stored value is what the pending rows leave uncovered: 100, then 100 - 30 = 70, then 100
    // - 30 - 70 = 0, which also disables the button. With the row of 70 rejected, 70 is free again
    // and the button returns. The settled title keeps the 12.34 set beforehand, and nothing can be
    // added to it.
    const Case cases[] = {
        {"no rows", 9001, "", true, "100.00"},
        {"a row of 30", 9001,
         "INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
         "sequencial_titulo_pagar, valor) VALUES (1, 9001, 30)",
         true, "70.00"},
        {"rows covering the title", 9001,
         "INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
         "sequencial_titulo_pagar, valor) VALUES (1, 9001, 30), (2, 9001, 70)",
         false, "0.00"},
        {"the covering row rejected", 9001,
         "INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
         "sequencial_titulo_pagar, valor) VALUES (1, 9001, 30), (2, 9001, 70); INSERT INTO "
         "norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, "
         "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) VALUES (1, 9001, 2, 'R')",
         true, "70.00"},
        {"a settled title", 9003, "UPDATE norva_fin.titulo_pagar SET valor_carteira = 12.34", false,
         "12.34"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The portfolio value is emptied first, so a value found later was written by this
        // opening. The case's own statement runs after that, which lets the settled case set its
        // 12.34. The payment items go before the rows they name.
        exec(QStringLiteral("DELETE FROM norva_fin.item_pagamento_eletronico; DELETE FROM "
                            "norva_fin.titulo_pagar_modalidade; UPDATE norva_fin.titulo_pagar SET "
                            "valor_carteira = NULL; ") +
             QString::fromUtf8(c.sql));
        bool adiciona = false;
        // Read inside the step, while the tab is open; the helper leaves the editor right after
        // it.
        naAba(c.chave, {[&] { adiciona = ui::ownEnabled(editor()->SpeedButton1); }});
        EXPECT_EQ(adiciona, c.adiciona);
        // The helper cancelled the title on its way out, so a value seen here by another session
        // was already saved and committed by the opening itself.
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT CAST(valor_carteira AS varchar) "
                                                    "FROM norva_fin.titulo_pagar WHERE "
                                                    "sequencial_titulo_pagar = %1")
                                         .arg(c.chave))
                      .toString(),
                  QString::fromLatin1(c.carteira));
    }
}

// An opening that does not change the title (view only, the row only shown, a user who may not
// update) shows the uncovered value and writes nothing.
TEST_F(Modalidade, AnOpeningThatDoesNotChangeTheTitleWritesNothing)
{
    struct Case
    {
        const char *what;
        const char *sql;
        bool pelaAlteracao; // the host's change command, else a plain show of the row
        db::DataSetState estado;
    };
    // The first case rests on company 1, whose parameters refuse changes to titles with approval
    // rows. The user without update permission still finds the row in edit, so the state of the
    // row alone does not tell whether the opening may write.
    const Case cases[] = {
        {"view only: an approval row on a company that refuses changes",
         "INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, "
         "data) VALUES (9001, 'A', 'OUTRO', sysdate())",
         true, db::DataSetState::Browse},
        {"shown in browse state", "", false, db::DataSetState::Browse},
        {"the user may not update",
         "INSERT INTO norva.permissao_usuario (usuario, no_update) VALUES (upper({USER}), 1)", true,
         db::DataSetState::Edit},
    };
    // The whole row as one text, so a change in a column the test does not name is caught too.
    const QString linhaTitulo = QStringLiteral(
        "SELECT CAST(t AS varchar) FROM norva_fin.titulo_pagar t WHERE sequencial_titulo_pagar = "
        "9001");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_aprovacao; DELETE FROM "
                            "norva.permissao_usuario; ") +
             QString::fromUtf8(c.sql));
        // Taken after the case's own statements and before the opening, so that a difference can
        // come only from the opening.
        const QString antes = emOutraSessaoValor(linhaTitulo).toString();
        abre(9001);
        QString mostrado;
        // Built once for both ways in, so the two are checked with the same clicks and the same
        // comparisons.
        std::vector<Step> passos = {[&] {
                                        clicaAba(editor()->TabSheet4);
                                        mostrado = editor()->DBText17->caption();
                                        EXPECT_EQ(q().state(), c.estado);
                                    },
                                    [&] { sai(); }};
        if (c.pelaAlteracao) {
            duringModal([&] { click(host->botaoAltera()); }, passos);
        } else {
            // The plain show does not pass through the host's change command, so the test sets
            // this flag of the editor itself before showing it.
            editor()->AtivaOuDesativa = true;
            duringModal([&] { editor()->showModal(); }, passos);
        }
        // The uncovered value is still worked out and shown, 100 with no rows, although it is not
        // saved.
        EXPECT_EQ(mostrado, QStringLiteral("100,00"));
        EXPECT_EQ(emOutraSessaoValor(linhaTitulo).toString(), antes);
    }
}

// The opening's save of a title its own checks refuse (a contract title without contract)
// shows their message, keeps the value unsaved and leaves the opening whole.
TEST_F(Modalidade, ARefusedSaveOfTheOpeningKeepsTheValueUnsaved)
{
    // A title of origin 'T' without a contract is refused by its own checks on saving, which makes
    // the save inside the opening fail.
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET origem = 'T' WHERE "
                        "sequencial_titulo_pagar = 9001"));
    abre(9001);
    // Announced before the click, since the message appears while the editor is opening, before
    // the step below runs.
    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                            QStringLiteral("É necessário informar o contrato !"));
    QVariant carteira;
    // The modality tab is not clicked here: the value is already in the row when the step runs.
    // The open row in edit and the enabled button show that the refusal did not cut the opening
    // short.
    duringModal([&] { click(host->botaoAltera()); }, {[&] {
                    carteira = q().fieldByName(QStringLiteral("VALOR_CARTEIRA")).value();
                    EXPECT_EQ(q().state(), db::DataSetState::Edit);
                    EXPECT_TRUE(ui::ownEnabled(editor()->SpeedButton1));
                    sai();
                }});
    // The two checks belong together: the row in the editor held 100, while the table, read by
    // another session after the editor was left, has no value.
    EXPECT_EQ(carteira.toDouble(), 100.0);
    EXPECT_TRUE(emOutraSessaoValor(QStringLiteral("SELECT valor_carteira FROM "
                                                  "norva_fin.titulo_pagar WHERE "
                                                  "sequencial_titulo_pagar = 9001"))
                    .isNull());
}

} // namespace
