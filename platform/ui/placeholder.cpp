// placeholder
namespace ui { void placeholder() {} }
