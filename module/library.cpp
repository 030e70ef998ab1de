// Placeholder exports until the module boundary lands.
#include <cstdint>

extern "C" {
void DBSync(std::uint32_t, std::uint32_t, std::uint32_t) {}
void Ex_F_AfericaoTemperaturaVeicular(std::uint32_t, std::uint8_t) {}
void LibExit() {}
}
