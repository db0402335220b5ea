// CRC-32, the checksum of zip and PNG (reflected polynomial 0xEDB88320), as the save's check file
// records it for each file. Blocks of 64 bytes and more are folded by carry-less multiplication
// where the processor has it, the rest eight bytes a step from tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace thl {

// The checksum carried on over more bytes: takes and gives the running value. Start from
// 0xFFFFFFFF and invert at the end; a text given in pieces gives the same as given whole.
std::uint32_t crc32More(std::uint32_t running, std::string_view bytes);

// The checksum of a text: crc32("123456789") is 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

}  // namespace thl
