// placeholder
namespace morva::server { void placeholder() {} }
