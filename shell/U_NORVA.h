#pragma once

// The shared database routines every screen uses: configuration, company and user, server clock,
// one-value lookups, sequences, the audit row, IN-list staging, named SQL blocks and the session
// hand-over rows. Each routine opens its own query on the database "Data_Base".

#include <platform/db/params.h>

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QWidget;

namespace db {
class Query;
}
namespace ui {
class DBEdit;
}

/// Set by the browse bases when a browse is created; the audit row is written only when set.
extern bool LogAuditoriaAtivo;

QVariant LeConfiguracao(const QString &coluna);
QVariant EmpresaAtual();
QString UsuarioAtual();
int CodigoUsuarioAtual();
QDateTime DataHoraServidor();
QString NomeEmpresa(double codigo);
/// The company's logo; nothing when it has none or it cannot be read.
std::optional<QImage> LogotipoEmpresa();
QString RamoAtividadeEmpresa(double codigo);
QString NomeInstalacao();
QVariant BuscaValor(const QString &tabela, const QString &campo, const QString &chave,
                    const QVariant &valor, const QString &filtro = QString());
/// One parameter per column of the first row (text values, empty for NULL); nothing when no row.
std::unique_ptr<db::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &chave, const QVariant &valor,
                                          const QString &filtro = QString());
QVariant BuscaOperacaoSTDief(const QString &tipos, double valorImposto, double cfop);
double ProximoSequencial(const QString &nome);
void GravaLogAuditoria(QString &log, const QString &acao, const QString &form);
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const QVariant &valor);
void AlternaBlocosSQL(db::Query &query, const QStringList &blocos, bool ligar);
void SubstituiTextoSQL(db::Query &query, const QString &antigo, const QString &novo);
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo);
/// A new query on "Data_Base" with sql, opened; owned by the caller (also stored in query).
db::Query *AbreQuery(db::Query *&query, const QString &sql);
void ReabreMantendoPosicao(db::Query &query, const QString &campo);
bool RegistroAlterado(const db::Query *query);
bool VerificaPermissao(const QString &acao, const QString &form);
// Enabling the input controls of a container, by the original control classes.
void HabilitaControles(QWidget *container, bool habilitar);
void HabilitaControlesComCor(QWidget *container, int habilitar);
void HabilitaCampoComCor(QWidget *campo, int habilitar);
void HabilitaCampo(QWidget *campo, bool habilitar);
/// Flag 1 enables the edit, -1 asks the tax situation whether it defers, anything else disables
/// it and zeroes its field.
void HabilitaCampoDiferimento(const QString &situacao, ui::DBEdit *campo, int habilitar);

/// The hand-over rows of the host as NAME=VALUE lines; the rows are deleted and committed.
QString LeParametrosSessao();

namespace shell {
/// Refuses (db::UsageError) a name that is not an identifier: letters, digits, '_' and at most
/// one '.'; with allowList, several such names separated by ',' and blanks.
QString checkedIdentifier(const QString &name, bool allowList = false);
} // namespace shell
