// The freight tab of the unified header and the two lookups beside it, driven through the screen:
// a carried document's entry date against this one's (the question names this document's
// emission date), the freight modalities a layout version offers, and the product receptions
// the supplier's lookup offers. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDate>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (entry and emission yesterday) carries the freight of others: 8701 (number 8701)
// entered yesterday too, 8702 (number 8702) three days ago. Receptions of company 1: 8711 of the
// supplier's entity (1110), 8712 of another entity, 8713 whose number and series are a stored
// document (120/1), 8714 that document 4 already holds, 8715 of company 2.
const char *const kFrete = R"SQL(
DELETE FROM norva_mat.frete_nota_entrada;
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada IN (8701, 8702);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       situacao, codigo_fornecedor, data_entrada, data_emissao, valor_total)
VALUES (8701, 1, 8701, '1', 'A', 11, current_date - 1, current_date - 1, 10),
       (8702, 1, 8702, '1', 'A', 11, current_date - 3, current_date - 3, 20);
UPDATE norva_mat.nota_entrada SET data_emissao = current_date - 2, data_entrada = current_date - 1
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = NULL;
DELETE FROM norva_ven.item_recepcao_produto;
DELETE FROM norva_ven.recepcao_produto;
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,
       numero_nota_entrada, serie, data_recepcao)
VALUES (8711, 1, 1110, 98711, '1', current_date), (8712, 1, 1111, 98712, '1', current_date),
       (8713, 1, 1110, 120, '1', current_date), (8714, 1, 1110, 98714, '1', current_date),
       (8715, 2, 1110, 98715, '1', current_date);
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = 8714 WHERE sequencial_nota_entrada = 4;
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = NULL WHERE sequencial_nota_entrada = 1;
)SQL";

class Frete : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFrete));
        useGlobalLookup();
    }
    TF_DetailGrid2 *editor() { return e->subForms()->frete()->editor(); }
    QString carried()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(CAST(sequencial_nota_entrada AS "
                                    "text), ' ' ORDER BY 1), '') FROM norva_mat.frete_nota_entrada "
                                    "WHERE sequencial_nota_frete = 1"))
            .toString();
    }
};

// The same entry date is taken without a question; another one asks, naming this document's
// emission date, and No keeps the row in the editor unsaved.
TEST_F(Frete, ACarriedDocumentOfAnotherEntryDateAsks)
{
    const QString emissao = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    const QString tresDias =
        QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    const struct
    {
        const char *name;
        int transportada;
        std::optional<ModalResult> resposta; // the question's answer, or none asked
        const char *stored;
    } cases[] = {
        {"the same entry date", 8701, std::nullopt, "8701"},
        {"another entry date, Yes", 8702, ModalResult::Yes, "8702"},
        {"another entry date, No", 8702, ModalResult::No, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.frete_nota_entrada"));
        listCompany(1);
        alter(1, {[this] {
                  e->TabSheetFrete->setTabVisible(true);
                  clickTab(e->TabSheetFrete);
              }},
              {[this] { click(e->B_Adiciona_Nota); },
               [&] {
                   ASSERT_TRUE(editor()->isShowingModal());
                   e->Q_Frete_Nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                       .setValue(c.transportada);
                   if (c.resposta)
                       dialogs().expectMessage(
                           MessageKind::Confirmation, *c.resposta,
                           QStringLiteral("A nota entrada %1 a qual irá fazer o rateio possui "
                                          "data entrada %2 diferente da nota do frete %3, deseja "
                                          "prosseguir ?")
                               .arg(c.transportada)
                               .arg(tresDias, emissao));
                   click(editor()->B_Grava);
                   dialogs().verifyAllShown();
                   if (c.resposta != ModalResult::No)
                       return;
                   EXPECT_EQ(e->Q_Frete_Nota->state(), db::DataSetState::Insert);
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor()->B_Sair);
               },
               [this] { EXPECT_FALSE(editor()->isShowingModal()); }});
        EXPECT_EQ(carried(), QString::fromUtf8(c.stored));
    }
}

// The layout version of the company's parameters decides the modalities: "3.10" (and none) only
// 0, 1, 2, 3, 4 and 9, "4.00" every code. Each version on a header of its own.
class Modalidades : public Frete
{
protected:
    QString codes(const char *versao)
    {
        tests::adminExec(
            QStringLiteral(
                "DELETE FROM norva_fis.modalidade_frete_nfe;"
                "INSERT INTO norva_fis.modalidade_frete_nfe VALUES (0, 'EMITENTE'), (1, "
                "'DESTINATARIO'), (2, 'TERCEIROS'), (3, 'PROPRIO REMETENTE'), (4, 'PROPRIO "
                "DESTINATARIO'), (5, 'OUTRA'), (6, 'MAIS UMA'), (9, 'SEM FRETE');"
                "UPDATE norva_mat.categoria_nota_entrada SET frete = 1;"
                "DELETE FROM norva_ven.parametros WHERE codigo_empresa = 1;"
                "INSERT INTO norva_ven.parametros (codigo_empresa, versao_xml_nfe) VALUES (1, %1)")
                .arg(versao ? QStringLiteral("'%1'").arg(QLatin1String(versao))
                            : QStringLiteral("NULL")));
        listCompany(1);
        QStringList lista;
        alter(1, {[&] {
                  db::Query *q = e->Q_ModalidadeFrete;
                  ASSERT_TRUE(q->isActive()) << "the showing opens the list of a freight category";
                  for (q->first(); !q->eof(); q->next())
                      lista << q->fieldByName(QStringLiteral("CODIGO")).asString();
              }});
        return lista.join(QLatin1Char(' '));
    }
};

TEST_F(Modalidades, Layout310)
{
    EXPECT_EQ(codes("3.10"), QStringLiteral("C F 2 3 4 9"));
}

TEST_F(Modalidades, Layout400)
{
    EXPECT_EQ(codes("4.00"), QStringLiteral("C F 2 3 4 5 6 9"));
}

TEST_F(Modalidades, NoLayoutVersion)
{
    EXPECT_EQ(codes(nullptr), QStringLiteral("C F 2 3 4 9"));
}

// The lookup offers the company's receptions of the supplier's entity that are no stored
// document and that no document holds; a choice passes the reception's exit.
TEST_F(Frete, ReceptionLookup)
{
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET solicita_numero_recepcao = 1"));
    listCompany(1);
    alter(1, {[this] {
                  ASSERT_TRUE(e->SpeedButton7->isVisible());
                  click(e->SpeedButton7);
              },
              [this] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  QStringList offered;
                  db::Query *q = F_PesquisaGlobal5->Query;
                  for (q->first(); !q->eof(); q->next())
                      offered << q->fieldByName(QStringLiteral("Código Recepção")).asString();
                  EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("8711"));
                  ASSERT_TRUE(q->locate(QStringLiteral("Código Recepção"), 8711.0));
                  click(F_PesquisaGlobal5->B_OK);
              },
              [this] {
                  EXPECT_EQ(m_data->notaEntrada()
                                .fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO"))
                                .asString(),
                            QStringLiteral("8711"));
                  m_data->notaEntrada().cancel();
              }});
}

} // namespace
} // namespace headertest
