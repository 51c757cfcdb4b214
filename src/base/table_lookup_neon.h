// A 256-entry byte table in sixteen NEON registers, and the lookup of 16
// bytes through it: four TBL/TBX of 64 entries each, the role VPERMI2B's
// 128 entries play on AVX-512.  TBL answers 0 for an index past its 64
// entries and TBX leaves the lane as it was, so after the first quarter
// each lookup takes 64 off the indices and fills in only the lanes whose
// byte lies in its quarter.
#ifndef LANGFUNC_TABLE_LOOKUP_NEON_H
#define LANGFUNC_TABLE_LOOKUP_NEON_H

#include <arm_neon.h>
#include <stdint.h>

namespace langfunc::neon {

struct TableRegisters {
    uint8x16x4_t quarter[4];
};

inline TableRegisters load_table(const uint8_t* table)
{
    return {{vld1q_u8_x4(table), vld1q_u8_x4(table + 64), vld1q_u8_x4(table + 128), vld1q_u8_x4(table + 192)}};
}

inline uint8x16_t look_up(const TableRegisters& table, uint8x16_t bytes)
{
    const uint8x16_t quarter = vdupq_n_u8(64);
    uint8x16_t answer = vqtbl4q_u8(table.quarter[0], bytes);
    bytes = vsubq_u8(bytes, quarter);
    answer = vqtbx4q_u8(answer, table.quarter[1], bytes);
    bytes = vsubq_u8(bytes, quarter);
    answer = vqtbx4q_u8(answer, table.quarter[2], bytes);
    bytes = vsubq_u8(bytes, quarter);
    return vqtbx4q_u8(answer, table.quarter[3], bytes);
}

// True when the 16 bytes hold no zero byte, or (Element uint16_t) no zero unit.
inline bool no_zero(uint8x16_t block, const uint8_t*)
{
    return vminvq_u8(block) != 0;
}
inline bool no_zero(uint8x16_t block, const uint16_t*)
{
    return vminvq_u16(vreinterpretq_u16_u8(block)) != 0;
}

}  // namespace langfunc::neon

#endif
