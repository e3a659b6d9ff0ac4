#pragma once

// The category of a document and what its exit decides (party side, numbering, model, species and
// series, tabs and groups), and the other document fields: model, series, access key, currency,
// rural property, freight cities.

#include <invoice/header/context/headerbase.h>

#include <QDateTime>
#include <QVariant>

class QObject;
namespace db {
class Query;
}
namespace ui {
class DBDateEdit;
class DBEdit;
} // namespace ui

namespace header {

/// The new financial return applies: its configured start (`INICIO_NOVA_DEV_FINANCEIRA`) is set
/// and the entry is on or after it. The header and the import's mapping form ask the same.
bool novaDevolucaoFinanceiraAtiva(const QVariant &inicio, const QDateTime &entrada);

class CategoryRoom : public virtual HeaderBase
{
public:
    /// The category's complement flag (NOTA_COMPLEMENTO of the row holds the origin's number).
    int vCategoriaNotaComplemento = 0;
    /// Whether the tax-authority query of the typed key is offered (a new document of a company
    /// that checks keys).
    bool vConsultaChaveVisivel = false;
    void b_categoriaClick();
    void DBEdit28Exit(QObject *Sender) override;
    void configuraAbaTransporte() override;
    void DBEdtModeloDocumentoExit();
    /// The model lookup (the classic layout's button): the chosen code passes the model's exit.
    void B_ModeloDocumentoClick();
    void DBEdit3Exit();
    void DBEdit_ChaveAcessoNFeExit() override;
    void DBEdit31Exit() override;
    void DBEdit32Exit();
    void DBEdit19Exit();
    void DBEdit22Exit();
    void b_propriedadeClick();
    void b_NF_OrigemClick();
    /// The city lookup of a freight edit (DBEdit19 origin, DBEdit22 destination).
    void cidadeFreteClick(ui::DBEdit *edit);
    void ExibeChaveAcesso() override;
    bool consultaChaveSefazAtiva();
    /// The classic header's name of the same question.
    bool consultaSefazHabilitada() { return consultaChaveSefazAtiva(); }
    void exibeConsultaSefaz() override;
    bool novaDevolucaoFinanceira();
    /// Both headers' category edit and its lookup button (F3 clicks it while it is enabled).
    void wireCategoriaEdit();
    /// Both headers' model, series and freight-city edits, their lookups, and the category's
    /// transport defaults' parameter.
    void wireDocumentoTransporte();
    /// The category's transport defaults are read for the row's category.
    void Q_ModalidadeTransporteBeforeOpen(db::Query &q);

    // The document's dates.
    /// Entering the entry date: while the category asks for return reports, refused (read-only,
    /// after the warning) when the document has reports and is printed; editable otherwise.
    void DBDateEdit1Enter();
    /// The same for the emission date.
    void dbDataEmissaoEnter();
    /// Leaving the entry date or closing its calendar: "Regra Financeira" shows from the new
    /// financial return's start.
    void DBDateEdit1Exit();

private:
    /// The model exit's last step: the key edit, the check panel, and a new check of a typed key
    /// while the check is offered.
    void chaveDoModelo(const QString &modelo);

    void dataComBoletim(ui::DBDateEdit *data, const QString &recusa);

    /// The document itself holds its payables' buttons: a reception's origin or a new document
    /// under the cost system.
    bool titulosPresos();

    void bloqueiaTransporte();
    void liberaTransporte();
    /// Both modality panels free, their boxes in the window colour.
    void liberaModalidades();
    /// The text code of the modality id; the id as text when no modality has it.
    QVariant codigoModalidade(const QVariant &id);
};

} // namespace header
