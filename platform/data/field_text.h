#pragma once
// A field's value as the data-aware controls show and accept it: numbers with the locale's
// decimal separator, dates in the module's short date format (with the time only when it is
// not midnight), null as empty text.
#include "platform/db/fwd.h"
#include "platform/db/types.h"

#include <QString>
#include <QVariant>

namespace data {

QString displayText(const QVariant& value, db::FieldType type);
QString fieldText(const db::Field& field);
// Empty text stores null. Throws db::Error when the text is not a value of the field's type.
void setFieldText(db::Field& field, const QString& text);

} // namespace data
