/*
 * Switches a form's tool-bar buttons, menu items and data grids into a read-only display and back
 * again. engage detaches the show handler into m_savedShow, disables buttons and items, makes
 * grids read-only, and records each one's previous state in m_entries. restore puts the handler
 * and every recorded state back, then forgets them. reattachShow returns the saved handler only
 * while engaged and only to an empty slot. Components are matched by exact type, so a subclass of
 * a button, item or grid is left untouched.
 */
#include "framework/read_only_switch.h"

#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

namespace morva::framework {

namespace {

const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDBGrid = QStringLiteral("TDBGrid");

// Classifies by exact type only. Any other object, including a subclass of one of these three
// types, gets an empty kind, which engage skips.
QString kindOf(const QObject* c)
{
    if (ui::Form::isExactly<ui::SpeedButton>(c))
        return kSpeedButton;
    if (ui::Form::isExactly<ui::MenuItem>(c))
        return kMenuItem;
    if (ui::Form::isExactly<ui::DBGrid>(c))
        return kDBGrid;
    return {};
}

} // namespace

void ReadOnlySwitch::engage(const QList<QObject*>& components, ui::Notify& showHandler,
                            const QStringList& except)
{
    // States are recorded only on the first engage after a restore. Example: a button starts
    // enabled, and the first engage records enabled=true and disables it. A second engage records
    // nothing, so restore still re-enables the button rather than keeping the disabled state.
    const bool record = !m_engaged;
    if (record) {
        m_savedShow = showHandler;
        m_entries.clear();
    }
    // Cleared on every engage, including a repeat, so the form never runs its show handler while
    // the read-only display is on.
    showHandler = nullptr;
    for (QObject* c : components) {
        const QString kind = kindOf(c);
        if (kind.isEmpty() || except.contains(c->objectName()))
            continue;
        if (kind == kDBGrid) {
            // For a grid the entry's enabled flag is only a placeholder; restore reads readOnly
            // for grids.
            auto* grid = static_cast<ui::DBGrid*>(c);
            if (record)
                m_entries.push_back({c, kind, true, grid->isReadOnly()});
            grid->setReadOnly(true);
        } else if (kind == kMenuItem) {
            auto* item = static_cast<ui::MenuItem*>(c);
            if (record)
                m_entries.push_back({c, kind, item->isEnabled(), false});
            item->setEnabled(false);
        } else {
            auto* button = static_cast<ui::SpeedButton*>(c);
            if (record)
                m_entries.push_back({c, kind, button->isEnabled(), false});
            button->setEnabled(false);
        }
    }
    m_engaged = true;
}

void ReadOnlySwitch::restore(ui::Notify& showHandler)
{
    // When nothing is engaged, m_entries is empty and the handler is left as it is, so calling
    // restore twice is harmless.
    if (m_engaged)
        showHandler = m_savedShow;
    for (const Entry& e : m_entries) {
        // The QPointer reads null when the component was destroyed after engage, and that entry is
        // skipped.
        if (!e.object)
            continue;
        if (e.kind == kDBGrid)
            static_cast<ui::DBGrid*>(e.object.data())->setReadOnly(e.readOnly);
        else if (e.kind == kMenuItem)
            static_cast<ui::MenuItem*>(e.object.data())->setEnabled(e.enabled);
        else
            static_cast<ui::SpeedButton*>(e.object.data())->setEnabled(e.enabled);
    }
    m_entries.clear();
    m_savedShow = nullptr;
    m_engaged = false;
}

void ReadOnlySwitch::reattachShow(ui::Notify& showHandler) const
{
    // Never overwrites a handler the form has set since engage.
    if (!showHandler && m_engaged)
        showHandler = m_savedShow;
}

} // namespace morva::framework
