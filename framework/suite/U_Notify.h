#pragma once

#include <framework/forms/C_Form5.h>

#include <QList>
#include <QVariant>

#include <functional>

#include <memory>
#include <vector>

class QTreeWidget;
class TAnexo;
class TEntidade;
class TNotificacoes;
namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class Bevel;
class DBLookupComboBox;
class Edit;
class GridTableView;
class Label;
class Memo;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace ui

/// The e-mail notification queue writer and the dialog that composes a notification for several
/// recipients (caption "Notificação"). The module sends nothing itself: another service of the
/// suite sends the queued rows.
class TF_Notify : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Notify(QWidget *owner = nullptr);
    ~TF_Notify() override;

    ui::SpeedButton *btnEnviar;
    ui::Label *lblRemetente;
    ui::DBLookupComboBox *cmbRemetente;
    ui::Label *lblAssunto;
    ui::Edit *edtAssunto;
    ui::SpeedButton *btnLocalizarAssunto;
    ui::Memo *meMensagens;
    ui::GridTableView *grdDestinatarioDBTableView1;
    ui::SpeedButton *btnEmailDestinatario;
    ui::SpeedButton *b_SelecionarTodos;
    ui::SpeedButton *b_DesmarcarTodos;
    ui::SpeedButton *b_InverterSelecao;
    ui::Panel *pnlAnexo;
    QTreeWidget *lvAnexos;
    ui::SpeedButton *btnAnexarArquivo;
    ui::SpeedButton *btnRemoverAnexo;

    db::Query *qryDestinatario;
    db::DataSource *dsDestinatario;
    db::Query *qryRemetente;
    db::DataSource *dsRemetente;
    db::Query *qryEntidade;
    db::Query *qryLocalizaEmailEntidade;

    double idProcesso = 0;
    double codigoEmpresa = 0;
    QString vTabela;
    QList<TNotificacoes *> listaNotificacoes;
    std::vector<std::shared_ptr<TAnexo>> listaAnexos;
    QList<std::shared_ptr<TEntidade>> ListaEntidades;
    TNotificacoes *notificacoes = nullptr;

    /// Queues every notification of the list; true only when all were written.
    bool notificar(const QList<TNotificacoes *> &pListaNotificacoes);
    void gerenciarNotificacoes(const QString &tabela,
                               const QList<std::shared_ptr<TEntidade>> &ListaEntidade,
                               bool vExibiListaAnexos, double vCodigoEmpresa,
                               double idTipoProcesso);
    bool adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade);
    void removerAnexo(const QString &arquivo);
    QString getTamanhoArquivoFormatado(const QString &Caminho) const;
    bool validarListaDeEmail(const QList<TNotificacoes *> &pListaNotificacoes);
    void gravarEmailsEntidade(const QList<TNotificacoes *> &lista);
    bool existeDestinatarioSelecionado();
    void alimentarListaNotificacoes();
    void alimentarGridDestinatario(const QList<std::shared_ptr<TEntidade>> &ListaEntidade);

    /// The base creation, the shared lookup when there is none yet, the grid's style sheet.
    void FormCreate() override;
    void FormShow() override;
    void btnEnviarClick();
    /// Picks a stored text of the process: its subject replaces the subject, its text is
    /// appended to the message.
    void btnLocalizarAssuntoClick();
    /// Picks another address of the current recipient's entity and appends it to the row's.
    void btnEmailDestinatarioClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void btnAnexarArquivoClick();
    void btnRemoverAnexoClick();
    void lvAnexosDblClick();

private:
    /// The e-mail type of the process: "FI" for 1, "CP" for 2, else "PE" (when storing).
    QString tipoEmailProcesso() const;
    /// Posts a pending edit of the recipient list.
    void postaDestinatario();
    void marcaDestinatarios(const std::function<int(int)> &novoValor);
    void mostraAnexo(const TAnexo &anexo);
    void liberaListaNotificacoes();
};
