// The unified header editor on the browse's row: a new document typed and saved, a change, a
// refused and an accepted deletion, each checked in the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Types each scenario into the header while its modal loop runs, then counts matching rows in the
// database to see what was really stored. SetUp lists company 1 and keeps the inherited editor in
// m_editor. Each test queues its typing before it calls NovoRegistro, AlteraRegistro or
// ExcluiRegistro, since the first two block until the header closes. Expected message boxes are
// registered before the action that raises them. The checks in the database come after the call
// returns.
class HeaderEditor : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        listCompany(1);
        m_editor = e;
    }
    // The condition is joined to the statement as it stands, so callers pass complete SQL with
    // quoted literals and column names, not values to be bound.
    int count(const QString &where)
    {
        return m_db
            ->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE ") + where)
            .toInt();
    }

    TF_Nota_Entrada_Detalhe_Novo *m_editor = nullptr;
};

TEST_F(HeaderEditor, NewDocumentIsTypedAndSavedWithItsDefaults)
{
    TF_Nota_Entrada_Detalhe_Novo *e = m_editor;
    m_data->hooks.bindParties(1); // a return bound earlier: the new row goes back to the supplier
    // Queued before NovoRegistro, because that call does not return while the header is open; its
    // modal loop runs this lambda. Queued after the call, the typing would come too late.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(e->Label1->caption(), QStringLiteral("Fornecedor"));
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit1, QStringLiteral("11"));
        typeInto(e->DBEdit4, QStringLiteral("4242"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        typeInto(e->DBEdit3, QStringLiteral("2"));
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(e->B_Grava);
    });
    e->NovoRegistro(&m_data->notaEntrada());
    // Only number, series and supplier in this condition were typed; the other columns were filled
    // in without the user. One wrong default makes the count 0, so the single check covers them
    // together.
    EXPECT_EQ(count(QStringLiteral(
                  "nota_entrada = 4242 AND serie = '2' AND codigo_fornecedor = 11 AND situacao = "
                  "'F' AND origem = 'M' "
                  "AND codigo_empresa = 1 AND data_entrada = current_date AND tipo_frete = 'C' AND "
                  "codigo_indice = 1 "
                  "AND senha > 0 AND conferida = 'N' AND tipo_documentos_relacionados = 'NE'")),
              1);
    // The first save locks company and category.
    EXPECT_FALSE(e->DBEdit28->isEnabled());
    EXPECT_FALSE(e->b_categoria->isEnabled());
    EXPECT_FALSE(e->DBEdit5->isEnabled());
}

// A number beyond its column's precision is never stored rounded: the save fails with a message,
// nothing is written and the editor stays open on the typed row.
TEST_F(HeaderEditor, NumbersBeyondTheirColumnsAreNotStored)
{
    TF_Nota_Entrada_Detalhe_Novo *e = m_editor;
    const struct Case
    {
        const char *name;
        // A pointer to member picks the edit of each case, applied as e->*c.edit. The table can
        // thus name a control without holding a pointer into one header.
        ui::DBEdit *header::HeaderControls::*edit;
        const char *typed;
        // The typed number passes through a double before the message: twenty nines come back as 1
        // followed by twenty zeros. The total is typed with a comma and reported with a point.
        const char *named; // the message names the field as the header shows it
    } cases[] = {
        {"category of twenty digits", &header::HeaderControls::DBEdit28, "99999999999999999999",
         "O valor 100000000000000000000 é grande demais para o campo Categoria (no máximo 10 "
         "dígitos antes da vírgula); nada foi gravado."},
        {"document number of eleven digits", &header::HeaderControls::DBEdit4, "12345678901",
         "O valor 12345678901 é grande demais para o campo Documento (no máximo 10 dígitos antes "
         "da vírgula); nada foi gravado."},
        {"total of fourteen whole digits", &header::HeaderControls::DBEdit10, "12345678901234,00",
         "O valor 12345678901234.00 é grande demais para o campo Valor Total (no máximo 13 dígitos "
         "antes da vírgula); nada foi gravado."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&] {
            // A complete, valid document first, so that the oversized value put in afterwards is
            // the one reason for the save to fail.
            typeInto(e->DBEdit28, QStringLiteral("1"));
            typeInto(e->DBEdit1, QStringLiteral("11"));
            typeInto(e->DBEdit4, QStringLiteral("4242"));
            typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
            typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
            // The edit may already hold a value from the lines above, such as 4242 in the document
            // number. Selecting it all makes the long number replace it instead of being added to
            // it.
            focus(e->*c.edit);
            (e->*c.edit)->selectAll();
            typeInto(e->*c.edit, QString::fromLatin1(c.typed));
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.named));
            click(e->B_Grava);
            EXPECT_TRUE(e->isShowingModal());
            // Leaving with unsaved changes raises a question; No discards the typed row and lets
            // the modal call return, so the next case starts with a new document.
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            click(e->B_Sair);
        });
        e->NovoRegistro(&m_data->notaEntrada());
        EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada >= 1000")), 0);
        EXPECT_FALSE(m_db->inTransaction());
    }
}

TEST_F(HeaderEditor, ChangeAndDeletionOfTheCurrentDocument)
{
    TF_Nota_Entrada_Detalhe_Novo *e = m_editor;
    db::Query &q = m_data->notaEntrada();
    // The editor works on the query's current row, so a failed locate has to stop the test before
    // another document is changed or deleted.
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        focus(e->DBEdit10);
        e->DBEdit10->selectAll();
        typeInto(e->DBEdit10, QStringLiteral("777,50"));
        // The close that "&Grava" runs needs the emission date; the document entered yesterday.
        typeInto(e->dbDataEmissao,
                 QDate::currentDate().addDays(-1).toString(QStringLiteral("ddMMyyyy")));
        click(e->B_Grava);
    });
    e->AlteraRegistro(&q);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND valor_total = 777.50")), 1);

    // A purchase order linked to document 1 is what makes the first deletion below fail.
    m_db->exec(QStringLiteral("INSERT INTO norva_mat.ordem_compra_entregue "
                              "(sequencial_ordem_compra, sequencial_nota_entrada) VALUES (9, 1)"));
    // Two boxes come up in one call: the question, answered Yes, then the refusal.
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Deseja excluir registro?"));
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A "
                       "ORDEM DE COMPRA ANTES DE EXCLUIR A NOTA"));
    EXPECT_THROW(e->ExcluiRegistro(&q), db::Abort); // silent: the guard of the button swallows it
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1")), 1);
    // The refused row must still be in the open query as well as in the table.
    EXPECT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));

    // With the link gone, the same call and the same answer now delete the document.
    m_db->exec(QStringLiteral("DELETE FROM norva_mat.ordem_compra_entregue"));
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Deseja excluir registro?"));
    e->ExcluiRegistro(&q);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1")), 0);
    EXPECT_FALSE(m_db->inTransaction());
}

} // namespace
