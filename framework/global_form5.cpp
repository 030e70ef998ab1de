/*
 * Builds the plain-window template: a single-border form with a placeholder caption, the design
 * font and white text, whose tool-bar strip holds one white 1 by 26 panel as a separator.
 */
#include "framework/global_form5.h"

#include "framework/tool_bar_strip.h"
#include "platform/ui/design.h"
#include "platform/ui/panel.h"
#include "platform/ui/tool_bar.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : ui::Form(owner)
{
    setBorder(ui::BorderStyle::Single, true, true);
    setCaption(QStringLiteral("<Inserir um Título>"));
    setFont(ui::designFont(11));
    setFontColor(Qt::white);

    const morva::framework::ToolBarStrip strip =
        morva::framework::addToolBarStrip(*this, nullptr, [this](ui::ToolBar* bar) {
            Panel_Separator_1 = add<ui::Panel>(QStringLiteral("Panel_Separator_1"));
            Panel_Separator_1->setBevel(ui::BevelKind::None);
            Panel_Separator_1->setColor(Qt::white);
            Panel_Separator_1->setFixedSize(ui::scaled(1), ui::scaled(26));
            bar->addControl(Panel_Separator_1);
        });
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;

    setClientSize(398, 210);
}

void TF_Global_Form5::setFontColor(const QColor& color)
{
    // Only the WindowText role changes, so window texts take the colour while the palette's other
    // roles stay as they were.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}
