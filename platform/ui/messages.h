#pragma once
// Modal message dialogs. The caption is the application title (Application::title()).
#include <QString>

namespace ui {

enum class Icon { Warning, Information, Error, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel };
// Values are the classic modal results, so code that passes answers around as numbers
// (6 = yes) keeps working.
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class Messages {
public:
    virtual ~Messages() = default;
    virtual Answer show(const QString& text, Icon icon, Buttons buttons) = 0;
};

// Shows a message through the installed service (services().messages).
Answer message(const QString& text, Icon icon, Buttons buttons = Buttons::Ok);

} // namespace ui
