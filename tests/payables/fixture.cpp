/*
 * Test scaffolding for the payables title screen. Each test gets its own database clone seeded
 * with a small set of companies, suppliers and titles, then drives a real title form through
 * helpers that open, fill and read its query. SetUp must run first, then criaHost, because the
 * other form helpers dereference host. Two further helper types let a test put the process's local
 * date out of step with the server's and supply a form carrying a one-row invoice header. Dates
 * are taken from the server throughout, so results don't depend on the local clock.
 */
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/titulopagarfactory.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <ctime>

namespace payablestest {

// POSIX zone names invert the sign: Etc/GMT-14 is UTC+14 and Etc/GMT+12 is UTC-12. The two are 26
// hours apart, so their dates always differ and at least one differs from serverToday. At 09:00
// UTC on the 10th the first gives 23:00 on the 10th; if that matches the server, the second gives
// 21:00 on the 9th.
WorkstationZone::WorkstationZone(const QDate &serverToday)
    : m_tz(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
{
    for (const char *zona : {"Etc/GMT-14", "Etc/GMT+12"}) {
        qputenv("TZ", zona);
        // Makes the C library reread TZ; setting the variable alone may leave the previous zone in
        // force for the date check below.
        tzset();
        if (QDate::currentDate() != serverToday)
            return;
    }
}

WorkstationZone::~WorkstationZone()
{
    // qgetenv returns an empty array both for an unset and for an empty TZ, and the two mean
    // different zones, so the separate flag decides whether to restore or remove the variable.
    if (m_had)
        qputenv("TZ", m_tz);
    else
        qunsetenv("TZ");
    tzset();
}

HeaderStandIn::HeaderStandIn(const QString &name, const Nota &nota) : ui::Form(nullptr, name)
{
    m_nota = new db::Query(this);
    m_nota->setObjectName(QStringLiteral("Q_Nota_Entrada"));
    // Selecting from DUAL yields exactly one row built from the parameters, so no invoice has to
    // be stored. The casts give each column a definite type, which a bare parameter would not.
    m_nota->setSql(QStringLiteral(
        "SELECT CAST(:seq AS NUMERIC) SEQUENCIAL_NOTA_ENTRADA, CAST(:emp AS NUMERIC) "
        "CODIGO_EMPRESA, CAST(:forn AS NUMERIC) CODIGO_FORNECEDOR, CAST(:cli AS NUMERIC) "
        "CODIGO_CLIENTE, CAST(:entrada AS TIMESTAMP(0)) DATA_ENTRADA, CAST(:valor AS NUMERIC) "
        "VALOR_TOTAL, CAST(:numero AS VARCHAR(20)) NOTA_ENTRADA, CAST(:especie AS VARCHAR(5)) "
        "ESPECIE, CAST(:cat AS NUMERIC) SEQUENCIAL_CATEGORIA_ENTRADA FROM DUAL"));
    m_nota->paramByName(QStringLiteral("seq")).setValue(nota.sequencial);
    m_nota->paramByName(QStringLiteral("emp")).setValue(nota.empresa);
    m_nota->paramByName(QStringLiteral("forn")).setValue(nota.fornecedor);
    m_nota->paramByName(QStringLiteral("cli")).setValue(nota.cliente);
    m_nota->paramByName(QStringLiteral("entrada")).setValue(QDateTime(nota.entrada, QTime(0, 0)));
    m_nota->paramByName(QStringLiteral("valor")).setValue(nota.valor);
    m_nota->paramByName(QStringLiteral("numero")).setValue(nota.numero);
    m_nota->paramByName(QStringLiteral("especie")).setValue(nota.especie);
    m_nota->paramByName(QStringLiteral("cat")).setValue(nota.categoria);
    m_nota->open();
}

void PayablesTest::SetUp()
{
    ScreenTest::SetUp();
    m_dbName = tests::cloneDatabase();
    database = tests::openDatabase(m_dbName);
    // Must precede exec, which substitutes this name for every {USER} in the seed.
    usuario = UsuarioAtual();
    // Titles differ from 9001 (open, due today) in few respects: 9002 is overdue, 9003 and 9004
    // are settled, 9005 has species 13, which the user isn't granted, 9006 belongs to another user
    // and 9007 to company 2. Company 3 is not granted either. Supplier 102 is active while its
    // entity is not. Changing a row can shift which titles a filter returns.
    exec(QStringLiteral(R"(
INSERT INTO norva.config_norva (moeda_nacional, utiliza_academico, utiliza_replicacao_dados)
VALUES (1, 1, 0);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, codigo_indice)
VALUES (1, 'EMPRESA UM', 1), (2, 'EMPRESA DOIS', 1), (3, 'EMPRESA TRES', 1);
INSERT INTO norva.empresa_usuario (usuario, codigo_empresa) VALUES ({USER}, 1), ({USER}, 2);
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (10, 'DUP', 'DUPLICATA'), (11, 'TIT', 'TITULO'), (12, 'BOL', 'BOLETO'), (13, 'REC', 'RECIBO');
INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo, usuario)
VALUES (10, {USER}), (11, {USER}), (12, {USER});
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, ativa)
VALUES (1000, 1000, '1'), (1002, 1002, '0'), (1003, 1003, '1'), (1004, 1004, '1');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
VALUES (100, 'FORNECEDOR ATIVO', 'A', 1000), (101, 'FORNECEDOR INATIVO', 'I', NULL),
       (102, 'FORNECEDOR DE ENTIDADE INATIVA', 'A', 1002), (103, 'FAVORECIDO COM CONTA', 'A', 1003),
       (104, 'FAVORECIDO SEM CONTA', 'A', 1004);
INSERT INTO norva_fin.conta_corrente_entidade
       (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido, codigo_banco, agencia, conta)
VALUES (500, 1000, 1003, 1, 1234, 56789);
INSERT INTO norva_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar,
                                  dias_vencimento_futuro_pagar, altera_titulo_pagar)
VALUES (1, 2, 30, 0), (2, NULL, 30, 1);
INSERT INTO norva_rh.funcionario (codigo_funcionario, username, visualizar_titulo_pagar,
                                  permite_excluir_distrib_fin)
VALUES (1, {USER}, 1, 1);
INSERT INTO norva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        sequencial_especie_titulo, codigo_indice, numero_titulo, origem, data_emissao,
        data_vencimento, valor, data_baixa, usuario_criacao, situacao_aprovacao)
VALUES (9001, 1, 1, 100, 10, 1, '9001', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, NULL, {USER}, 'N'),
       (9002, 1, 1, 100, 10, 1, '9002', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()) - 1, 100, NULL, {USER}, 'N'),
       (9003, 1, 1, 100, 10, 1, '9003', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()) - 1, 100, TRUNC(sysdate()) - 1, {USER}, 'A'),
       (9004, 1, 1, 100, 10, 1, '9004', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, TRUNC(sysdate()), {USER}, 'A'),
       (9005, 1, 1, 100, 13, 1, '9005', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, NULL, {USER}, 'N'),
       (9006, 1, 1, 100, 10, 1, '9006', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, NULL, 'OUTRO', 'N'),
       (9007, 2, 2, 100, 10, 1, '9007', 'D', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, NULL, {USER}, 'N');
)"));
    payables::registerTituloPagar();
}

void PayablesTest::TearDown()
{
    // The form goes before the connection its queries work on; clearing the pointer keeps a later
    // delete harmless.
    delete host;
    host = nullptr;
    database.reset();
    ScreenTest::TearDown();
}

// Replaces any earlier form, so pointers obtained from a previous call dangle afterwards. Only the
// companies query is opened here; titles are loaded by abre.
TF_Titulo_Pagar *PayablesTest::criaHost()
{
    delete host;
    host = dynamic_cast<TF_Titulo_Pagar *>(header::createTituloPagar(nullptr));
    host->empresas()->open();
    return host;
}

void PayablesTest::abre(double chave, const char *aberto, const char *liquidado,
                        const char *vencido)
{
    db::Query &q = *host->tituloPagar();
    // Closed first so that open runs the query again with the new parameters instead of keeping
    // the previous rows.
    q.close();
    q.paramByName(QStringLiteral("chave")).setValue(chave);
    q.paramByName(QStringLiteral("empresa")).setValue(0);
    q.paramByName(QStringLiteral("Usuario")).setValue(usuario);
    q.paramByName(QStringLiteral("aberto")).setValue(QString::fromLatin1(aberto));
    q.paramByName(QStringLiteral("liquidado")).setValue(QString::fromLatin1(liquidado));
    q.paramByName(QStringLiteral("vencido")).setValue(QString::fromLatin1(vencido));
    q.open();
}

QList<int> PayablesTest::chaves()
{
    QList<int> out;
    db::Query &q = *host->tituloPagar();
    for (int row = 0; row < q.rowCount(); ++row)
        out << q.valueAt(row, q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).index())
                   .toInt();
    // Sorting lets tests compare against a fixed list whatever row order the query returns;
    // duplicates are kept, so a title returned twice shows up.
    std::sort(out.begin(), out.end());
    return out;
}

void PayablesTest::novoTitulo()
{
    // The insert comes first because preencheTitulo writes to whichever record is current. Nothing
    // is posted here; saving is left to the test.
    host->tituloPagar()->insert();
    preencheTitulo();
}

void PayablesTest::preencheTitulo()
{
    db::Query &q = *host->tituloPagar();
    // Supplier 100 is seeded as active with an active entity, and a due date ten days ahead stays
    // under the 30 seeded in dias_vencimento_futuro_pagar.
    q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(100);
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
        .setValue(QStringLiteral("FORNECEDOR ATIVO"));
    q.fieldByName(QStringLiteral("DATA_VENCIMENTO"))
        .setValue(QDateTime(hoje().addDays(10), QTime(0, 0)));
    q.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))
        .setValue(QDateTime(hoje().addDays(10), QTime(0, 0)));
    q.fieldByName(QStringLiteral("VALOR")).setValue(100);
}

void PayablesTest::exec(const QString &sql)
{
    QString text = sql;
    // The replacement already carries its quotes, so SQL passed in must write {USER} bare.
    text.replace(QStringLiteral("{USER}"), db::Database::quoteLiteral(usuario));
    tests::adminExec(text, m_dbName);
}

QVariant PayablesTest::stored(const QString &sql)
{
    return database->value(sql);
}

// Reads the same clone from a separate session, so changes the fixture's own connection hasn't
// committed stay invisible; stored reads through that connection instead.
QVariant PayablesTest::emOutraSessaoValor(const QString &sql)
{
    return tests::valueInOtherSession(sql, m_dbName);
}

QDate PayablesTest::hoje()
{
    // Server date, matching the sysdate() used in the seed; the local date may be shifted by
    // WorkstationZone.
    return DataHoraServidor().date();
}

} // namespace payablestest
