#pragma once

#include <framework/filters/C_Filter.h>

namespace db {
class Database;
class Query;
} // namespace db
namespace ui {
class Edit;
class Label;
class MenuItem;
class PopupMenu;
} // namespace ui

/// Asks for a database user and password and proves them by opening a second connection with
/// them; the shared session keeps its user. Callers read conectou and current_user.
class TF_Login_Confirmacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Login_Confirmacao(QWidget *owner = nullptr);
    ~TF_Login_Confirmacao() override;

    ui::Label *Label1;
    ui::Label *Label2;
    ui::Label *Label3;
    ui::Edit *Usuario;
    ui::Edit *Senha;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Ok1;
    ui::MenuItem *Cancel1;
    db::Query *Query1;
    /// The second connection, made only from the shared connection's server and the typed
    /// credentials; dropped when the dialog closes.
    db::Database *Database_Login;

    bool conectou = false;
    QString current_user;
    int codigo_user = 0;

    void FormActivate();
    void FormShow();
    void FormClose();
    void UsuarioExit();
    void UsuarioKeyDown(int &key);
    void SenhaKeyDown(int &key);
    void B_OKClick() override;
    void B_CancelaClick() override;
    void BitBtn2Click();
};

extern TF_Login_Confirmacao *F_Login_Confirmacao;

/// Whether the user typed in F_Login_Confirmacao may take customer returns on a load list.
bool permiteClienteDevRomaneio();
