// The notification queue: address and size rules, tag substitution, and the rows written.
#include "databasescreentest.h"
#include <tests/support/ui_driver.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/suite/TAnexo.h>
#include <framework/suite/TEntidade.h>
#include <framework/suite/TNotificacoes.h>
#include <framework/suite/TTag.h>
#include <framework/suite/U_Notify.h>
#include <framework/suite/notificacaofila.h>
#include <framework/suite/notificacaotexto.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractItemModelTester>
#include <QTreeWidget>

#include <QFile>
#include <QTemporaryDir>

namespace {

using ui::MessageKind;
using ui::ModalResult;

// Runs addresses past ValidaEmail that mostly differ from an accepted one in a single detail, so a
// failing row points at the rule that changed.
TEST(ValidaEmail, AcceptsOnlyWellFormedAddresses)
{
    struct Case
    {
        const char *name;
        QString email;
        bool valid;
    };
    const Case cases[] = {
        {"8 characters", "ab@cd.ef", true},
        {"7 characters", "a@cd.ef", false},
        {"plain", "compras@frigorifico.com.br", true},
        {"no at", "compras.frigorifico.com", false},
        {"two ats", "compras@x@frigorifico.com", false},
        {"no dot", "compras@frigorifico", false},
        {"dot first", ".compras@frigorifico.com", false},
        {"at last", "compras.frigorifico.com@", false},
        {"dot after at", "compras@.frigorifico.com", false},
        {"dot before at", "compras.@frigorifico.com", false},
        {"cedilla", "cobrança@frigorifico.com", false},
        {"plus", "compras+nf@frigorifico.com", false},
        {"blank kept", " compras@frigorifico.com", true},
        {"empty", "", false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace adds
    // the row's name to the message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidaEmail(c.email), c.valid);
    }
}

// Adds nothing of its own; it exists so that the size test runs under ScreenTest's setup instead
// of as a plain TEST.
class FormataTamanho : public ui::test::ScreenTest
{
};

TEST_F(FormataTamanho, ChoosesTheUnitByTheSize)
{
    struct Case
    {
        qint64 bytes;
        const char *text;
    };
    // The rows sit on the edges between units. A size moves to the next unit only above the limit:
    // 1024 is still bytes and 1048576 is still 1024 Kb, while 1025 becomes Kb. At most two
    // decimals remain and trailing zeros go: 1025 / 1024 = 1.00098 gives "1", 1536 / 1024 gives
    // "1,5", and 1310721 / 1048576 gives "1,25".
    const Case cases[] = {
        {1024, "1024 bytes"},
        {1025, "1 Kb"},
        {1536, "1,5 Kb"},
        {1048576, "1024 Kb"},
        {1048577 + 1048576 / 4, "1,25 Mb"},
        {1073741825LL * 2, "2 Gb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormataTamanhoArquivo(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

// One tag occurs twice, in two spellings that both differ from the registered one, so the test
// fails if the replacement compares case or stops at the first hit. The other tag holds a number,
// which must come out as plain digits without a thousands separator.
TEST(SubstituiVariavelMensagem, ReplacesEveryTagIgnoringCase)
{
    TEntidade e;
    e.adicionarTag(QStringLiteral("<EMPRESA_CNPJ>"), QStringLiteral("12.345.678/0001-90"));
    e.adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), 1234);
    EXPECT_EQ(
        SubstituiVariavelMensagem(
            e.ListaTags,
            QStringLiteral("CNPJ <empresa_cnpj>, nota <TITULO_NUMERO_NOTA> (<Empresa_Cnpj>)")),
        QStringLiteral("CNPJ 12.345.678/0001-90, nota 1234 (12.345.678/0001-90)"));
}

// Fixture for writing the queue: it creates attachments as real files, builds notifications that
// refer to them and reads the stored result back through a second database session.
class NotificarTest : public tests::DatabaseScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Starting from empty tables lets the tests compare the whole queue with one exact string.
        tests::adminExec(QStringLiteral("TRUNCATE norva.notificacao_anexo, norva.notificacao"));
    }
    // Builds an attachment for the given entity; 0 makes it shared by all notifications. A null
    // bytes value writes no file, which leaves the attachment pointing at a path that does not
    // exist, as the failure test needs. An empty but non-null array would still create an empty
    // file.
    std::shared_ptr<TAnexo> anexo(const QString &nome, double entidade, const QByteArray &bytes)
    {
        auto a = std::make_shared<TAnexo>();
        a->nomeArquivo = nome;
        a->caminhoArquivo = m_dir.filePath(nome);
        a->idEntidade = entidade;
        if (!bytes.isNull()) {
            // The QFile is destroyed at the end of this block, which flushes and closes it, so the
            // content is on disk before the attachment is used.
            QFile f(a->caminhoArquivo);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        return a;
    }
    std::unique_ptr<TNotificacoes> notificacao(double entidade,
                                               const std::vector<std::shared_ptr<TAnexo>> &anexos)
    {
        auto n = std::make_unique<TNotificacoes>();
        n->chave = entidade;
        n->tabela = QStringLiteral("NORVA_FIN.TITULO_RECEBER");
        n->remetente = QStringLiteral("cobranca@frigorifico.com.br");
        n->destinatario = QStringLiteral("cliente%1@exemplo.com.br").arg(entidade);
        n->assunto = QStringLiteral("Boleto <TITULO_NUMERO_NOTA>");
        n->mensagem = QStringLiteral("Segue: <lista_anexo>");
        n->codigoEmpresa = 1;
        n->idProcesso = 1;
        n->ListaAnexos = anexos;
        n->Entidade->idEntidade = entidade;
        // Registered without a text; the stored messages show the names of the attachments that
        // went along in its place, joined by "; ". The message spells the tag in lower case, so it
        // also depends on the replacement ignoring case.
        n->Entidade->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QString());
        n->Entidade->adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), 900 + entidade);
        return n;
    }
    // Flattens the queue into one string: key, subject, message, type with sent flag, whether the
    // creating user matches, then name=content of each attachment, or "-" without any. Rows are
    // joined by "|". Reading in another session means that only committed rows appear. Both ORDER
    // BY clauses keep the string stable, and an empty queue gives an empty string because
    // string_agg returns NULL.
    static QString rowsInOtherSession()
    {
        return tests::valueInOtherSession(
                   QStringLiteral(
                       "SELECT string_agg(n.chave || ':' || n.assunto || ':' || n.mensagem || ':' "
                       "|| n.tipo || n.enviado\n"
                       "         || ':' || (n.usuario_criacao = upper(session_user)) || ':' || "
                       "coalesce(\n"
                       "         (SELECT string_agg(a.nome_arquivo || '=' || convert_from(a.anexo, "
                       "'UTF8'), ',' ORDER BY a.nome_arquivo)\n"
                       "            FROM norva.notificacao_anexo a WHERE a.id_notificacao = "
                       "n.id_notificacao), '-'), '|' ORDER BY n.chave)\n"
                       "  FROM norva.notificacao n"))
            .toString();
    }

    // A new directory for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(NotificarTest, EachNotificationGoesWithItsOwnAndTheSharedAttachmentsInOneCommit)
{
    const auto todos = anexo(QStringLiteral("boleto.pdf"), 0, "B");
    const auto do10 = anexo(QStringLiteral("nota10.xml"), 10, "N10");
    const auto do20 = anexo(QStringLiteral("nota20.xml"), 20, "N20");
    // Both notifications receive all three attachments, so the choice by entity has to happen
    // inside gravaNotificacoes. For entity 10 it keeps boleto.pdf (entity 0) and nota10.xml;
    // nota20.xml must be absent from both the message text and the attachment rows.
    auto n10 = notificacao(10, {todos, do10, do20});
    auto n20 = notificacao(20, {todos, do10, do20});
    EXPECT_TRUE(gravaNotificacoes({n10.get(), n20.get()}));
    EXPECT_EQ(rowsInOtherSession(),
              "10:Boleto 910:Segue: boleto.pdf; nota10.xml:E0:true:boleto.pdf=B,nota10.xml=N10|"
              "20:Boleto 920:Segue: boleto.pdf; nota20.xml:E0:true:boleto.pdf=B,nota20.xml=N20");
}

// Puts a good notification between two that fail in different ways: 10 cannot read one of its
// attachments, and 30 has a key that the database refuses. Only 20 may be stored.
TEST_F(NotificarTest, AFailingAttachmentLeavesNothingOfItsNotificationAndTheOthersGoOn)
{
    const auto bom = anexo(QStringLiteral("boleto.pdf"), 0, "B");
    // Tied to entity 10, so notification 20 carries the missing file in its list but never has to
    // read it.
    const auto sumiu = anexo(QStringLiteral("sumiu.pdf"), 10, QByteArray());
    auto n10 = notificacao(10, {bom, sumiu});
    auto n20 = notificacao(20, {bom, sumiu});
    auto longa = notificacao(30, {bom});
    longa->chave = QString(200, QLatin1Char('9')); // longer than the column
    // Both messages are announced before the write, because they open while gravaNotificacoes is
    // running. Their order follows the list: first the attachment of 10, then the key of 30.
    dialogs().expectMessage(
        MessageKind::Error, ModalResult::Ok,
        QStringLiteral("Erro ao gerar Anexo Notificação. Erro: Não foi possível ler o "
                       "arquivo %1: No such file or directory")
            .arg(sumiu->caminhoArquivo));
    dialogs().expectMessage(
        MessageKind::Error, ModalResult::Ok,
        "Erro ao gerar Notificação. Erro: value too long for type character varying(100)");
    // False says that at least one notification failed, not that nothing was written: 20 is in the
    // queue all the same.
    EXPECT_FALSE(gravaNotificacoes({n10.get(), n20.get(), longa.get()}));
    EXPECT_EQ(rowsInOtherSession(), "20:Boleto 920:Segue: boleto.pdf:E0:true:boleto.pdf=B");
    // The query above reaches attachments only through their notification, so it would miss
    // orphans. Counting the table itself shows that the boleto.pdf of notification 10 is gone too
    // and that only the copy of 20 remains.
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.notificacao_anexo"))
            .toInt(),
        1);
    // The error paths must end their transaction as well; one left open on the shared connection
    // would affect whatever uses it next.
    EXPECT_FALSE(s_db->inTransaction());
}

// Adds the notification form on top of seeded recipients, while the queue helpers of the base
// fixture stay available to check what the form sends.
class NotifyDialogTest : public NotificarTest
{
protected:
    void SetUp() override
    {
        NotificarTest::SetUp();
        // Entity 10 has two FI addresses and one CP, 20 has one FI and 30 has none, which covers
        // the joined, single and missing cases. The employee row ties the user to entity 99, whose
        // address becomes the second sender. The ids 1 to 5 are given by hand, so setval moves the
        // sequence past them; addresses added later then neither collide with them nor sort before
        // them.
        tests::adminExec(QStringLiteral(
            "TRUNCATE norva.processo_notificacao, norva_ven.entidade, norva_ven.entidade_email, "
            "norva_rh.funcionario;\n"
            "INSERT INTO norva.processo_notificacao VALUES (1, 'Boletos', "
            "'financeiro@frigorifico.com.br');\n"
            "INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome) VALUES\n"
            "  (100, 10, 'Cliente Dez'), (200, 20, 'Cliente Vinte'), (300, 30, 'Sem Email'), (990, "
            "99, 'Eu');\n"
            "INSERT INTO norva_ven.entidade_email VALUES (1, 10, 'FI', 'fin10@cliente.com.br'),\n"
            "  (2, 10, 'CP', 'compras10@cliente.com.br'), (3, 10, 'FI', 'fin10b@cliente.com.br'),\n"
            "  (4, 20, 'FI', 'fin20@cliente.com.br'), (5, 99, 'PE', 'eu@frigorifico.com.br');\n"
            "SELECT setval('norva_ven.sq_entidade_email', 100);\n"
            "INSERT INTO norva_rh.funcionario (codigo_funcionario, username, id_entidade) VALUES "
            "(1, ' NORVA_APP', 99);"));
        form = ui::createForm<TF_Notify>();
        // Watches the grid's model for the whole test and checks its consistency at every change,
        // including those made by the buttons and by reloading.
        tester = std::make_unique<QAbstractItemModelTester>(
            form->grdDestinatarioDBTableView1->dataModel());
    }
    void TearDown() override
    {
        // The tester observes a model of the form, so it is released first. The form may already
        // be null when a test has deleted it itself, and deleting null does nothing.
        tester.reset();
        delete form;
        NotificarTest::TearDown();
    }
    static std::shared_ptr<TEntidade> entidade(double id)
    {
        auto e = std::make_shared<TEntidade>();
        e->idEntidade = id;
        return e;
    }
    // Gives one line per displayed row: the selection mark as 1 or 0, then the texts of columns 1
    // to 3, which are code, name and addresses.
    QString destinatarios() const
    {
        QStringList rows;
        auto *v = form->grdDestinatarioDBTableView1;
        for (int r = 0; r < v->displayedRecordCount(); ++r)
            rows << v->displayedValue(r, "SELECIONADO").toString() + '|' + v->displayedText(r, 1) +
                        '|' + v->displayedText(r, 2) + '|' + v->displayedText(r, 3);
        return rows.join('\n');
    }
    // Sets the mark through the check-state role of column 0, the way a view does when the user
    // clicks a check box. The row counts from 0.
    void marca(int row, bool marcado)
    {
        auto *model = form->grdDestinatarioDBTableView1->dataModel();
        model->setData(model->index(row, 0), marcado ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
    }

    TF_Notify *form = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(NotifyDialogTest, RecipientsComeWithTheAddressesOfTheProcessTypeAndTheSelectionButtonsWork)
{
    form->gerenciarNotificacoes("NORVA_FIN.TITULO_RECEBER",
                                {entidade(10), entidade(20), entidade(30)}, true, 1, 1);
    // Only the FI addresses are filled in, joined by ";", so the CP address of entity 10 is
    // missing. Entity 30 is still listed and selected although it has no address; that is caught
    // only when sending.
    EXPECT_EQ(destinatarios(), "1|100|Cliente Dez|fin10@cliente.com.br;fin10b@cliente.com.br\n"
                               "1|200|Cliente Vinte|fin20@cliente.com.br\n"
                               "1|300|Sem Email|");
    EXPECT_EQ(form->cmbRemetente->keyValue().toString(), "financeiro@frigorifico.com.br");
    EXPECT_EQ(form->qryRemetente->rowCount(), 2) << "the user's own address is the second sender";
    // isVisibleTo tells whether the panel would show along with the form, so the check does not
    // depend on the form being on screen.
    EXPECT_TRUE(form->pnlAnexo->isVisibleTo(form));
    EXPECT_EQ(form->meMensagens->height(), 248);

    struct Step
    {
        ui::SpeedButton *button;
        const char *marks;
    };
    // Unmarking the middle row gives 101, so inverting must give 010, a result that neither
    // selecting all nor clearing all could produce. The steps build on each other and have to stay
    // in this order.
    marca(1, false);
    const Step steps[] = {{form->b_InverterSelecao, "010"},
                          {form->b_SelecionarTodos, "111"},
                          {form->b_DesmarcarTodos, "000"}};
    for (const Step &s : steps) {
        ui::test::click(s.button);
        QString marks;
        for (int r = 0; r < 3; ++r)
            marks += form->grdDestinatarioDBTableView1->displayedValue(r, "SELECIONADO").toString();
        EXPECT_EQ(marks, s.marks) << s.button->objectName().toStdString();
    }
    // The last step left no row marked. The confirmation still comes first, and only then does the
    // sending stop for lack of recipients.
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                            "Deseja Enviar as Notificações?");
    dialogs().expectMessage(
        MessageKind::Information, ModalResult::Ok,
        "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.");
    ui::test::click(form->btnEnviar);
}

TEST_F(NotifyDialogTest, SendingQueuesOneNotificationPerSelectedRecipientAndStoresNewAddresses)
{
    auto dez = entidade(10);
    dez->adicionarTag("<CLIENTE>", "Dez");
    form->gerenciarNotificacoes("NORVA_FIN.TITULO_RECEBER", {dez, entidade(30)}, true, 1, 1);
    ui::test::showAndActivate(form);
    ui::test::typeInto(form->edtAssunto, "Seus boletos");
    ui::test::typeInto(form->meMensagens, "Ola <cliente>, anexos: <lista_anexo>");
    // Added after the form received the entity, through the same shared object; the stored message
    // shows the tag replaced by boleto.pdf.
    dez->adicionarTag("<LISTA_ANEXO>", QString());

    const QString arquivo = m_dir.filePath("boleto.pdf");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1536, 'x'));
    // Closing flushes the 1536 bytes, so the form sees the full size when it lists the file as
    // 1536 / 1024 = 1,5 Kb.
    f.close();
    dialogs().expectOpenFile(arquivo);
    ui::test::click(form->btnAnexarArquivo);
    // Choosing the same file a second time must bring the warning and leave the list with a single
    // entry.
    dialogs().expectOpenFile(arquivo);
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::Ok,
        "ATENÇÃO: O Arquivo \" boleto.pdf\" já foi anexado. Por favor verifique.");
    ui::test::click(form->btnAnexarArquivo);
    // An ASSERT, because the next line dereferences the first item.
    ASSERT_EQ(form->lvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(form->lvAnexos->topLevelItem(0)->text(1), "1,5 Kb");

    // The recipient without an address stops the sending before anything is written.
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                            "Deseja Enviar as Notificações?");
    dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                            "É Necessário informar o Email para a Entidade: 30 - Sem Email!");
    ui::test::click(form->btnEnviar);
    EXPECT_EQ(tests::valueInOtherSession("SELECT count(*) FROM norva.notificacao").toInt(), 0);

    // Takes entity 30, the one without an address, out of the selection so that the second attempt
    // can go through.
    marca(1, false);
    form->qryDestinatario->setCurrentRow(0);
    form->qryDestinatario->edit();
    db::Field &email = form->qryDestinatario->fieldByName("EMAIL");
    email.setAsString(email.asString() + "; Novo10@Cliente.com.br");
    form->qryDestinatario->post();
    dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                            "Deseja Enviar as Notificações?");
    dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                            "Notificações Geradas com Sucesso!");
    ui::test::click(form->btnEnviar);
    EXPECT_FALSE(form->isVisible());
    // Entity 10 now has three addresses but gets a single queue row: the count follows the
    // recipients, not their addresses.
    EXPECT_EQ(rowsInOtherSession(),
              "10:Seus boletos:Ola Dez, anexos: boleto.pdf:E0:true:boleto.pdf=" +
                  QString(1536, 'x'));
    // The new address takes the type FI of the process and comes last by id. The addresses that
    // were already there are not stored again.
    EXPECT_EQ(tests::valueInOtherSession(
                  "SELECT string_agg(tipo_mail || ':' || email, ',' ORDER BY id_entidade_email)\n"
                  "  FROM norva_ven.entidade_email WHERE id_entidade = 10")
                  .toString(),
              "FI:fin10@cliente.com.br,CP:compras10@cliente.com.br,FI:fin10b@cliente.com.br,"
              "FI:novo10@cliente.com.br");
}

TEST_F(NotifyDialogTest, IsASingleFormThatClosesWithEscAndOwnsTheLookupItMade)
{
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_TRUE(F_PesquisaGlobal2) << "made at creation when the module has none";
    EXPECT_EQ(F_PesquisaGlobal2->parent(), form);
    EXPECT_EQ(form->caption(), "Notificação");
    ui::test::showAndActivate(form);
    ui::test::pressKey(form->edtAssunto, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // Deleted here rather than in TearDown, to see that the lookup goes with its parent. Setting
    // the pointer to null keeps TearDown from deleting the form twice.
    delete form;
    form = nullptr;
    tester.reset();
    EXPECT_FALSE(F_PesquisaGlobal2) << "freed with the form";
}

TEST_F(NotifyDialogTest, TheSubjectLookupOffersTheProcessTextsAndAppendsTheChosenText)
{
    // Texts 1 and 2 belong to process 1 and text 3 to process 2, so the lookup must list two. The
    // doubled backslash reaches the database as \n inside an E'' string and becomes a real line
    // break, which is why text 1 later fills two lines of the message.
    tests::adminExec(QStringLiteral("TRUNCATE norva.auto_texto;\n"
                                    "INSERT INTO norva.auto_texto VALUES (1, 'Boleto do mês', "
                                    "E'Segue o boleto.\\nAtenciosamente', 1),\n"
                                    "  (2, 'Aviso de atraso', 'Consta em aberto', 1), (3, 'Pedido "
                                    "d''compra', 'Outro processo', 2);"));
    form->gerenciarNotificacoes("NORVA_FIN.TITULO_RECEBER", {entidade(10)}, false, 1, 1);
    ui::test::showAndActivate(form);
    ui::test::typeInto(form->meMensagens, "Prezado cliente,");

    // The click does not return until the lookup closes, so the checks run as a step inside its
    // modal loop. This first round cancels and must leave subject and message untouched.
    ui::test::duringModal([&] { ui::test::click(form->btnLocalizarAssunto); }, {[&] {
                              ASSERT_TRUE(F_PesquisaGlobal2->isVisible());
                              EXPECT_EQ(F_PesquisaGlobal2->Query->recordCount(), 2)
                                  << "only the process's texts";
                              EXPECT_EQ(F_PesquisaGlobal2->ComboBox1->text(), "Assunto");
                              ui::test::click(F_PesquisaGlobal2->B_Cancela);
                          }});
    EXPECT_EQ(form->edtAssunto->text(), "");
    EXPECT_EQ(form->meMensagens->text(), "Prezado cliente,");

    // The first Return runs the search, which finds "Boleto do mês" although the word was typed in
    // lower case; the second, in the grid, takes the row. The subject receives the title, while
    // the text goes below what was already typed in the message.
    ui::test::duringModal([&] { ui::test::click(form->btnLocalizarAssunto); }, {[&] {
                              ui::test::typeInto(F_PesquisaGlobal2->Word_Search, "boleto");
                              ui::test::pressKey(F_PesquisaGlobal2->Word_Search, Qt::Key_Return);
                              ASSERT_EQ(F_PesquisaGlobal2->Query->recordCount(), 1);
                              ui::test::pressKey(F_PesquisaGlobal2->DBGrid1, Qt::Key_Return);
                          }});
    EXPECT_EQ(form->edtAssunto->text(), "Boleto do mês");
    EXPECT_EQ(form->meMensagens->lines(),
              (QStringList{"Prezado cliente,", "Segue o boleto.", "Atenciosamente"}));
}

TEST_F(NotifyDialogTest, TheAddressLookupOffersTheEntityAddressesOfOtherTypesAndAppendsTheChosenOne)
{
    struct Case
    {
        const char *name;
        double processo;
        const char *oferecidos; // "address=type" of the rows the lookup lists
        int escolhido;          // 1-based row chosen
        const char *email;      // the recipient's addresses afterwards
    };
    // Process 1 has the type FI, whose addresses are already in the row, so only the CP one is
    // offered and gets appended. Process 3 is not among the seeded processes: the recipient starts
    // without an address, all three are offered, and the third stands alone afterwards, with no
    // ";" in front.
    const Case cases[] = {
        {"process 1 leaves out its own type", 1, "compras10@cliente.com.br=Compras", 1,
         "fin10@cliente.com.br;fin10b@cliente.com.br;compras10@cliente.com.br"},
        {"another process lists every type", 3,
         "fin10@cliente.com.br=Financeiro,compras10@cliente.com.br=Compras,fin10b@cliente.com.br="
         "Financeiro",
         3, "fin10b@cliente.com.br"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again on the same form replaces the recipients, so what the first case appended
        // does not carry over into the second.
        form->gerenciarNotificacoes("NORVA_FIN.TITULO_RECEBER", {entidade(10), entidade(30)}, false,
                                    1, c.processo);
        // The lookup works on the current row, so the cursor must be on entity 10 before the
        // click.
        form->qryDestinatario->first();
        ui::test::duringModal([&] { ui::test::click(form->btnEmailDestinatario); }, {[&] {
                                  db::Query *q = F_PesquisaGlobal2->Query;
                                  QStringList oferecidos;
                                  for (q->first(); !q->eof(); q->next())
                                      oferecidos << q->fieldByName("Email").asString() + '=' +
                                                        q->fieldByName("Tipo de Email").asString();
                                  EXPECT_EQ(oferecidos.join(','), c.oferecidos);
                                  q->setRecNo(c.escolhido);
                                  ui::test::click(F_PesquisaGlobal2->B_OK);
                              }});
        EXPECT_EQ(form->qryDestinatario->fieldByName("EMAIL").asString(), c.email);
        // Browse shows that the chosen address was posted at once and the row was not left in edit
        // mode.
        EXPECT_EQ(form->qryDestinatario->state(), db::DataSetState::Browse);
    }
    // An entity without addresses: an empty list, and OK changes nothing.
    form->qryDestinatario->last();
    ui::test::duringModal([&] { ui::test::click(form->btnEmailDestinatario); }, {[&] {
                              EXPECT_EQ(F_PesquisaGlobal2->Query->recordCount(), 0);
                              ui::test::click(F_PesquisaGlobal2->B_OK);
                          }});
    EXPECT_EQ(form->qryDestinatario->fieldByName("EMAIL").asString(), "");
}

} // namespace
