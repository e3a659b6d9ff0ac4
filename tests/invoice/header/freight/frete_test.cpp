// The freight tab of both headers with the freight editor, and the two lookups beside it, driven
// through the screen: the carried document named by supplier and number (its key by the header's
// company), its entry date against this one's, the freight modalities a layout version offers,
// and the product receptions the supplier's lookup offers. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/freteeditor.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDate>

#include <functional>
#include <memory>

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

// The freight editor of either header: the carried document named by supplier and number.
class FreteOf : public Frete, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        Frete::SetUp();
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    void TearDown() override
    {
        if (m_pesquisa2 && F_PesquisaGlobal2 == m_pesquisa2.get())
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa2.reset();
        Frete::TearDown();
    }
    bool classico() const { return GetParam() == browse::Generation::Classic; }
    header::HeaderBase &h()
    {
        if (classico())
            return *classic;
        return *e;
    }
    subforms::FreteEditor *freteEditor()
    {
        return dynamic_cast<subforms::FreteEditor *>(h().subForms()->frete());
    }
    /// Opens document 1 on its freight tab and clicks "Adiciona"; inEditor runs in the editor.
    void add(const std::function<void()> &inEditor)
    {
        listCompany(1, GetParam());
        alter(1, {[this] {
                  h().TabSheetFrete->setTabVisible(true);
                  clickTab(h().TabSheetFrete);
              }},
              {[this] { click(h().B_Adiciona_Nota); },
               [&] {
                   ASSERT_TRUE(freteEditor()->isShowingModal());
                   inEditor();
               },
               [this] { EXPECT_FALSE(freteEditor()->isShowingModal()); }});
    }
    /// Types the supplier and the number as the user does.
    void type(const char *fornecedor, const char *numero)
    {
        subforms::FreteEditor *f = freteEditor();
        typeInto(f->DBEdit1, QString::fromUtf8(fornecedor));
        focus(f->DBEdit2);
        typeInto(f->DBEdit2, QString::fromUtf8(numero));
    }
    /// Leaves the editor without saving.
    void leave()
    {
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(freteEditor()->B_Sair);
    }
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

// The same entry date is taken without a question; another one asks, naming this document's
// emission date (the classic header its entry date), and No keeps the row in the editor unsaved.
TEST_P(FreteOf, ACarriedDocumentOfAnotherEntryDateAsks)
{
    const QString dataDoFrete =
        QDate::currentDate().addDays(classico() ? -1 : -2).toString(QStringLiteral("dd/MM/yyyy"));
    const QString tresDias =
        QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    const struct
    {
        const char *name;
        const char *numero;
        std::optional<ModalResult> resposta; // the question's answer, or none asked
        const char *stored;
    } cases[] = {
        {"the same entry date", "8701", std::nullopt, "8701"},
        {"another entry date, Yes", "8702", ModalResult::Yes, "8702"},
        {"another entry date, No", "8702", ModalResult::No, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.frete_nota_entrada"));
        add([&] {
            type("11", c.numero);
            if (c.resposta)
                dialogs().expectMessage(
                    MessageKind::Confirmation, *c.resposta,
                    QStringLiteral("A nota entrada %1 a qual irá fazer o rateio possui data "
                                   "entrada %2 diferente da nota do frete %3, deseja prosseguir ?")
                        .arg(QString::fromUtf8(c.numero), tresDias, dataDoFrete));
            click(freteEditor()->B_Grava);
            dialogs().verifyAllShown();
            if (c.resposta != ModalResult::No)
                return;
            EXPECT_EQ(h().Q_Frete_Nota->state(), db::DataSetState::Insert);
            leave();
        });
        EXPECT_EQ(carried(), QString::fromUtf8(c.stored));
    }
}

// The carried document's key by number, supplier and the header's company: one match is taken;
// several ask for a choice (a cancelled choice keeps the row in the editor); a number of no
// document of the supplier in the company, or a field that is no number, stores nothing.
TEST_P(FreteOf, TheCarriedDocumentByNumberSupplierAndCompany)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada BETWEEN 6801 AND 6809;"
        "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
        "nota_entrada, serie, situacao, codigo_fornecedor, data_entrada, data_emissao, "
        "valor_total) VALUES (6801, 1, 6801, '1', 'A', 11, current_date - 1, current_date - 5, "
        "10), (6802, 1, 6801, '2', 'A', 11, current_date - 1, current_date - 4, 10), (6803, 2, "
        "6803, '1', 'A', 11, current_date - 1, current_date - 1, 10)"));
    const QString varias =
        QStringLiteral("Existe  mais de uma Nota de Entrada com o Número 6801 cadastrada para este "
                       "Fornecedor\rPor favor clique em OK e selecione a Nota desejada");
    const QString nenhuma =
        QStringLiteral("Nota de Entrada não localizada para este Fornecedor nesta Empresa!");
    const struct
    {
        const char *name;
        const char *numero;
        const char *message;        // the first box, or none
        MessageKind kind;           // its kind
        std::optional<int> escolha; // the key chosen in the list of several; nullopt: cancelled
        const char *stored;
    } cases[] = {
        {"one match", "8701", nullptr, MessageKind::Warning, std::nullopt, "8701"},
        {"two, the second chosen", "6801", "varias", MessageKind::Warning, 6802, "6802"},
        {"two, the choice cancelled", "6801", "varias", MessageKind::Warning, std::nullopt, ""},
        {"none of the supplier", "999", "nenhuma", MessageKind::Warning, std::nullopt, ""},
        {"the number of another company", "6803", "nenhuma", MessageKind::Warning, std::nullopt,
         ""},
        {"an empty number", "", "Número da Nota Entrada inválido!", MessageKind::Error,
         std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.frete_nota_entrada"));
        const QString message = !c.message                             ? QString()
                                : QLatin1String(c.message) == "varias" ? varias
                                : QLatin1String(c.message) == "nenhuma"
                                    ? nenhuma
                                    : QString::fromUtf8(c.message);
        const bool varios = message == varias;
        add([&] {
            type("11", c.numero);
            if (!message.isEmpty())
                dialogs().expectMessage(c.kind, ModalResult::Ok, message);
            if (varios)
                duringModal(
                    [this] { click(freteEditor()->B_Grava); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal2>());
                        db::Query *q = F_PesquisaGlobal2->Query;
                        QStringList offered;
                        for (q->first(); !q->eof(); q->next())
                            offered << q->fieldByName(QStringLiteral("Sequencial")).asString();
                        EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("6802 6801"));
                        if (!c.escolha) {
                            click(F_PesquisaGlobal2->B_Cancela);
                            return;
                        }
                        ASSERT_TRUE(q->locate(QStringLiteral("Sequencial"), double(*c.escolha)));
                        click(F_PesquisaGlobal2->B_OK);
                    }});
            else
                click(freteEditor()->B_Grava);
            dialogs().verifyAllShown();
            if (*c.stored)
                return;
            EXPECT_TRUE(freteEditor()->isShowingModal());
            leave();
        });
        EXPECT_EQ(carried(), QString::fromUtf8(c.stored));
    }
}

// The supplier's lookup fills its name and offers the number's lookup; a code of no supplier
// leaves the name empty and still offers it; an empty code withdraws it.
TEST_P(FreteOf, TheNumbersLookupFollowsTheSupplier)
{
    add([this] {
        subforms::FreteEditor *f = freteEditor();
        ui::test::expectLaidOut(f, f->objectName());
        EXPECT_FALSE(f->b_Nota->isEnabled());
        const QString razao =
            value(QStringLiteral("SELECT razao_social FROM norva_mat.fornecedor WHERE "
                                 "codigo_fornecedor = 11"))
                .toString();
        const struct
        {
            const char *codigo;
            QString nome;
            bool lookup;
        } cases[] = {{"11", razao, true}, {"98765", QString(), true}, {"", QString(), false}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.codigo);
            retype(f->DBEdit1, QString::fromUtf8(c.codigo));
            if (!*c.codigo)
                pressKey(f->DBEdit1, Qt::Key_Backspace);
            focus(f->DBEdit2);
            EXPECT_EQ(h().Q_Frete_Nota->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                      c.nome);
            EXPECT_EQ(f->b_Nota->isEnabled(), c.lookup);
        }
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, FreteOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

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
