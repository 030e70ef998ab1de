#pragma once
// The kit's classes by name only, for the screens' headers, which hold pointers to their
// components.

namespace ui {
class BandedGrid;
class Bevel;
class ControlGrid;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
class DBText;
class Edit;
class Form;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class RadioGroup;
class SpeedButton;
class ToolBar;
class ToolSeparator;
} // namespace ui
