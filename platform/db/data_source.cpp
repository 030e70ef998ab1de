/*
 * Keeps a DataSource and its DataSet pointing at each other: the data set's own list changes
 * through addDataSource and removeDataSource, and controls are told of every rebinding.
 */
#include "platform/db/data_source.h"

#include "platform/db/dataset.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
}

void DataSource::setDataSet(DataSet* ds)
{
    if (ds == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    if (ds)
        ds->addDataSource(this);
    emit dataSetChanged();
    emit stateChanged();
}

} // namespace db
