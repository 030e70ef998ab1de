/*
 * Relays a data source's signals to the control's onDataChange callback, and puts the data set
 * into edit state when the user starts a change. setDataSource rewires four connections, and every
 * path ends in changed(), which calls the callback only when one is set. field() looks the field
 * up by name on each call, so a new field name or a reopened data set takes effect at once.
 */
#include "platform/ui/field_link.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/ui/guard.h"

#include <QApplication>

namespace ui {

FieldLink::FieldLink(QObject* control) : QObject(control) {}

void FieldLink::setDataSource(db::DataSource* source)
{
    // Drops the old source's connections before rewiring, so the old source no longer refreshes
    // the control.
    for (auto& c : m_connections)
        disconnect(c);
    m_source = source;
    if (source) {
        m_connections[0] = connectGuarded(source, &db::DataSource::dataSetChanged, this, &FieldLink::changed);
        m_connections[1] = connectGuarded(source, &db::DataSource::recordChanged, this, &FieldLink::changed);
        m_connections[2] = connectGuarded(source, &db::DataSource::stateChanged, this, &FieldLink::changed);
        // Every control of a form hears every field's change: the name is compared first,
        // so that only the control of that field looks its field up.
        m_connections[3] = connectGuarded(source, &db::DataSource::fieldChanged, this, [this](db::Field* f) {
            if (f && f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0 && f == field())
                changed();
        });
    }
    // Shows the new source's field at once; with a null source the callback finds no field.
    changed();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    changed();
}

db::DataSet* FieldLink::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

db::Field* FieldLink::field() const
{
    db::DataSet* ds = dataSet();
    return ds && ds->active() && !m_fieldName.isEmpty() ? ds->findField(m_fieldName) : nullptr;
}

bool FieldLink::editing() const
{
    db::DataSet* ds = dataSet();
    return ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
}

bool FieldLink::edit()
{
    // Each step is checked in order: no field, already editing, then whether editing may start.
    if (!field())
        return false;
    if (editing())
        return true;
    // A data set without cached updates or update statements cannot take changes.
    if (!m_source->autoEdit() || (!dataSet()->cachedUpdates() && !dataSet()->updateObject()))
        return false;
    // The state is read back after edit(), so the answer reflects what the data set actually did.
    dataSet()->edit();
    return editing();
}

bool FieldLink::startUserEdit()
{
    // Starts false, so an edit() that does not finish counts as refused and beeps.
    bool ok = false;
    guard([&] { ok = edit(); });
    if (!ok)
        QApplication::beep();
    return ok;
}

void FieldLink::changed()
{
    if (onDataChange)
        onDataChange();
}

} // namespace ui
