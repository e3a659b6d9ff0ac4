/*
 * Builds a small form in its constructor: a tool bar on a top panel, a popup menu, two edits, a
 * memo, an OK button and a table of translations. Controls come first and handlers last, since the
 * handlers use the members created before them. Menu items act by clicking the matching button, so
 * a command has one handler whichever way it is started, and the novo and grava buttons leave
 * their names in log.
 */
#include "demoform.h"

TF_Demo::TF_Demo(QWidget *owner) : ui::Form(owner, QStringLiteral("F_Demo"))
{
    setCaption(QStringLiteral("Demonstração"));
    resize(400, 300);
    // Goes with the onKeyPress handler at the end, which acts on keys typed while a child control
    // is active.
    setKeyPreview(true);

    Panel_ToolBar = new ui::Panel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setHeight(37);
    Panel_ToolBar->setColor(ui::clWhite);
    Panel_ToolBar->setAlign(ui::Align::Top);
    ToolBar1 = new ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    // Gives the speed buttons their common look. Names are plain ASCII, while captions and hints
    // are read as UTF-8 so that they may hold accents.
    auto speedButton = [this](const char *name, const char *caption, const char *hint) {
        auto *b =
            new ui::SpeedButton(ToolBar1, QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setHint(QString::fromUtf8(hint));
        b->setFontBold(true);
        b->setFontColor(ui::clNavy);
        return b;
    };
    B_Novo = speedButton("B_Novo", "&Novo", "Grava e insere um novo registro");
    B_Grava = speedButton("B_Grava", "&Grava", "Grava e fecha a tela");
    ToolButton1 = new ui::ToolButton(ToolBar1, QStringLiteral("ToolButton1"));
    B_Sair = speedButton("B_Sair", "&Sair", "Fechar a tela");

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S));
    // A caption of "-" makes a separator line by VCL convention, so this item gets no handler.
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);

    Edit1 = new ui::Edit(this, QStringLiteral("Edit1"));
    Edit1->setBounds(10, 50, 120, 22);
    Edit2 = new ui::Edit(this, QStringLiteral("Edit2"));
    Edit2->setBounds(10, 80, 120, 22);
    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(10, 110, 200, 80);
    B_OK = new ui::Button(this, QStringLiteral("B_OK"), QStringLiteral("OK"));
    B_OK->setBounds(10, 200, 75, 25);
    B_OK->setModalResult(ui::ModalResult::Ok);

    siLang_F_Demo = new ui::Lang(this, QStringLiteral("siLang_F_Demo"));
    // The texts of each entry follow one order, Portuguese, Spanish, English, and a new entry must
    // keep it.
    siLang_F_Demo->addString(QStringLiteral("IDS_0"), {QStringLiteral("Deseja excluir registro?"),
                                                       QStringLiteral("Desea borrar el registro?"),
                                                       QStringLiteral("Do you delete record?")});
    // The entry finds its control by object name, so renaming B_Sair means changing this string
    // too.
    siLang_F_Demo->addProperty(
        QStringLiteral("B_Sair"), QStringLiteral("Caption"),
        {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("&Exit")});
    siLang_F_Demo->addProperty(QStringLiteral("F_Demo"), QStringLiteral("Caption"),
                               {QStringLiteral("Demonstração"), QStringLiteral("Demostración"),
                                QStringLiteral("Demonstration")});

    B_Novo->onClick = [this] { log << QStringLiteral("B_Novo"); };
    B_Grava->onClick = [this] { log << QStringLiteral("B_Grava"); };
    B_Sair->onClick = [this] { close(); };
    Novo1->onClick = [this] { B_Novo->click(); };
    Grava1->onClick = [this] { B_Grava->click(); };
    Sair1->onClick = [this] { B_Sair->click(); };

    // The key comes by reference: setting it to a null character swallows the Enter, and the focus
    // moves on instead. Memo1 is left out so that Enter still starts a new line there.
    onKeyPress = [this](QObject *, QChar &key) {
        if (key == QLatin1Char('\r') && activeControl() != Memo1) {
            key = QChar();
            selectNext();
        }
    };
}
