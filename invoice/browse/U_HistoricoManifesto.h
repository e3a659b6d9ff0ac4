#pragma once

// The manifest history of one access key: every event sent for it, newest first, with the web
// service's reply of the chosen one. "&Sincronizar" reads the history of the same key again.

#include <framework/forms/C_DetailGrid5.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBMemo;
class GridTableView;
class Label;
class Panel;
} // namespace ui

class TF_HistoricoManifesto : public TF_DetailGrid5
{
    Q_OBJECT

public:
    explicit TF_HistoricoManifesto(QWidget *owner = nullptr);
    ~TF_HistoricoManifesto() override;

    /// The key's events with `descr_evento`, newest `data_evento` first (`:chave`).
    db::Query *Q_Historico;
    db::DataSource *DS_Historico;
    ui::GridTableView *view_Historico;
    ui::Panel *pnRetorno;
    ui::Label *lbRetorno;
    ui::DBMemo *mmRetorno;
    QString chave;
    QString sEspecie;
    QString empresa;

    /// Reads the history of the same key again.
    void B_GravaClick();
};

extern TF_HistoricoManifesto *F_HistoricoManifesto;
