#pragma once
// The white tool-bar strip across the top of the suite's windows: Panel_ToolBar holding the
// spacer Panel_TopToolBar, ToolBar1 and the rule Bevel_Panel. The plain form, the browse form,
// the detail form and the filter dialog each carry one.
#include <QWidget>
#include <functional>

namespace ui {
class Bevel;
class SpeedButton;
enum class Glyph;
class Form;
class Panel;
class ToolBar;
} // namespace ui

namespace morva::framework {

struct ToolBarStrip {
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
};

// Adds the strip's components to the form, inside parent (the form itself when null);
// fillToolBar adds the tool bar's own controls, which come before the rule in component order.
ToolBarStrip addToolBarStrip(ui::Form& form, QWidget* parent,
                             const std::function<void(ui::ToolBar*)>& fillToolBar);

// Adds a tool-bar button of the form to the bar.
ui::SpeedButton* addToolButton(ui::Form& form, ui::ToolBar* bar, const char* name,
                               const char* caption, const char* hint, ui::Glyph glyph);

} // namespace morva::framework
