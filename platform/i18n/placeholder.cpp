// placeholder
namespace i18n { void placeholder() {} }
