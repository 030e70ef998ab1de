/*
 * Builds the plain window on top of the global form. It adds the Exit button to the tool bar, an
 * Esc shortcut through a popup menu item, and a form-level key handler that routes Enter through
 * enterKey. The remaining events are wired to virtual handlers, so descendants override them
 * rather than rewire the events.
 */
#include "framework/single_form5.h"

#include "framework/enter_key.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QApplication>

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner)
{
    setBorder(ui::BorderStyle::Sizeable, true, false);
    setFontColor(Qt::black);
    // Key preview lets FormKeyPress see Enter before the focused control does.
    setKeyPreview(true);

    B_Sair = add<ui::SpeedButton>(QStringLiteral("B_Sair"));
    B_Sair->setup(QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"), ui::Glyph::Exit);
    ToolBar1->addControl(B_Sair);

    PopupMenu3 = add<ui::PopupMenu>(QStringLiteral("PopupMenu3"), this);
    // The Esc shortcut lives on a popup-menu item, so it works from any control of the form.
    Sair1 = PopupMenu3->addItem(add<ui::MenuItem>(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                                  QKeySequence(Qt::Key_Escape)));
    setPopupMenu(PopupMenu3);

    B_Sair->onClick = ui::on(this, &TF_Single_Form5::B_SairClick);
    Sair1->onClick = ui::on(this, &TF_Single_Form5::Sair1Click);
    events.onCreate = ui::on(this, &TF_Single_Form5::FormCreate);
    events.onShow = ui::on(this, &TF_Single_Form5::FormShow);
    events.onKeyPress = [this](QObject* s, QChar& key) { FormKeyPress(s, key); };
    events.onDestroy = ui::on(this, &TF_Single_Form5::FormDestroy);
}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

// Clicks the button instead of calling close, so a descendant's override of B_SairClick also runs
// for Esc.
void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

// Lets pending events run during creation.
void TF_Single_Form5::FormCreate(QObject*) { QApplication::processEvents(); }

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key)
{
    morva::framework::enterKey(*this, Key, true);
}

void TF_Single_Form5::FormDestroy(QObject*) {}
