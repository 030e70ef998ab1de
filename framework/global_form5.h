#pragma once
// TF_Global_Form5: the root template of the plain windows, a form with a white tool-bar strip
// across its top and nothing else.
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Panel* Panel_Separator_1;
    ui::Bevel* Bevel_Panel;

protected:
    // The colour of the form's texts (white in this template).
    void setFontColor(const QColor& color);
};
