#pragma once
// A value as a report prints it. Without a format it reads as the data-aware controls show it
// (data::displayText). Number formats: "0", "0.00", "#,##0.00", with literal text around them
// ("0.0 Cº"); date formats use d, m (month), y, h, n (minute), s: "dd/mm/yyyy hh:nn".
#include "platform/db/types.h"

#include <QString>
#include <QVariant>

namespace report {

QString formatValue(const QVariant& value, db::FieldType type, const QString& format);

} // namespace report
