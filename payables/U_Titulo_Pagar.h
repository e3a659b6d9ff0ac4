#pragma once

// "Título a Pagar": the payables host form. Never shown: the header editors create it around one
// payables action, open its title query, insert or change a title through it and its title
// editor, and release it. Every rule of the payable-title row runs in the events of Q_TituloPagar,
// whoever inserts, edits or posts it.

#include <framework/forms/C_EntryGrid2.h>
#include <invoice/header/context/services/titulopagarhost.h>

#include <QDate>
#include <QString>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CheckBox;
class DBLookupComboBox;
} // namespace ui
namespace header {
class HeaderContext;
}

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar : public TF_EntryGrid2, public header::TituloPagarHost
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar() override;

    db::Query *Q_TituloPagar;
    db::UpdateSql *UpdateSQL1;
    db::DataSource *DS_TituloPagar;
    db::Query *Q_Empresa;
    db::DataSource *DSEmpresa;
    db::Query *Q_BloqueiaAlteracaoTitulo;
    db::Query *Q_Ocorrencias;
    db::Query *Q_ValidaEmpresa;
    ui::DBLookupComboBox *Combo_Empresa;
    ui::CheckBox *CheckBox1; // "Abertos"
    ui::CheckBox *CheckBox2; // "Liquidados"
    ui::CheckBox *CheckBox3; // "Vencidos"
    ui::CheckBox *CheckBox4; // "PagFor"
    /// Set while the title editor saves a title for its payment modalities' uncovered value.
    bool v_atualiza_modalidade = false;

    /// The base creation, the title editor, MainTable and the design SQL, the change lock of the
    /// current company.
    void FormCreate() override;
    /// The base destruction (closes MainTable), then the title editor.
    void FormDestroy() override;
    /// Opens the title query from the search settings.
    void B_PesquisaClick();
    /// Puts the current title into the editor: in edit when it has no approval rows or its
    /// company allows changing such titles, else shown without edit.
    void B_AlteraClick() override;

    /// The user sees only the titles he created.
    bool RestringeTitulosUsuario();
    /// A new row of origin "D" while the issue-date window is in force.
    bool habilitarDataEmissao(db::Query *DataSet);
    /// The window N of the issue date of a new other-expenses title; 0 when none.
    qint16 DiasEmissaoTituloAvulso();
    /// The issue-date window check; true when no check applies or the date passes.
    bool ValidaDataEmissao(db::Query *DataSet);
    /// TIPO_DESCONTO from the displayed kind.
    void AjustaTipoDesconto();

    void Q_TituloPagarBeforeOpen(db::Query &DataSet);
    void Q_TituloPagarAfterOpen(db::Query &DataSet);
    void Q_TituloPagarAfterInsert(db::Query &DataSet);
    void Q_TituloPagarBeforePost(db::Query &DataSet);
    void Q_TituloPagarAfterPost(db::Query &DataSet);
    void Q_TituloPagarAfterEdit(db::Query &DataSet);

    // header::TituloPagarHost
    TF_EntryGrid2 *form() override { return this; }
    db::Query *tituloPagar() override { return Q_TituloPagar; }
    db::Query *empresas() override { return Q_Empresa; }
    header::TituloPagarDetalheServices *detalhe() override;
    ui::SpeedButton *botaoAltera() override { return B_Altera; }
    void aposAplicar() override;

    /// Whether a post left the cost distribution to be regenerated after the apply.
    bool regeneracaoPendente() const { return m_regeneracaoPendente; }

private:
    /// The invoice values of a header editor into the new row.
    void valoresDaNota(header::HeaderContext &cabecalho);
    /// The editor's origin buttons after an edit or a post.
    void ajustaOrigens();
    /// The server's date without time.
    QDate hoje();

    bool m_regeneracaoPendente = false;
};

extern TF_Titulo_Pagar *F_Titulo_Pagar;
