#pragma once
// Enter in the suite's forms: in a data grid it moves the selected column one to the right
// (from the last back to the first) and still reaches the grid; in a memo, when the form keeps
// Enter for memos, it is left alone; anywhere else it is consumed and the focus moves to the
// next control, as Tab does.
#include "platform/ui/fwd.h"
#include <QChar>

namespace morva::framework {

void enterKey(ui::Form& form, QChar& key, bool memoKeepsEnter);

} // namespace morva::framework
