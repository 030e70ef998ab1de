#include "framework/global_form5.h"

#include "platform/ui/align_layout.h"
#include "platform/ui/design.h"
#include "platform/ui/panel.h"
#include "platform/ui/tool_bar.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : ui::Form(owner)
{
    setBorder(ui::BorderStyle::Single, true, true);
    setCaption(QStringLiteral("<Inserir um Título>"));
    setFont(ui::designFont(11));
    setFontColor(Qt::white);

    Panel_ToolBar = add<ui::Panel>(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setBevel(ui::BevelKind::None);
    Panel_ToolBar->setColor(Qt::white);
    ui::align(Panel_ToolBar, ui::Align::Top, 37);

    Panel_TopToolBar = add<ui::Panel>(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setBevel(ui::BevelKind::None);
    Panel_TopToolBar->setColor(Qt::white);
    ui::align(Panel_TopToolBar, ui::Align::Top, 5);

    ToolBar1 = add<ui::ToolBar>(QStringLiteral("ToolBar1"), Panel_ToolBar);
    ToolBar1->setColor(Qt::white);
    ui::align(ToolBar1, ui::Align::Top, 30);

    Panel_Separator_1 = add<ui::Panel>(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setBevel(ui::BevelKind::None);
    Panel_Separator_1->setColor(Qt::white);
    Panel_Separator_1->setFixedSize(ui::scaled(1), ui::scaled(26));
    ToolBar1->addControl(Panel_Separator_1);

    Bevel_Panel = add<ui::Bevel>(QStringLiteral("Bevel_Panel"), Panel_ToolBar);
    ui::align(Bevel_Panel, ui::Align::Bottom, 3);

    setClientSize(398, 210);
}

void TF_Global_Form5::setFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}
