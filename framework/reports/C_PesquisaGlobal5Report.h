#pragma once

#include <framework/lookups/pesquisaglobalbase.h>

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class UpdateSql;
}
namespace ui {
class CheckBox;
class GridColumn;
class GridTableView;
class Panel;
class SpeedButton;
} // namespace ui

/// The parameters of the multi-select lookup; they return to these defaults after every use.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    /// Values bound to the parameters of Sql (set before every open and search).
    db::Binds Parametros;
};

/// The lookup over a grid with an active-flag filter and, when asked, several chosen rows.
class TF_PesquisaGlobal5Report : public framework::PesquisaGlobalBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner);

    /// The chosen values as texts; nothing on Cancel. A failure goes to the application's error
    /// handler and also gives nothing.
    std::optional<QStringList> Open();

    void FormCreate();
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    ui::Panel *pnlAtivo;
    ui::CheckBox *chkAtivos;
    ui::CheckBox *chkInativos;
    ui::Panel *pnlMultiplasSelecao;
    ui::SpeedButton *b_SelecionarTodos;
    ui::SpeedButton *b_DesmarcarTodos;
    ui::SpeedButton *b_InverterSelecao;
    ui::Panel *cxGrid1;
    ui::GridTableView *cxGrid1DBTableView1;
    ui::GridColumn *grdColunSelecionado;
    QList<ui::GridColumn *> colunas; ///< cxGrid1DBTableView1Column2 .. Column10
    ui::GridColumn *grdAtivo;
    db::UpdateSql *UPD_Query;

    TParametrosPesquisa parametrosPesquisa;

private:
    void resetaParametros();
    void abreBase();
    /// Drops the marks (cache only) and closes the query.
    void fecha();
    void ligaColunas();
    /// With three search columns or fewer the shown columns share the list's width, each in
    /// proportion to its widest value and never narrower than it.
    void divideLargura();
    bool m_divideLargura = false;
    QStringList resultado() const;
    /// Sets SEL of every row by marca (the old value in, the new out).
    void marcaTodas(const std::function<int(int)> &marca);

    bool m_buscando = false;
};

/// The shared instance, created when the library loads.
extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
