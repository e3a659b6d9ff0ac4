#pragma once

#include <framework/forms/C_Global_Form.h>

namespace ui {
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

/// The single-window base (generation 2): sizeable, key preview on, B_Sair and the pop-up menu
/// with Esc. Enter moves to the next control, in a memo too.
///
/// The handlers are virtual: a derived form overrides one and calls the base first where it
/// extends it. A derived form that overrides FormDestroy calls runDestroy() in its destructor.
class TF_Single_Form : public TF_Global_Form
{
    Q_OBJECT

public:
    explicit TF_Single_Form(QWidget *owner = nullptr,
                            const QString &name = QStringLiteral("F_Single_Form"));
    ~TF_Single_Form() override;

    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu3;
    ui::MenuItem *Sair1;

    /// The inherited close, then close.
    void B_SairClick() override;
    /// Lets the application process pending messages.
    virtual void FormCreate();
    virtual void FormKeyPress(QObject *sender, QChar &key);
    virtual void Sair1Click();
    virtual void FormShow();
    virtual void FormDestroy();
};
