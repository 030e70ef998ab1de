/*
 * Builds the white tool-bar strip. A top-aligned outer panel holds a thin spacer panel, the tool
 * bar and a bottom rule, and each is added as a component of the form. addToolButton creates a
 * named button of the form and appends it to a bar.
 */
#include "framework/tool_bar_strip.h"

#include "platform/ui/align_layout.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

namespace morva::framework {

ToolBarStrip addToolBarStrip(ui::Form& form, QWidget* parent,
                             const std::function<void(ui::ToolBar*)>& fillToolBar)
{
    ToolBarStrip s;
    // A null parent places the strip directly on the form.
    s.Panel_ToolBar = form.add<ui::Panel>(QStringLiteral("Panel_ToolBar"), parent ? parent : &form);
    s.Panel_ToolBar->setBevel(ui::BevelKind::None);
    s.Panel_ToolBar->setColor(Qt::white);
    // The height given with the alignment is the strip's fixed height; the children stack inside
    // it top to bottom.
    ui::align(s.Panel_ToolBar, ui::Align::Top, 37);

    s.Panel_TopToolBar = form.add<ui::Panel>(QStringLiteral("Panel_TopToolBar"), s.Panel_ToolBar);
    s.Panel_TopToolBar->setBevel(ui::BevelKind::None);
    s.Panel_TopToolBar->setColor(Qt::white);
    ui::align(s.Panel_TopToolBar, ui::Align::Top, 5);

    s.ToolBar1 = form.add<ui::ToolBar>(QStringLiteral("ToolBar1"), s.Panel_ToolBar);
    s.ToolBar1->setColor(Qt::white);
    ui::align(s.ToolBar1, ui::Align::Top, 30);
    // Runs before the rule is added, so the tool bar's own controls come earlier in the form's
    // component order.
    if (fillToolBar)
        fillToolBar(s.ToolBar1);

    s.Bevel_Panel = form.add<ui::Bevel>(QStringLiteral("Bevel_Panel"), s.Panel_ToolBar);
    ui::align(s.Bevel_Panel, ui::Align::Bottom, 3);
    return s;
}

ui::SpeedButton* addToolButton(ui::Form& form, ui::ToolBar* bar, const char* name,
                               const char* caption, const char* hint, ui::Glyph glyph)
{
    // The button is owned by the form; the bar only lays it out.
    auto* b = form.add<ui::SpeedButton>(QLatin1String(name));
    b->setup(QString::fromUtf8(caption), QString::fromUtf8(hint), glyph);
    bar->addControl(b);
    return b;
}

} // namespace morva::framework
