#pragma once

// The payables host as the header editors drive it, over a private clone of the template with a
// small fixture: companies 1 and 2 permitted to the user and 3 not; species DUP (10), TIT (11)
// and BOL (12) allowed to the user and REC (13) not; suppliers 100 (active, entity 1000), 101
// (situation "I"), 102 (inactive entity), 103 (a payee the account 500 of entity 1000 favours)
// and 104 (a payee without account); parameters of company 1 (local company 2, horizon 30 days,
// no change of titles with approval rows) and 2 (changes allowed); the user sees every title.
// Titles (company 1, supplier 100, species DUP unless noted), due dates around the server date:
// 9001 open due today, 9002 open due yesterday, 9003 settled due yesterday, 9004 settled due
// today, 9005 open of species REC, 9006 open created by another user, 9007 open of company 2.

#include <framework/forms/C_EntryGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/headerfields.h>
#include <tests/invoice/neutralheadercontext.h>

#include <tests/support/ui_screentest.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class DataSource;
class Database;
class Query;
} // namespace db
class TF_Titulo_Pagar;

namespace payablestest {

/// A form named as a header editor whose document row is one invoice (the values bound).
class HeaderStandIn : public ui::Form, public tests::NeutralHeaderContext
{
    Q_OBJECT

public:
    struct Nota
    {
        double sequencial;
        double empresa;
        QVariant fornecedor;
        QVariant cliente;
        QDate entrada;
        double valor;
        QString numero;
        QString especie;
        QVariant categoria;
    };
    HeaderStandIn(const QString &name, const Nota &nota);

    ui::Form *headerForm() override { return this; }
    db::Query *documento() override { return m_nota; }
    db::DataSource *dsDocumento() override { return nullptr; }
    header::HeaderFields &fields() override { return m_fields; }
    ui::DBEdit *noteDiscountEdit() override { return nullptr; }

private:
    db::Query *m_nota;
    header::HeaderFields m_fields;
};

/// While it lives, the process's local zone is one whose date is not serverToday.
class WorkstationZone
{
public:
    explicit WorkstationZone(const QDate &serverToday);
    ~WorkstationZone();
    WorkstationZone(const WorkstationZone &) = delete;
    WorkstationZone &operator=(const WorkstationZone &) = delete;

private:
    QByteArray m_tz;
    bool m_had;
};

class PayablesTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A host from the headers' factory, with its company list open on its first row.
    TF_Titulo_Pagar *criaHost();
    /// Opens the title query as the headers do: chave, empresa 0, the user, the flags.
    void abre(double chave, const char *aberto = "S", const char *liquidado = "S",
              const char *vencido = "S");
    /// The keys of the rows the title query holds, in order.
    QList<int> chaves();
    /// A new title with what the headers set after the insert: supplier 100, due in 10 days,
    /// value 100 (the row stays in insert).
    void novoTitulo();
    /// The same values into the row already inserted (the title editor's own insert).
    void preencheTitulo();

    /// SQL as the schema owner in this test's database; {USER} stands for the user's name.
    void exec(const QString &sql);
    /// One value read by the test's session.
    QVariant stored(const QString &sql);
    /// One value read by another session (what is committed).
    QVariant emOutraSessaoValor(const QString &sql);
    /// The server's date.
    QDate hoje();

    QString usuario;
    TF_Titulo_Pagar *host = nullptr;
    std::unique_ptr<db::Database> database;

private:
    QString m_dbName;
};

} // namespace payablestest
