// placeholder
namespace morva::demo { void placeholder() {} }
