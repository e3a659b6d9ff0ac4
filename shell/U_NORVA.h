#pragma once

// The shared database routines every screen uses: configuration, company and user, server clock,
// one-value lookups, sequences, the audit row, IN-list staging, named SQL blocks and the session
// hand-over rows. Each routine opens its own query on the database "Data_Base".

#include <platform/db/params.h>

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <memory>
#include <optional>

class QWidget;

namespace db {
class Database;
class Query;
} // namespace db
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
namespace shell {
/// A column text written in the code itself, which BuscaValor sends as it stands (an expression
/// such as "'('||trim(Codigo_Empenho)||') '||trim(Descricao)", which the check of column texts
/// refuses). Only a string literal makes one: no value read or typed can reach it.
class ColunaDoCodigo
{
public:
    template <std::size_t N>
    consteval explicit ColunaDoCodigo(const char (&texto)[N]) : m_texto(texto)
    {}
    const char *texto() const { return m_texto; }

private:
    const char *m_texto;
};
} // namespace shell
/// BuscaValor with a column text of the code (the table and key column are checked as always).
QVariant BuscaValor(const QString &tabela, shell::ColunaDoCodigo campo, const QString &chave,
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

// --- Files, export, PDF and documents ---------------------------------------------------------

class QWidget;
namespace ui {
class GridTableView;
class ToolBar;
} // namespace ui

namespace shell {

/// A query of its own on "Data_Base" with sql (not opened), freed by the caller.
std::unique_ptr<db::Query> novaQuery(const QString &sql);
/// The session "Data_Base", for reads by kept statements of their own (no dataset).
/// @throw db::UsageError when there is none.
db::Database &baseDeDados();

/// Registration of COM servers and elevated starts exist only on the original platform: every
/// request is answered with "not applicable" and nothing is elevated.
class WindowsOnlyServices
{
public:
    virtual ~WindowsOnlyServices() = default;
    /// The answer given to every request.
    virtual QString notApplicable() const;
    /// Never starts anything; false.
    virtual bool runElevated(const QString &program, const QString &parameters);
};
WindowsOnlyServices &windowsOnlyServices();

/// The workstation name from the terminal client's name and the computer's name.
QString workstationName(const QString &clientName, const QString &computerName);

} // namespace shell

/// Asks for an XLSX file and writes every record of the view to it. A ".xls" name is refused
/// with "Extensão de arquivo não suportada!" (only XLSX is written).
void ExportaGridExcel(ui::GridTableView *grid);
/// Boleto printing is homologated for the account and collection species; warns when not.
bool VerificaHomologacaoBoleto(const QString &conta, double especie, double chaveConta);
/// The PDFs merged, in list order, into the temporary folder under nome; its path.
/// @throw shell::Error when nome has a folder part or a PDF cannot be read or written.
QString JuntaPDFs(const QStringList &arquivos, const QString &nome);
/// False when the file does not exist or the desktop refuses it.
bool AbreArquivo(const QString &caminho);
/// False when the file does not exist or the print queue refuses it.
bool ImprimeArquivo(const QString &caminho);
/// Not applicable here: with mostra, says so.
void InstalaPDFSplitMerge(bool mostra);
/// Not applicable here: with mostra, says so.
void RegistraDLL(const QString &, const QString &dll, bool registra, bool mostra);
/// Never elevates: false.
bool ExecutaComoAdministrador(const QString &programa, const QString &parametros);
/// The library loads (dlopen by name or path).
bool DLLDisponivel(const QString &nome);
/// Aborts silently (after the warning) when the user may not bill a CT-e.
void VerificaPermissaoFaturarCTe();
/// The ATIVA flag of the entity; 0 when there is no such entity.
int EntidadeAtiva(double id);
bool IntegracaoConfigurada(const QString &api, const QString &recurso);
/// The package's user text for a database error, else the text itself.
QString TraduzMensagemErro(const QString &texto);
/// Lays the bar's controls out by their Tag.
void OrganizaBotoesBarra(ui::ToolBar *barra);
/// Brings the control forward (its pages become active) and gives it the focus.
void FocaCampo(QWidget *controle);
/// The terminal client's name or the computer's name, in capitals.
QString NomeEstacao();
