// The manifest as the user sends it: the ticked keys, the dialog's event, the package's reply
// read from the history row the call wrote, the log compared whole with its colours.
#include "deskfixture.h"

#include <invoice/browse/U_Notas_Destinadas_Mde.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/progressbar.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

namespace {

using namespace desktest;
using namespace ui::test;

// Sends the manifest through the form's button and its modal dialog, and checks what the user sees
// against what the package was asked and what the history table holds. A case prepares rows,
// scripted replies and settings, opens the form, ticks keys and clicks; steps given to duringModal
// then act on the open dialog through its global pointer, which must be null again afterwards.
// Further cases cover selections and settings that are refused before any dialog opens or any call
// is made. Logs are compared whole, so a surplus line fails as much as a missing one.
const QString kConectado =
    QStringLiteral("black: Conectado no e-Doc (http://127.0.0.1:8080). CNPJ: 11222333000181");
// Expected after event index 0 when the reply is an authorisation or a duplicate; index 1 ends
// without it.
const QString kAvisoDownload = QStringLiteral(
    "blue: O próximo passo é o Download XML, atualize a pesquisa (F3). Recomendamos aguardar "
    "alguns minutos, porque mesmo após o manifesto, a SEFAZ pode demorar para disponibilizar o "
    "XML para Download.");

class Manifest : public DeskTest
{
protected:
    // Clicks "MDe", checks the dialog, chooses the event and presses "Envia".
    void envia(int evento, const QString &justificativa = {})
    {
        // The lambda with the steps copies evento and justificativa. A failed ASSERT inside it
        // leaves just that lambda, and the test goes on after duringModal.
        duringModal([this] { click(m_form->b_mde); }, {[=] {
                        TF_Notas_Destinadas_Mde *f = F_Notas_Destinadas_Mde;
                        ASSERT_NE(f, nullptr);
                        // 4 skips the choice and leaves the box as the dialog set it up.
                        if (evento != 4)
                            chooseItem(f->ComboBox1, evento);
                        if (!justificativa.isEmpty())
                            typeInto(f->Memo2, justificativa);
                        click(f->SpeedButton2);
                    }});
        EXPECT_EQ(F_Notas_Destinadas_Mde, nullptr);
    }
};

TEST_F(Manifest, RepliesOfTheCallAreReadByTheirRules)
{
    struct Case
    {
        const char *name;
        const char *retorno; // nullptr: the package writes no history row
        // The index in the dialog's box, not the code sent to the package: index 0 is sent as 2
        // and index 1 as 1.
        int evento;
        QStringList expected;
        // Stands last with a default, so a case can leave it out and run with "|".
        const char *delimitador = "|";
    };
    const QString chave = chaveNFe(1);
    const QString linhaChave = QStringLiteral("black: Chave: ") + chave;
    const QString enviando = QStringLiteral("blue: Enviando MDe a Sefaz...");
    const QString sucesso = QStringLiteral("green: Operação executada com sucesso!");
    // The replies differ in what follows AUTORIZADA: with "|" configured, "135|AUTORIZADA|..." and
    // "135,AUTORIZADA,ok" both count as authorised. A reply that also holds REJEITADA logs the
    // green line and then the red one with the whole text, and the download advice is dropped. A
    // 573 reply counts as done already and keeps the advice.
    const Case cases[] = {
        {"authorised then the delimiter",
         "135|AUTORIZADA|Evento registrado",
         0,
         {kConectado, linhaChave, enviando, sucesso, kAvisoDownload}},
        {"authorised then a comma",
         "135,AUTORIZADA,ok",
         0,
         {kConectado, linhaChave, enviando, sucesso, kAvisoDownload}},
        {"authorised and rejected: the flag ends cleared",
         "AUTORIZADA, depois REJEITADA: 596",
         0,
         {kConectado, linhaChave, enviando, sucesso,
          QStringLiteral("red: AUTORIZADA, depois REJEITADA: 596")}},
        {"duplicate event",
         "573|Rejeicao: Duplicidade de evento",
         0,
         {kConectado, linhaChave, enviando,
          QStringLiteral("green: Essa operação já foi executada!"), kAvisoDownload}},
        {"exception",
         "EXCEPTION,EspdManException,Falha",
         0,
         {kConectado, linhaChave, enviando,
          QStringLiteral("red: EXCEPTION,EspdManException,Falha")}},
        {"no new history row: the old authorisation is no reply",
         nullptr,
         0,
         {kConectado, linhaChave, enviando,
          QStringLiteral("red: Nenhum retorno do manifesto para a chave ") + chave +
              QStringLiteral(".")}},
        {"confirmation: no advice to download",
         "135|AUTORIZADA|ok",
         1,
         {kConectado, linhaChave, enviando, sucesso}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset is skipped for the first element, found by its address, so c must remain a
        // reference into the array.
        if (&c != cases)
            reinicia();
        destinados(QStringLiteral("NFE"), 1, 1);
        // An older reply of the key that must not be read again.
        tests::adminExec(QStringLiteral("INSERT INTO norva_nfe.historico_manifesto (chave_acesso, "
                                        "evento, webservice_retorno) VALUES ('%1', '2', "
                                        "'135|AUTORIZADA|antigo')")
                             .arg(chave));
        // A null retorno becomes a null QString, which scripts a call that adds no history row;
        // the older row is then the only one for the key.
        roteiro(chave, c.retorno ? QString::fromUtf8(c.retorno) : QString());
        parametros(QStringLiteral("'127.0.0.1'"), QStringLiteral("8080"),
                   QStringLiteral("'GRUPO1'"), QStringLiteral("'edoc'"),
                   QStringLiteral("'s3gr3d0'"),
                   db::Database::quoteLiteral(QString::fromLatin1(c.delimitador)));
        abreDesk();
        marca(chave);
        envia(c.evento);
        EXPECT_EQ(log(), c.expected);
        // Exactly one call per case, even when the reply is an exception or does not come.
        EXPECT_EQ(chamadas(),
                  QStringList{
                      QStringLiteral("pkg_mde.pr_executar_mde(1, NFE, %1, %2, N, )")
                          .arg(chave, c.evento == 0 ? QStringLiteral("2") : QStringLiteral("1"))});
        // The block committed the event: another session sees it.
        EXPECT_EQ(tests::openDatabase()
                      ->value(QStringLiteral("SELECT count(*) FROM norva_nfe.historico_manifesto"))
                      .toInt(),
                  c.retorno ? 2 : 1);
    }
}

TEST_F(Manifest, TheDialogOffersTheEventsOfTheKindAndSendsTheJustification)
{
    destinados(QStringLiteral("NFE"), 1, 2);
    destinados(QStringLiteral("CTE"), 3, 3);
    roteiro(chaveNFe(1), QStringLiteral("135|AUTORIZADA|ok"));
    roteiro(chaveNFe(2), QStringLiteral("135|AUTORIZADA|ok"));
    roteiro(chaveCTe(3), QStringLiteral("135|AUTORIZADA|ok"));
    abreDesk();
    marca(chaveNFe(2));
    marca(chaveNFe(1));
    // Filled while the dialog is open and checked after it has closed, when its controls can no
    // longer be read.
    QStringList itens, chaves;
    QString fuso, caption, confirma;
    bool caixaHabilitada = false;
    duringModal([this] { click(m_form->b_mde); }, {[&] {
                    TF_Notas_Destinadas_Mde *f = F_Notas_Destinadas_Mde;
                    itens = f->ComboBox1->items();
                    chaves = f->Memo1->lines();
                    fuso = f->edFuso->text();
                    caption = f->caption();
                    confirma = f->SpeedButton2->caption();
                    caixaHabilitada = f->ComboBox1->isEnabled() && f->ComboBox1->itemIndex() == 0;
                    // Index 3 goes out as event 4, as the expected calls below show.
                    chooseItem(f->ComboBox1, 3);
                    typeInto(f->Memo2, QStringLiteral("Mercadoria nao recebida"));
                    click(f->SpeedButton2);
                }});
    EXPECT_EQ(caption, QStringLiteral("Manifestação do Destinatário"));
    EXPECT_EQ(confirma, QStringLiteral("Envia"));
    EXPECT_EQ(fuso, QStringLiteral("-04:00"));
    EXPECT_TRUE(caixaHabilitada);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Conhecimento da Operação"),
                                  QStringLiteral("Confirmação da Operação"),
                                  QStringLiteral("Desconhecimento da Operação"),
                                  QStringLiteral("Operação não realizada")}));
    EXPECT_EQ(chaves.size(), 2);
    // Built from the keys as the dialog listed them, so the test fixes no order between the two
    // but requires the calls to follow the list. value() gives an empty string for a missing entry
    // where an index would be out of range.
    EXPECT_EQ(
        chamadas(),
        (QStringList{
            QStringLiteral("pkg_mde.pr_executar_mde(1, NFE, %1, 4, N, )").arg(chaves.value(0)),
            QStringLiteral("pkg_mde.pr_executar_mde(1, NFE, %1, 4, N, )").arg(chaves.value(1))}));
    // DISTINCT folds the rows of both keys into one value; a row with another event or text would
    // add a second one after a comma.
    EXPECT_EQ(tests::openDatabase()
                  ->value(QStringLiteral("SELECT string_agg(DISTINCT evento || ':' || "
                                         "justificativa, ',') FROM norva_nfe.historico_manifesto"))
                  .toString(),
              QStringLiteral("4:Mercadoria nao recebida"));

    // A CT-e selection can only send "Desacordo": the box is disabled on it.
    delete m_form;
    // The new form starts with an empty log, but the database is not reset: the two NF-e calls and
    // their history rows are still there, so the checks below take the last call and filter by
    // key.
    abreDesk();
    marca(chaveCTe(3));
    duringModal([this] { click(m_form->b_mde); }, {[&] {
                    TF_Notas_Destinadas_Mde *f = F_Notas_Destinadas_Mde;
                    itens = f->ComboBox1->items();
                    // Still true from the first dialog, so the false expected below can only come
                    // from this one.
                    caixaHabilitada = f->ComboBox1->isEnabled();
                    EXPECT_EQ(f->ComboBox1->text(), QStringLiteral("Desacordo"));
                    typeInto(f->Memo2, QStringLiteral("Frete nao contratado"));
                    click(f->SpeedButton2);
                }});
    EXPECT_FALSE(caixaHabilitada);
    EXPECT_EQ(itens.size(), 5);
    // Two lines in all: unlike an NF-e, this kind logs neither the key nor the sending.
    EXPECT_EQ(log(),
              (QStringList{kConectado, QStringLiteral("green: Operação executada com sucesso!")}));
    // A CT-e goes through another procedure than the NF-e keys. The call carries 1 while the
    // history row holds X, so the two checks expect different values.
    EXPECT_EQ(chamadas().last(),
              QStringLiteral("pkg_mde.manifesto_mde_individual(1, CTE, %1, 1)").arg(chaveCTe(3)));
    EXPECT_EQ(tests::openDatabase()
                  ->value(QStringLiteral("SELECT evento || ':' || justificativa FROM "
                                         "norva_nfe.historico_manifesto WHERE chave_acesso = '%1'")
                              .arg(chaveCTe(3)))
                  .toString(),
              QStringLiteral("X:Frete nao contratado"));
}

TEST_F(Manifest, SelectionsRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char *name;
        // How many rows of each kind are listed; 0 creates none.
        int nfe, cte;
        bool todas;
        QStringList expected;
    };
    const QString limite =
        QStringLiteral("red: Selecione no mímino 1 chave e no máximo 50 chaves.");
    const QString mistura =
        QStringLiteral("red: Não é permitido selecionar NF-e e CTe simultaneamente!");
    // 51 is the first count above the limit. Rows listed but not ticked get a message of their
    // own, while an empty list gives no message at all, even after ticking everything.
    const Case cases[] = {
        {"51 keys", 51, 0, true, {limite}},
        {"NF-e and CT-e ticked together", 2, 1, true, {mistura}},
        {"nothing ticked",
         2,
         0,
         false,
         {QStringLiteral("red: Nenhuma nota foi selecionada para Manifestar!")}},
        {"nothing listed", 0, 0, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            reinicia();
        if (c.nfe)
            destinados(QStringLiteral("NFE"), 1, c.nfe);
        // Numbered from 100, clear of the NF-e numbers, which reach 51 at most: cte = 1 gives the
        // range 100 to 100.
        if (c.cte)
            destinados(QStringLiteral("CTE"), 100, 99 + c.cte);
        abreDesk();
        if (c.todas)
            marcaTodas();
        // Clicked without duringModal, because a refused selection must not open the dialog.
        click(m_form->b_mde);
        EXPECT_EQ(F_Notas_Destinadas_Mde, nullptr);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(chamadas(), QStringList());
        // The download refuses the same selections.
        if (c.cte) {
            click(m_form->b_download);
            // Two refused clicks leave one line in the log, not two.
            EXPECT_EQ(log(), c.expected);
            EXPECT_EQ(chamadas(), QStringList());
        }
    }
}

TEST_F(Manifest, FiftyKeysAreSent)
{
    // The largest selection accepted, one below the refused 51. No reply is scripted for these
    // keys, so the 50 calls also show that a key without a reply does not stop the ones after it.
    destinados(QStringLiteral("NFE"), 1, 50);
    abreDesk();
    marcaTodas();
    int linhas = 0;
    duringModal([this] { click(m_form->b_mde); }, {[&] {
                    linhas = int(F_Notas_Destinadas_Mde->Memo1->lines().size());
                    click(F_Notas_Destinadas_Mde->SpeedButton2);
                }});
    EXPECT_EQ(linhas, 50);
    EXPECT_EQ(chamadas().size(), 50);
    EXPECT_FALSE(m_form->ProgressBar1->isVisible());
}

TEST_F(Manifest, MissingSettingsAreListedAndStopTheCommand)
{
    struct Case
    {
        const char *name;
        // SQL text put in as it stands: strings carry their own quotes, and NULL stands for a
        // setting that is absent.
        QString host, porta, grupo, usuario, senha, delimitador;
        QStringList expected;
    };
    const QString n = QStringLiteral("NULL");
    // The log names each missing setting in the order of the fields above. A group of two blanks
    // counts as missing just like NULL. Host 'h' and port 1 need not answer, since the command
    // stops before any call.
    const Case cases[] = {
        {"all six",
         n,
         n,
         n,
         n,
         n,
         n,
         {QStringLiteral("red: Atenção! Host não configurado!"),
          QStringLiteral("red: Atenção! Porta não configurada!"),
          QStringLiteral("red: Atenção! Grupo não configurado!"),
          QStringLiteral("red: Atenção! Usuario não configurado!"),
          QStringLiteral("red: Atenção! Senha não configurada!"),
          QStringLiteral("red: Atenção! Delimitador não configurado!")}},
        {"group and password",
         QStringLiteral("'h'"),
         QStringLiteral("1"),
         QStringLiteral("'  '"),
         QStringLiteral("'u'"),
         n,
         QStringLiteral("'|'"),
         {QStringLiteral("red: Atenção! Grupo não configurado!"),
          QStringLiteral("red: Atenção! Senha não configurada!")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            reinicia();
        destinados(QStringLiteral("NFE"), 1, 1);
        parametros(c.host, c.porta, c.grupo, c.usuario, c.senha, c.delimitador);
        abreDesk();
        marca(chaveNFe(1));
        // The message box names the host in both cases, even in the second, where a host is set;
        // which settings are missing is told by the log alone.
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Atenção! Host não configurado para CNPJ 11222333000181"));
        click(m_form->b_mde);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(F_Notas_Destinadas_Mde, nullptr);
        EXPECT_EQ(chamadas(), QStringList());
    }
}

} // namespace
