#pragma once
// TF_Preview: the full-screen report viewer. Execute attaches a report to ppViewer1 and shows
// the window modally; the pages are generated when the window opens (on the page box's first
// focus, or right after the show when another control took the focus first). The page box
// answers Enter (go to the typed page), the arrows (scroll one step), Page Up/Down (ten steps,
// crossing to the neighbouring page at the top or bottom) and Home/End (top or bottom; with
// Ctrl, first or last page).
#include "platform/ui/form.h"
#include "platform/report/viewer.h"
#include "platform/ui/fwd.h"

class QComboBox;
class TNumEdit;

class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr);

    // Shows the report (not owned) modally.
    void Execute(report::Report* Report);
    // The zoom-list entry the window opens with (0, page width, unless a caller asks).
    void setInitialZoomItem(int index) { m_initialZoom = index; }

    ui::ToolBar* ToolBar1;
    ui::SpeedButton* B_Sair;
    ui::SpeedButton* B_Imprime;
    ui::Panel* Panel2;
    ui::Label* Label2;
    ui::SpeedButton* SpeedButton3;
    ui::SpeedButton* SpeedButton4;
    TNumEdit* NumEdit1;
    ui::SpeedButton* SpeedButton5;
    ui::SpeedButton* SpeedButton6;
    ui::Panel* Panel3;
    ui::Label* Label3;
    QComboBox* AdrockComboBox1;
    report::Viewer* ppViewer1;
    ui::Panel* Panel1;
    ui::Label* L_Status;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Imprime1;
    ui::MenuItem* Irparapgina1;
    ui::MenuItem* Zoom1;
    ui::MenuItem* Sair1;

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);

    bool executed() const { return Executed; }

private:
    void generate();

    bool Executed = false;
    int m_initialZoom = 0;
};
