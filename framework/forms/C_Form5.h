#pragma once

#include <framework/forms/C_Global_Form5.h>

namespace ui {
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

/// The single-window base (generation 5): sizeable, key preview on, B_Sair and the pop-up menu
/// with Esc. Enter moves to the next control; in a memo it starts a new line.
///
/// The handlers are virtual: a derived form overrides one and calls the base first where it
/// extends it. A derived form that overrides FormDestroy calls runDestroy() in its destructor.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *owner = nullptr,
                             const QString &name = QStringLiteral("F_Single_Form5"));
    ~TF_Single_Form5() override;

    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu3;
    ui::MenuItem *Sair1;

    /// Closes the form.
    void B_SairClick() override;
    /// Lets the application process pending messages.
    virtual void FormCreate();
    virtual void FormKeyPress(QObject *sender, QChar &key);
    virtual void Sair1Click();
    virtual void FormShow();
    virtual void FormDestroy();
};
