#pragma once

#include <platform/ui/button.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/lang.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>

#include <QStringList>

/// A small form of the kind the system builds: tool bar with speed buttons, a pop-up menu whose
/// items click them, two edits, a memo, an OK button and its translations. Enter moves to the
/// next control except in the memo.
class TF_Demo : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Demo(QWidget *owner = nullptr);

    ui::Panel *Panel_ToolBar;
    ui::ToolBar *ToolBar1;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Grava;
    ui::ToolButton *ToolButton1;
    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Novo1;
    ui::MenuItem *Grava1;
    ui::MenuItem *N1;
    ui::MenuItem *Sair1;
    ui::Edit *Edit1;
    ui::Edit *Edit2;
    ui::Memo *Memo1;
    ui::Button *B_OK;
    ui::Lang *siLang_F_Demo;

    QStringList log; // what the handlers did, in order
};
