#pragma once
// Links a data set to data-aware controls.
#include <QObject>

namespace db {

class DataSet;
class Field;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;
    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* ds);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

signals:
    void dataSetChanged();        // opened, closed, rows changed wholesale
    void recordChanged();         // the current record moved or was reloaded
    void fieldChanged(db::Field* field);
    void stateChanged();

private:
    friend class DataSet;
    DataSet* m_dataSet = nullptr;
    bool m_autoEdit = true;
};

} // namespace db
