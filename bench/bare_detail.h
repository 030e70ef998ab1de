#pragma once
// morva-bench afericao, the bare side's detail screen: the gauging's entry form written by hand
// with plain Qt widgets, at the detail screen's places and sizes, in its fonts and colours. It is
// made once, as the register makes its detail screen, and each New gives it an empty gauging
// with the defaults the screen shows.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace morva::bench {

// What a new gauging shows before anything is typed.
struct EmptyGauging {
    int company = 0;
    double id = 0;
    QStringList bandTexts; // chilled, frozen home market, frozen export
};

class BareDetail : public QDialog {
public:
    BareDetail();
    // Every box emptied, the defaults shown and the date box focused.
    void showEmpty(const EmptyGauging& gauging);

private:
    QLabel *m_company, *m_code, *m_vehicleName, *m_carrierName;
    QLineEdit *m_date, *m_vehicle, *m_driver, *m_driverName, *m_carrier, *m_brand, *m_hours,
        *m_vehicleTemp, *m_thermometerTemp, *m_deviation;
    QRadioButton* m_types[3];
    QLabel* m_status[3];
    QLabel* m_bands[3];
    QPlainTextEdit* m_notes;
};

} // namespace morva::bench
