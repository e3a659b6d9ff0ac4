#pragma once

#include <platform/ui/form.h>

namespace report {
class PreviewView;
class Report;
enum class ZoomMode;
} // namespace report

namespace ui {
class ComboBox;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
class ToolButton;
} // namespace ui

class TNumEdit;

/// The preview window of reports: the rendered pages in a viewer, a tool bar to close, print,
/// page through and zoom, a page box, and a status line.
class TF_Preview : public ui::Form
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *owner = nullptr);

    /// Renders the report into the viewer and shows the window modally.
    /// @throw what the report's rendering throws (the window is not shown then).
    void Execute(report::Report *Report);

    report::PreviewView *ppViewer1;
    ui::Panel *Panel1;
    ui::Label *L_Status;
    ui::ToolBar *ToolBar1;
    ui::SpeedButton *B_Sair;
    ui::SpeedButton *B_Imprime;
    ui::ToolButton *ToolButton1;
    ui::Label *Label1;
    ui::SpeedButton *SpeedButton3;
    ui::SpeedButton *SpeedButton4;
    ui::SpeedButton *SpeedButton5;
    ui::SpeedButton *SpeedButton6;
    TNumEdit *NumEdit1;
    ui::Label *Label2;
    ui::ComboBox *AdrockComboBox1;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Imprime1;
    ui::MenuItem *Irparapgina1;
    ui::MenuItem *Zoom1;
    ui::MenuItem *Sair1;

    void FormShow();
    void B_ImprimeClick();
    void B_SairClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ppViewer1StatusChange();
    void ppViewer1PageChange();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void AdrockComboBox1Change();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

    /// The report has been rendered for page navigation since the window was shown.
    bool executed() const { return Executed; }

private:
    report::Report *m_report = nullptr;
    bool Executed = false;
};

extern TF_Preview *F_Preview;
