/*
 * Checks a typed user and password by logging in on a separate connection, then reports the
 * outcome through conectou and current_user. Enter in the password field and the OK button both
 * end in B_OKClick, which makes the attempt and closes the dialog only on success. The cancel
 * paths set conectou to false before closing. The second connection serves as proof only: closing
 * the form drops it. permiteClienteDevRomaneio reads the user field of the global dialog, so it
 * depends on that instance still existing.
 */
#include <framework/suite/U_Login_Confirmacao.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <shell/U_NORVA.h>

TF_Login_Confirmacao *F_Login_Confirmacao = nullptr;

namespace {

// The characters are overwritten first, because clear() alone drops the buffer without blanking
// it.
void esquece(QString &texto)
{
    texto.fill(QChar(u'\0'));
    texto.clear();
}

} // namespace

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget *owner)
    : TFilter(owner, QStringLiteral("F_Login_Confirmacao"))
{
    setCaption(QStringLiteral("Login"));
    resize(300, 170);
    Label1 = new ui::Label(this, QStringLiteral("Label1"),
                           QStringLiteral("Digite o nome do usuário e a senha"));
    Label1->setGeometry(16, 56, 260, 16);
    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Usuário"));
    Label2->setGeometry(16, 84, 60, 16);
    Usuario = new ui::Edit(this, QStringLiteral("Usuario"));
    Usuario->setGeometry(80, 80, 180, 21);
    Usuario->setCharCase(ui::Edit::CharCase::Upper);
    Label3 = new ui::Label(this, QStringLiteral("Label3"), QStringLiteral("Senha"));
    Label3->setGeometry(16, 116, 60, 16);
    Senha = new ui::Edit(this, QStringLiteral("Senha"));
    Senha->setGeometry(80, 112, 180, 21);
    Senha->setCharCase(ui::Edit::CharCase::Lower);
    Senha->setEchoMode(QLineEdit::Password);
    Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"

    // Not the form's menu: its Enter item would take the Enter that the password field needs.
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Ok1 = PopupMenu1->addItem(QStringLiteral("Ok1"), QStringLiteral("Ok"),
                              QKeySequence(Qt::Key_Return));
    Cancel1 = PopupMenu1->addItem(QStringLiteral("Cancel1"), QStringLiteral("Cancel"),
                                  QKeySequence(Qt::Key_Escape));
    Cancel1->onClick = [this] { BitBtn2Click(); };

    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setSql(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));
    // Has a database name of its own, so looking up "Data_Base" still finds the shared session and
    // a login here does not touch it.
    Database_Login = new db::Database(this);
    Database_Login->setObjectName(QStringLiteral("Database_Login"));
    Database_Login->setDatabaseName(QStringLiteral("Database_Senha"));

    onActivate = [this] { FormActivate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *, ui::CloseAction &) { FormClose(); };
    onKeyPress = [](QObject *, QChar &) {};
    Usuario->onExit = [this] { UsuarioExit(); };
    Usuario->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        UsuarioKeyDown(key);
    };
    Senha->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) { SenhaKeyDown(key); };
}

TF_Login_Confirmacao::~TF_Login_Confirmacao()
{
    // Resets the global only if it still points to this instance, so destroying an older dialog
    // does not wipe the pointer to a newer one.
    if (F_Login_Confirmacao == this)
        F_Login_Confirmacao = nullptr;
}

void TF_Login_Confirmacao::FormActivate()
{
    Usuario->setText(UsuarioAtual());
}

void TF_Login_Confirmacao::FormShow()
{
    Query1->close();
    Query1->open();
}

void TF_Login_Confirmacao::FormClose()
{
    Database_Login->close();
}

void TF_Login_Confirmacao::UsuarioExit()
{
    Usuario->setText(Usuario->text().toUpper());
}

void TF_Login_Confirmacao::UsuarioKeyDown(int &key)
{
    if (key == Qt::Key_Escape)
        B_Cancela->click();
}

void TF_Login_Confirmacao::SenhaKeyDown(int &key)
{
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter, so both are tested.
    // Clicking the button keeps a single path for keyboard and mouse.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OK->click();
    else if (key == Qt::Key_Escape)
        B_Cancela->click();
}

void TF_Login_Confirmacao::B_OKClick()
{
    QString usuario = Usuario->text().trimmed();
    QString senha = Senha->text();
    // Emptied before the attempt, so the password is gone from the field whatever the outcome, and
    // a retry starts blank.
    Senha->clear();
    try {
        if (!Query1->isActive())
            Query1->open();
        // Drops the connection of an earlier attempt. Otherwise the isConnected test below could
        // report that one as the success of this attempt.
        Database_Login->close();
        // Only the shared connection's server and what was typed: with an empty user or
        // password libpq would fall back to the workstation's own login or password file.
        if (!usuario.isEmpty() && !senha.isEmpty()) {
            const db::Database *shared = db::Database::byName(QStringLiteral("Data_Base"));
            const QString servidor =
                shared ? shared->param(QStringLiteral("SERVER NAME")) : QString();
            // Login roles are the user names in the server's letter case (unquoted: lower).
            Database_Login->login(servidor, usuario.toLower(), senha);
        }
    } catch (...) {
        // Every failure of the attempt is the one message below.
    }
    esquece(senha);
    // The connection state decides, not the absence of an exception: empty input skips the login
    // without throwing and must still count as a failure.
    if (Database_Login->isConnected()) {
        // Set before close(), which runs FormClose and drops the connection. The name is stored as
        // it stands in the field, while the login used its trimmed lower-case form.
        current_user = Usuario->text();
        conectou = true;
        close();
        return;
    }
    conectou = false;
    ui::showError(QStringLiteral("Senha e usuário não combinam !"));
    Senha->setFocus();
}

void TF_Login_Confirmacao::B_CancelaClick()
{
    TFilter::B_CancelaClick();
    conectou = false;
    close();
}

void TF_Login_Confirmacao::BitBtn2Click()
{
    conectou = false;
    close();
}

// True only if a row is found for the name and its column equals 1. Without a dialog the name
// searched for is empty. USERNAME is compared as typed, with no trimming or change of case.
bool permiteClienteDevRomaneio()
{
    db::Query q;
    q.setSql(QStringLiteral("SELECT PERMITE_CLIENTE_DEV_ROMANEIO FROM NORVA_RH.FUNCIONARIO "
                            "WHERE USERNAME = :USUARIO"));
    q.paramByName(QStringLiteral("USUARIO"))
        .setAsString(F_Login_Confirmacao ? F_Login_Confirmacao->Usuario->text() : QString());
    q.open();
    return !q.isEmpty() &&
           q.fieldByName(QStringLiteral("PERMITE_CLIENTE_DEV_ROMANEIO")).asFloat() == 1;
}
