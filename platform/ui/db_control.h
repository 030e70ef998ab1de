#pragma once
// What the data-aware controls share: the field link, the "shown by us, not typed" flag and
// the rule for a user's change (start editing the data set, or show the field again when it
// cannot be edited).
#include "platform/db/fwd.h"
#include "platform/ui/field_link.h"
#include "platform/ui/focus_control.h"

namespace ui {

class DBControl : public FocusControl {
public:
    explicit DBControl(QObject* control) : m_link(new FieldLink(control)) {}

    FieldLink& link() const { return *m_link; }
    void setDataSource(db::DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    bool isModified() const { return m_modified; }

    // Writes what the user changed into the field.
    void commit() override
    {
        if (!m_modified || !m_link->field())
            return;
        if (!m_link->editing() && !m_link->edit())
            return;
        storeValue();
        m_modified = false;
    }

protected:
    // The control shows the field's value; a change made here is not the user's.
    virtual void showValue() = 0;
    // The control's value into the field; throws when the field refuses it.
    virtual void storeValue() = 0;
    // Re-applies the user's value after the data set entered edit state (which re-shows the
    // field); the default has nothing to re-apply.
    virtual void reapply() {}

    void showField()
    {
        m_showing = true;
        showValue();
        m_showing = false;
        m_modified = false;
    }
    // Call before the control applies a change of the user's: the data set enters edit state
    // first, so showing the field again cannot undo the change. False when it cannot.
    bool prepareUserChange()
    {
        if (!m_link->field() || m_link->editing())
            return true;
        m_showing = true;
        const bool ok = m_link->startUserEdit();
        m_showing = false;
        return ok;
    }
    // Call from the control's "changed by the user" signal.
    void userChanged()
    {
        if (m_showing)
            return;
        if (m_link->field() && !m_link->editing()) {
            m_showing = true;
            const bool ok = m_link->startUserEdit();
            m_showing = false;
            if (!ok) {
                showField();
                return;
            }
            m_showing = true;
            reapply();
            m_showing = false;
        }
        m_modified = true;
    }
    // The control is showing the field (its change signals are not the user's).
    bool showing() const { return m_showing; }
    void bindShow() { m_link->onDataChange = [this] { showField(); }; }

private:
    FieldLink* m_link;
    bool m_showing = false;
    bool m_modified = false;
};

} // namespace ui
