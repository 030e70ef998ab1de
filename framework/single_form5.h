#pragma once
// TF_Single_Form5: the plain window. Adds the close button B_Sair, Esc through PopupMenu3's
// Sair1 (a click of B_Sair, so a screen's own B_SairClick runs for both), and Enter moving to
// the next control (except in a data grid, where it moves to the next column, and in a memo).
#include "framework/global_form5.h"
#include "platform/ui/fwd.h"

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr);

    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu3;
    ui::MenuItem* Sair1;

    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormDestroy(QObject* Sender);
};
